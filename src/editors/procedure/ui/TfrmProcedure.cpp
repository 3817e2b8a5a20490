#include "TfrmProcedure.h"

#include "EditorPageRegistry.h"
#include "TWorkflowEngine.h"

#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

TfrmProcedure::TfrmProcedure(QWidget *parent)
    : TDiagramFrame(parent)
{
    ProcedureTb = new QToolBar(this);
    ProcedureTb->setObjectName(QStringLiteral("ProcedureTb"));
    ProcedureTb->setToolButtonStyle(Qt::ToolButtonTextOnly);
    AddDiagramActions(ProcedureTb);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ProcedureTb);
    layout->addWidget(DiagramSplitter(), 1);

    Engine()->SetToolMode(tmSelect);
    Engine()->SetAntialias(true);
    Engine()->SetPaintPage(false);
}

void RegisterProcedureEditorPages()
{
    EditorPageRegistry::add(QStringLiteral("TfrmProcedure"), [](QWidget *parent) { return new TfrmProcedure(parent); });
}
