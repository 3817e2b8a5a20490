/*
 * Builds one QAction per command Id for a diagram control, runs each through a single dispatch,
 * and keeps the actions' enabled state, texts and check marks in step with the control. The
 * constructor creates the actions and adds them to the engine so their shortcuts work there. It
 * also routes the engine's change signals, its right click and the clipboard to updateActions. run
 * carries out a command, shows an AppError as a problem, then refreshes the actions. The create
 * methods only arrange the shared actions, so one action object appears in every menu and tool bar
 * built from it.
 */
#include "TWorkflowActions.h"

#include "AppError.h"
#include "TSelection.h"
#include "TUndoRedoClass.h"
#include "TWorkflow.h"
#include "TWorkflowCommands.h"
#include "TWorkflowEngine.h"
#include "TWorkflowGroup.h"
#include "TWorkflowLayer.h"
#include "TWorkflowLayerCollection.h"
#include "TWorkflowOptions.h"
#include "TWorkflowShape.h"
#include "UserInteraction.h"
#include "WorkflowIcons.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QToolBar>

using namespace TWorkflowCommands;

TWorkflowActions::TWorkflowActions(TWorkflowEngine *engine, QObject *parent) : QObject(parent), m_engine(engine)
{
    // m_actions is indexed by Id with no null check anywhere below, so every Id before IdCount
    // needs a row in defs.
    m_actions.resize(IdCount);
    struct Def
    {
        Id id;
        const char *text;
        QList<QKeySequence> keys;
    };
    // Each text goes through tr when the action is created; the ampersand marks the menu mnemonic,
    // and rows with an empty key list get no shortcut.
    const QList<Def> defs = {
        {Undo, "&Undo", {QKeySequence(Qt::CTRL | Qt::Key_Z)}},
        {Redo, "&Redo", {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}},
        {Cut, "Cu&t", {QKeySequence(Qt::CTRL | Qt::Key_X)}},
        {Copy, "&Copy", {QKeySequence(Qt::CTRL | Qt::Key_C)}},
        {Paste, "&Paste", {QKeySequence(Qt::CTRL | Qt::Key_V)}},
        {Delete, "&Delete", {QKeySequence(Qt::Key_Delete)}},
        {Duplicate, "D&uplicate", {QKeySequence(Qt::CTRL | Qt::Key_D)}},
        {SelectAll, "Select &All", {QKeySequence(Qt::CTRL | Qt::Key_A)}},
        {EditText, "Edit &Text", {QKeySequence(Qt::Key_F2)}},
        {BringForward, "Bring &Forward", {QKeySequence(Qt::CTRL | Qt::Key_BracketRight)}},
        {BringToFront, "Bring to F&ront", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketRight)}},
        {SendBackward, "Send &Backward", {QKeySequence(Qt::CTRL | Qt::Key_BracketLeft)}},
        {SendToBack, "Send to Bac&k", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketLeft)}},
        {Group, "&Group", {QKeySequence(Qt::CTRL | Qt::Key_G)}},
        {Ungroup, "U&ngroup", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G)}},
        {AlignLeft, "Align &Left", {}},
        {AlignCenter, "Align &Center", {}},
        {AlignRight, "Align &Right", {}},
        {AlignTop, "Align &Top", {}},
        {AlignMiddle, "Align &Middle", {}},
        {AlignBottom, "Align &Bottom", {}},
        {SameWidth, "Make same &Width", {}},
        {SameHeight, "Make same &Height", {}},
        {AlignToGrid, "Align to &Grid", {}},
        {SpaceHorizontally, "Space &Horizontally", {}},
        {SpaceVertically, "Space &Vertically", {}},
        {AddLayer, "&Add Layer", {}},
        {DeleteLayer, "&Delete Layer", {}},
        {LayerForward, "Bring Layer &Forward", {}},
        {LayerBackward, "Send Layer &Backward", {}},
        {LayerToFront, "Bring Layer to F&ront", {}},
        {LayerToBack, "Send Layer to Bac&k", {}},
        {ZoomIn, "Zoom &In", {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}},
        {ZoomOut, "Zoom &Out", {QKeySequence(Qt::CTRL | Qt::Key_Minus)}},
        {ZoomFit, "Zoom to &Fit", {QKeySequence(Qt::CTRL | Qt::Key_0)}},
        {ZoomActual, "&Actual Size", {QKeySequence(Qt::CTRL | Qt::Key_1)}},
        {AddShape, "Add &Shape", {QKeySequence(Qt::Key_R)}},
        {LeaveSubworkflow, "&Up to Parent Workflow", {QKeySequence(Qt::ALT | Qt::Key_Up)}},
        {Antialias, "Smooth &Drawing", {}},
        {ShowGrid, "Show &Grid", {}},
        {SnapToGrid, "&Snap to Grid", {}},
        {FillStyle, "&Fill...", {}},
        {LineStyle, "&Line...", {}},
        {ShadowStyle, "S&hadow...", {}},
        {TextStyle, "Te&xt...", {}},
        {ParagraphStyle, "&Paragraph...", {}},
    };
    for (const Def &def : defs) {
        auto *action = new QAction(tr(def.text), this);
        // The object name carries the numeric Id, so Copy (value 3) becomes diagram_action_3 and
        // can be found by name.
        action->setObjectName(QStringLiteral("diagram_action_%1").arg(int(def.id)));
        action->setShortcuts(def.keys);
        // The shortcut fires only while the engine or one of its children has the focus. That is
        // why the action is also added to the engine below; an action that belongs to no widget
        // would never see its keys.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        action->setIcon(WorkflowIcons::actionIcon(def.id));
        // Copied out of def so the lambda captures the Id by value rather than a reference into
        // the temporary list.
        const Id id = def.id;
        connect(action, &QAction::triggered, this, [this, id] { run(id); });
        m_actions[def.id] = action;
        if (m_engine)
            m_engine->addAction(action);
    }
    // These four toggle. AddShape's mark mirrors the tool mode and is reset by updateActions; the
    // other three hold settings.
    for (Id id : {AddShape, Antialias, ShowGrid, SnapToGrid})
        m_actions[id]->setCheckable(true);
    // Smooth drawing starts checked and is not read back from the engine.
    m_actions[Antialias]->setChecked(true);
    if (m_engine) {
        // The grid toggles start from the stored options, so run only has to write the new check
        // state back.
        m_actions[ShowGrid]->setChecked(m_engine->Core().Options()->Grid.Visible);
        m_actions[SnapToGrid]->setChecked(m_engine->Core().Options()->Grid.Snap);
        // Any of these signals may change what is possible, so each one triggers a full refresh of
        // every action.
        connect(m_engine, &TWorkflowEngine::changed, this, &TWorkflowActions::updateActions);
        connect(m_engine, &TWorkflowEngine::selectionChanged, this, &TWorkflowActions::updateActions);
        connect(m_engine, &TWorkflowEngine::switchFlow, this, &TWorkflowActions::updateActions);
        connect(m_engine, &TWorkflowEngine::layerChanged, this, &TWorkflowActions::updateActions);
        connect(m_engine, &TWorkflowEngine::toolModeChanged, this, &TWorkflowActions::updateActions);
        connect(m_engine, &TWorkflowEngine::zoomChanged, this, &TWorkflowActions::updateActions);
        // The engine no longer shows a default menu; right clicks arrive as
        // customContextMenuRequested with a position in engine coordinates.
        m_engine->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(m_engine, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
            // The menu acts on what was clicked: an object outside the selection
            // becomes the selection first, as in any drawing program.
            if (m_engine->ToolMode() == tmSelect && !m_engine->IsEditingText()) {
                // HitTest expects viewport coordinates, while pos is relative to the engine widget
                // itself.
                const QPoint at = m_engine->viewport()->mapFrom(m_engine, pos);
                TWorkflowObject *hit = m_engine->HitTest(at, true, nullptr);
                // Only an unselected object replaces the selection. A right click on an object
                // that is already selected keeps the whole selection, so the menu acts on all of
                // it.
                if (hit && hit->SelectState() == 0) {
                    TWorkflowEngineCore &core = m_engine->Core();
                    core.DeselectAll(true);
                    core.Selection()->SetPrimary(hit);
                    core.InvalidateObject(hit);
                    core.Repaint();
                    // Emitted by hand, which runs updateActions before the menu pops up, so the
                    // menu's enabled states match the new selection.
                    emit m_engine->selectionChanged();
                }
            }
            QMenu *menu = createContextMenu(m_engine);
            // A fresh menu is built on each right click and deletes itself when closed; the
            // actions inside it are the shared ones and outlive it.
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(m_engine->mapToGlobal(pos));
        });
    }
    // Asking the clipboard can wait on another program, so it is asked only when it changes.
    auto clipboardChanged = [this] {
        // Without an engine, Paste stays disabled.
        m_canPaste = m_engine && m_engine->CanPaste();
        updateActions();
    };
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, clipboardChanged);
    // Called once here so Paste starts with the right state before any clipboard change.
    clipboardChanged();
}

