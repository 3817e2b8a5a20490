/*
 * Builds the procedure page: a tool bar of the diagram commands above the diagram splitter, with
 * the engine starting in select mode, antialiased and without page painting.
 * RegisterProcedureEditorPages adds a factory for the page under its class name.
 */
#include "TfrmProcedure.h"

#include "EditorPageRegistry.h"
#include "TWorkflowEngine.h"

#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TfrmProcedure::TfrmProcedure(QWidget *parent)
    : TDiagramFrame(parent)
{
    ProcedureTb = new QToolBar(this);
    ProcedureTb->setObjectName(QStringLiteral("ProcedureTb"));
    ProcedureTb->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The actions go on the bar first, since widgetForAction finds a button only for an action
    // already on it.
    AddDiagramActions(ProcedureTb);
    // The shape-placing button says what it does, in words beside its icon.
    if (auto *button = qobject_cast<QToolButton *>(ProcedureTb->widgetForAction(Act_PlaceShape)))
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ProcedureTb);
    // Stretch factor 1 gives the splitter all height the tool bar leaves.
    layout->addWidget(DiagramSplitter(), 1);

    Engine()->SetToolMode(tmSelect);
    Engine()->SetAntialias(true);
    Engine()->SetPaintPage(false);
}

void RegisterProcedureEditorPages()
{
    EditorPageRegistry::add(QStringLiteral("TfrmProcedure"), [](QWidget *parent) { return new TfrmProcedure(parent); });
}
