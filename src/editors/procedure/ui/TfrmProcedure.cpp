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
    ProcedureTb->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The shape-placing button keeps its designed caption here.
    Act_PlaceShape->setText(QStringLiteral("Button1"));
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