void TWorkflowActions::run(Id id)
{
    // Read once from the QPointer, so a control destroyed meanwhile shows up as null and nothing
    // runs.
    TWorkflowEngine *engine = m_engine;
    if (!engine)
        return;
    // While a text is typed in place the keys belong to it.
    if (engine->IsEditingText() && id != EditText)
        return;
    // Every command below works on the engine's core or calls the engine directly; none of them
    // keeps state in this object.
    TWorkflowEngineCore &core = engine->Core();
    try {
        switch (id) {
        case Undo: core.UndoRedo()->Undo(); break;
        case Redo: core.UndoRedo()->Redo(); break;
        case Cut: engine->CutToClipboard(); break;
        case Copy: engine->CopyToClipboard(); break;
        case Paste: engine->PasteFromClipboard(); break;
        case Delete: DeleteSelection(core); break;
        case Duplicate: TWorkflowCommands::Duplicate(core); break;
        // Selects only the top-level objects of the active layer, and none when that layer is
        // hidden; objects with ProtectSelection are skipped. The last one added becomes primary:
        // objects A, B (protected) and C give the selection A, C with C primary.
        case SelectAll: {
            TWorkflowLayer *layer = core.CurrentWorkflow()->ActiveLayer();
            core.Selection()->Clear();
            if (layer && layer->Visible())
                for (const auto &object : layer->Objects())
                    if (!object->Info().ProtectSelection)
                        core.Selection()->Add(object.get());
            if (core.Selection()->Count() > 0)
                core.Selection()->SetPrimary(core.Selection()->Items().last());
            engine->Refresh();
            emit engine->selectionChanged();
            break;
        }
        // EditText is the one command let through while typing, so F2 both starts an in-place edit
        // and commits it. When the primary object is not a shape, nothing happens.
        case EditText:
            if (engine->IsEditingText())
                engine->CommitTextEdit();
            else if (auto *shape = dynamic_cast<TWorkflowShape *>(core.Selection()->Primary()))
                engine->EditTextInPlace(shape);
            break;
        case BringForward: TWorkflowCommands::BringForward(core); break;
        case BringToFront: TWorkflowCommands::BringToFront(core); break;
        case SendBackward: TWorkflowCommands::SendBackward(core); break;
        case SendToBack: TWorkflowCommands::SendToBack(core); break;
        case Group: TWorkflowCommands::Group(core); break;
        case Ungroup: TWorkflowCommands::Ungroup(core); break;
        case AlignLeft: Align(core, alLeft); break;
        case AlignCenter: Align(core, alHCenter); break;
        case AlignRight: Align(core, alRight); break;
        case AlignTop: Align(core, alTop); break;
        case AlignMiddle: Align(core, alVCenter); break;
        case AlignBottom: Align(core, alBottom); break;
        case SameWidth: MakeSameWidth(core); break;
        case SameHeight: MakeSameHeight(core); break;
        case AlignToGrid: TWorkflowCommands::AlignToGrid(core); break;
        case SpaceHorizontally: SpaceEvenly(core, true); break;
        case SpaceVertically: SpaceEvenly(core, false); break;
        case AddLayer: TWorkflowCommands::AddLayer(core); break;
        case DeleteLayer: DeleteActiveLayer(core); break;
        case LayerForward: BringLayerForward(core); break;
        case LayerBackward: SendLayerBackward(core); break;
        case LayerToFront: BringLayerToFront(core); break;
        case LayerToBack: SendLayerToBack(core); break;
        case ZoomIn: engine->ZoomIn(); break;
        case ZoomOut: engine->ZoomOut(); break;
        case ZoomFit: engine->ZoomToFit(); break;
        case ZoomActual: engine->SetZoom(1.0); break;
        // By the time triggered fires, Qt has already flipped the check mark, so it tells which
        // mode to enter. A rectangle is used when no shape class has been chosen yet.
        case AddShape:
            if (engine->ShapeClass().isEmpty())
                engine->SetShapeClass(QStringLiteral("TWorkflowRectangle"));
            engine->SetToolMode(m_actions[AddShape]->isChecked() ? tmAddShape : tmSelect);
            break;
        case LeaveSubworkflow: engine->LeaveSubworkflow(); break;
        // Toggle commands read the check state that Qt has just changed.
        case Antialias: engine->SetAntialias(m_actions[Antialias]->isChecked()); break;
        case ShowGrid:
            // Showing or hiding the grid needs a repaint; changing Snap does not repaint here.
            core.Options()->Grid.Visible = m_actions[ShowGrid]->isChecked();
            engine->Refresh();
            break;
        case SnapToGrid: core.Options()->Grid.Snap = m_actions[SnapToGrid]->isChecked(); break;
        case FillStyle: engine->EditSelectionStyle(spFill); break;
        case LineStyle: engine->EditSelectionStyle(spLine); break;
        case ShadowStyle: engine->EditSelectionStyle(spShadow); break;
        case TextStyle: engine->EditSelectionStyle(spFont); break;
        case ParagraphStyle: engine->EditSelectionStyle(spParagraph); break;
        // IdCount is no command; it is listed so the switch covers every enum value.
        case IdCount: break;
        }
    } catch (const AppError &error) {
        ShowProblem(error.message());
    }
    // Refreshes after every command, because undo names, the selection and layer positions may all
    // have changed.
    updateActions();
}

void TWorkflowActions::updateActions()
{
    TWorkflowEngine *engine = m_engine;
    // With the control gone, every action is disabled.
    if (!engine) {
        for (QAction *action : std::as_const(m_actions))
            action->setEnabled(false);
        return;
    }
    const TWorkflowEngineCore &core = engine->Core();
    const TSelection *selection = core.Selection();
    const int count = selection->Count();
    // Cut, Copy, Delete and the alignments count the whole selection. Duplicate, ordering and
    // grouping look only at the top-level objects in it.
    const QList<TWorkflowObject *> top = SelectedTopLevel(core);
    const TWorkflow *workflow = core.CurrentWorkflow();
    const TWorkflowLayer *layer = workflow ? workflow->ActiveLayer() : nullptr;
    const int layers = workflow ? workflow->Layers()->Count() : 0;
    const int layerIndex = layer ? layer->Index() : -1;
    // Ungroup is offered as soon as any selected top-level object is a group.
    bool hasGroup = false;
    for (TWorkflowObject *object : top)
        hasGroup = hasGroup || dynamic_cast<TWorkflowGroup *>(object);

    const TUndoRedoClass *undo = core.UndoRedo();
    m_actions[Undo]->setEnabled(undo->CanUndo());
    // The name of the pending step is appended: if UndoName returns "Move", the text becomes
    // "&Undo Move".
    m_actions[Undo]->setText(undo->CanUndo() ? tr("&Undo %1").arg(undo->UndoName()) : tr("&Undo"));
    m_actions[Redo]->setEnabled(undo->CanRedo());
    m_actions[Redo]->setText(undo->CanRedo() ? tr("&Redo %1").arg(undo->RedoName()) : tr("&Redo"));
    m_actions[Cut]->setEnabled(count > 0);
    m_actions[Copy]->setEnabled(count > 0);
    m_actions[Paste]->setEnabled(m_canPaste);
    m_actions[Delete]->setEnabled(count > 0);
    m_actions[Duplicate]->setEnabled(!top.isEmpty());
    m_actions[EditText]->setEnabled(dynamic_cast<TWorkflowShape *>(selection->Primary()) != nullptr);
    for (Id id : {BringForward, BringToFront, SendBackward, SendToBack})
        m_actions[id]->setEnabled(!top.isEmpty());
    m_actions[Group]->setEnabled(top.size() >= 2);
    m_actions[Ungroup]->setEnabled(hasGroup);
    for (Id id : {AlignLeft, AlignCenter, AlignRight, AlignTop, AlignMiddle, AlignBottom, SameWidth, SameHeight})
        m_actions[id]->setEnabled(count >= 2);
    m_actions[AlignToGrid]->setEnabled(count > 0);
    m_actions[SpaceHorizontally]->setEnabled(count >= 3);
    m_actions[SpaceVertically]->setEnabled(count >= 3);
    // Layer 0 can be neither deleted nor moved further back. With three layers, index 2 is the
    // front, so the forward moves are enabled only for indexes 0 and 1.
    m_actions[DeleteLayer]->setEnabled(layerIndex > 0);
    m_actions[LayerForward]->setEnabled(layerIndex >= 0 && layerIndex < layers - 1);
    m_actions[LayerToFront]->setEnabled(layerIndex >= 0 && layerIndex < layers - 1);
    m_actions[LayerBackward]->setEnabled(layerIndex > 0);
    m_actions[LayerToBack]->setEnabled(layerIndex > 0);
    // The zoom steps switch off at the engine's limits.
    m_actions[ZoomIn]->setEnabled(engine->Zoom() < TWorkflowEngine::MaxZoom);
    m_actions[ZoomOut]->setEnabled(engine->Zoom() > TWorkflowEngine::MinZoom);
    // Set here as well as in run, so the mark follows the tool mode however the mode was changed.
    m_actions[AddShape]->setChecked(engine->ToolMode() == tmAddShape);
    // Only a workflow with a parent can be left for that parent.
    m_actions[LeaveSubworkflow]->setEnabled(workflow && workflow->Parent());
    for (Id id : {FillStyle, LineStyle, ShadowStyle, TextStyle, ParagraphStyle})
        m_actions[id]->setEnabled(count > 0 && engine->DialogProvider());
}

// Each create method returns a new menu owned by parent. The actions in it are the shared ones, so
// updateActions changes them in every place they appear.
QMenu *TWorkflowActions::createEditMenu(QWidget *parent) const
{
    auto *menu = new QMenu(tr("&Edit"), parent);
    menu->addActions({action(Undo), action(Redo)});
    menu->addSeparator();
    menu->addActions({action(Cut), action(Copy), action(Paste), action(Delete), action(Duplicate)});
    menu->addSeparator();
    menu->addActions({action(SelectAll), action(EditText), action(AddShape), action(LeaveSubworkflow)});
    return menu;
}

QMenu *TWorkflowActions::createArrangeMenu(QWidget *parent) const
{
    auto *menu = new QMenu(tr("&Arrange"), parent);
    menu->addActions({action(BringForward), action(BringToFront), action(SendBackward), action(SendToBack)});
    menu->addSeparator();
    menu->addActions({action(Group), action(Ungroup)});
    menu->addSeparator();
    menu->addActions({action(AlignLeft), action(AlignCenter), action(AlignRight), action(AlignTop),
                      action(AlignMiddle), action(AlignBottom)});
    menu->addSeparator();
    menu->addActions({action(SameWidth), action(SameHeight), action(SpaceHorizontally), action(SpaceVertically),
                      action(AlignToGrid)});
    return menu;
}

QMenu *TWorkflowActions::createLayerMenu(QWidget *parent) const
{
    auto *menu = new QMenu(tr("&Layer"), parent);
    menu->addActions({action(AddLayer), action(DeleteLayer)});
    menu->addSeparator();
    menu->addActions({action(LayerForward), action(LayerToFront), action(LayerBackward), action(LayerToBack)});
    return menu;
}

QMenu *TWorkflowActions::createViewMenu(QWidget *parent) const
{
    auto *menu = new QMenu(tr("&View"), parent);
    menu->addActions({action(ZoomIn), action(ZoomOut), action(ZoomFit), action(ZoomActual)});
    menu->addSeparator();
    menu->addActions({action(ShowGrid), action(SnapToGrid), action(Antialias)});
    return menu;
}

// Shared by the Style menu and the context menu, so both list the same five actions in the same
// order.
QList<QAction *> TWorkflowActions::styleActions() const
{
    return {action(FillStyle), action(LineStyle), action(ShadowStyle), action(TextStyle), action(ParagraphStyle)};
}

QMenu *TWorkflowActions::createStyleMenu(QWidget *parent) const
{
    auto *menu = new QMenu(tr("&Style"), parent);
    menu->addActions(styleActions());
    return menu;
}

QToolBar *TWorkflowActions::createToolBar(QWidget *parent) const
{
    auto *bar = new QToolBar(tr("Diagram"), parent);
    // The tool bar uses 16-pixel icons, whatever size the parent's style would choose.
    bar->setIconSize(QSize(16, 16));
    bar->addActions({action(AddShape)});
    bar->addSeparator();
    bar->addActions({action(Undo), action(Redo)});
    bar->addSeparator();
    bar->addActions({action(Cut), action(Copy), action(Paste), action(Delete)});
    bar->addSeparator();
    bar->addActions({action(BringToFront), action(SendToBack), action(Group), action(Ungroup)});
    bar->addSeparator();
    bar->addActions({action(AlignLeft), action(AlignCenter), action(AlignRight), action(AlignTop),
                     action(AlignMiddle), action(AlignBottom)});
    bar->addSeparator();
    bar->addActions({action(ZoomIn), action(ZoomOut), action(ZoomFit)});
    return bar;
}

// Built without a title because it pops up directly; the right-click handler parents it to the
// engine and deletes it when it closes.
QMenu *TWorkflowActions::createContextMenu(QWidget *parent) const
{
    auto *menu = new QMenu(parent);
    menu->addActions({action(Cut), action(Copy), action(Paste), action(Delete), action(Duplicate)});
    menu->addSeparator();
    menu->addActions({action(EditText), action(BringToFront), action(SendToBack), action(Group), action(Ungroup)});
    menu->addSeparator();
    menu->addActions(styleActions());
    menu->addSeparator();
    menu->addActions({action(ZoomFit), action(LeaveSubworkflow)});
    return menu;
}
