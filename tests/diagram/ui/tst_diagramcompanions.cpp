// The drawing explorer and the layer list following the diagram control.

#include "DiagramFixtures.h"
#include "AppError.h"
#include "ScriptedUserInteraction.h"
#include "TWorkflowOptions.h"
#include "TWorkflowStyleManager.h"
#include "TSelection.h"
#include "TUndoRedoClass.h"
#include "TWorkflowActions.h"
#include "TWorkflowDrawingExplorer.h"
#include "TWorkflowEngine.h"
#include "TWorkflowLayerListbox.h"
#include "TWorkflowStyleManager.h"
#include "TTextureItem.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QFileDialog>
#include <QListView>
#include <QTemporaryDir>
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QSplitter>
#include <QToolBar>
#include <QtTest>

using namespace DiagramFixtures;

namespace {

// The explorer's texts as an indented outline.
QStringList outline(const QAbstractItemModel *model, const QModelIndex &parent = QModelIndex(), int depth = 0)
{
    // Walks the tree depth first, adding each row and then its children, indented two spaces per
    // level. A layer under Workflow under Drawing sits at depth 2 and gets four spaces, as in "
    // Background". The recursion ends where rowCount is zero.
    QStringList lines;
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        lines.append(QString(depth * 2, QLatin1Char(' ')) + index.data().toString());
        lines += outline(model, index, depth + 1);
    }
    return lines;
}

// Reads only the top-level rows of column 0, which is all the flat layer list model has.
QStringList rows(const QAbstractItemModel *model)
{
    QStringList list;
    for (int row = 0; row < model->rowCount(); ++row)
        list.append(model->index(row, 0).data().toString());
    return list;
}

// With twice set, a double click follows the single click at the same point, so the view gets the
// press-release pair before the double-click event, as a real user would send them.
void clickAt(QWidget *w, QPoint p, bool twice = false)
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, p);
    if (twice)
        QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, p);
}

// Fixture: the explorer and the layer list are stacked in a vertical splitter to the left of the
// engine. The engine gets stretch factor 1, so it takes the spare width. The three widgets are
// created with new and end up as children of window through the layouts, so window deletes them.
struct Companions
{
    QWidget window;
    TWorkflowEngine *engine = new TWorkflowEngine;
    TWorkflowDrawingExplorer *explorer = new TWorkflowDrawingExplorer;
    TWorkflowLayerListbox *layers = new TWorkflowLayerListbox;
    Companions()
    {
        auto *box = new QHBoxLayout(&window);
        auto *side = new QSplitter(Qt::Vertical);
        side->addWidget(explorer);
        side->addWidget(layers);
        box->addWidget(side);
        box->addWidget(engine, 1);
        // Links both companions to the engine, so the tests below can check that they follow its
        // edits, selection and workflow switches.
        engine->SetExplorer(explorer);
        engine->SetLayerList(layers);
        window.resize(900, 560);
        window.show();
        window.activateWindow();
        // The window must be active because later tests send mouse and key events to its widgets.
        // On failure QVERIFY records the failure and returns from the constructor.
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
    TWorkflowEngineCore &core() { return engine->Core(); }
    // Gives the active layer of the workflow currently shown, so the result changes after
    // AddLayer, ShowWorkflow or LeaveSubworkflow.
    TWorkflowLayer *layer() { return engine->CurrentWorkflow()->ActiveLayer(); }
};

} // namespace

// Each slot builds its own Companions, so no engine, layer or style state carries over from one
// test to the next.
class TestDiagramCompanions : public QObject
{
    Q_OBJECT
private slots:
    void explorerShowsTheDrawing();
    void explorerFollowsEditsAndSelection();
    void explorerDoubleClickAndMenu();
    void explorerStyleCommandsAreSteps_data();
    void explorerStyleCommandsAreSteps();
    void textureDialogShowsPictures();
    void layerListFollowsTheEngine();
    void layerSwitchesAndRename();
    void screenshots();
};

// Builds a fresh companion window and checks the explorer outline twice: once for an empty drawing
// and once after shapes, a group, a style, a texture and a layer are added. A shape with a
// sub-workflow appears under its layer by its Info name and nests its own Workflow and Background.
// The texture shows as "Texture", not by its file name, and a layer added straight to the list
// with no name shows as "Layer".
void TestDiagramCompanions::explorerShowsTheDrawing()
{
    Companions c;
    // The tester watches the model for the whole test, and FailureReportingMode::QtTest turns any
    // broken model rule into a test failure.
    QAbstractItemModelTester tester(c.explorer->Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(outline(c.explorer->Model()),
             QStringList({"Drawing", "  Workflow", "    Background", "  Styles", "  Textures"}));

    auto *shape = addRect(c.layer(), 10, 10, 50, 30);
    shape->SetHasSubworkflow(true);
    shape->Info().Name = QStringLiteral("Review");
    TWorkflowGroup *group = addGroup(c.layer());
    addRect(group, 100, 10, 20, 20);
    c.core().Styles()->AddStyle(QStringLiteral("Accent"));
    c.core().Styles()->AddTexture(QStringLiteral("missing.png"));
    c.engine->RootWorkflow()->Layers()->AddLayer();
    // The edits above go straight to the model objects, so the tree is rebuilt explicitly before
    // it is read.
    c.explorer->RebuildTree(false);
    QCOMPARE(outline(c.explorer->Model()),
             QStringList({"Drawing", "  Workflow", "    Background", "      Review", "        Workflow",
                          "          Background", "      Group", "        Shape", "    Layer", "  Styles",
                          "    Accent", "  Textures", "    Texture"}));
}

void TestDiagramCompanions::explorerFollowsEditsAndSelection()
{
    Companions c;
    QAbstractItemModelTester tester(c.explorer->Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // With the shape class set, AddShape creates a rectangle at 50,50 through the engine, which
    // the existing comment below treats as an ended step.
    c.engine->SetShapeClass(QStringLiteral("TWorkflowRectangle"));
    c.engine->AddShape(QStringLiteral("TWorkflowRectangle"), QRect(50, 50, 0, 0), true);
    // The step ended: the tree shows the new shape and selects it.
    const QModelIndex current = c.explorer->currentIndex();
    QCOMPARE(current.data().toString(), QStringLiteral("Shape"));
    // The node's Data carries the object Id, which ties the tree node back to the primary selected
    // shape.
    QCOMPARE(c.explorer->Model()->Data(current)->Id, c.core().Selection()->Primary()->Id());

    c.core().DeselectAll(true);
    // The test emits selectionChanged itself; the explorer reacts to that signal by clearing its
    // current index.
    emit c.engine->selectionChanged();
    QVERIFY(!c.explorer->currentIndex().isValid());

    // Deleting a layer drops the nodes at once and rebuilds afterwards.
    TWorkflowActions actions(c.engine);
    // A layer added through the action gets a numbered name, "Layer 1", while AddLayer called
    // directly leaves the name empty; that layer shows as "Layer" in the explorer and "<No Name>"
    // in the layer list.
    actions.action(TWorkflowActions::AddLayer)->trigger();
    QVERIFY(outline(c.explorer->Model()).contains(QStringLiteral("    Layer 1")));
    actions.action(TWorkflowActions::DeleteLayer)->trigger();
    // After the events are processed, the check covers both the removal at delete time and the
    // rebuild queued after it.
    QApplication::processEvents();
    QVERIFY(!outline(c.explorer->Model()).contains(QStringLiteral("    Layer 1")));
    // Undo brings the layer back, and the tree shows it again after the queued rebuild.
    actions.action(TWorkflowActions::Undo)->trigger();
    QApplication::processEvents();
    QVERIFY(outline(c.explorer->Model()).contains(QStringLiteral("    Layer 1")));
}

// Checks that activating a node switches workflow and selection, that each node kind gets its own
// popup menu, and that menu commands and style activation reach the drawing or a signal.
void TestDiagramCompanions::explorerDoubleClickAndMenu()
{
    Companions c;
    auto *outer = addRect(c.layer(), 10, 10, 50, 30);
    outer->SetHasSubworkflow(true);
    // Item(0) of a new sub-workflow's layers is its Background layer, so inner lives one workflow
    // down.
    auto *inner = addRect(outer->Subworkflow()->Layers()->Item(0), 20, 20, 40, 20);
    inner->Info().Name = QStringLiteral("Inner");
    c.core().Styles()->AddStyle(QStringLiteral("Accent"));
    c.explorer->RebuildTree(false);
    c.explorer->expandAll();

    // Double-clicking a shape of a nested workflow shows that workflow and selects it.
    const QModelIndex innerNode = c.explorer->Model()->IndexOfObject(inner->Id());
    QVERIFY(innerNode.isValid());
    // ActivateNode is called directly with the index found by Id.
    c.explorer->ActivateNode(innerNode);
    QCOMPARE(c.engine->CurrentWorkflow(), outer->Subworkflow());
    QCOMPARE(c.core().Selection()->Primary(), inner);

    // The root "Workflow" node brings the root back.
    const QModelIndex drawing = c.explorer->Model()->index(0, 0);
    c.explorer->ActivateNode(c.explorer->Model()->index(0, 0, drawing));
    QCOMPARE(c.engine->CurrentWorkflow(), c.engine->RootWorkflow());

    // Makes index current, builds its popup menu and lists the action texts, with separators shown
    // as "-". The unique_ptr deletes the menu once its texts are read.
    auto menuTexts = [&c](const QModelIndex &index) {
        c.explorer->setCurrentIndex(index);
        std::unique_ptr<QMenu> menu(c.explorer->CreatePopupMenu(nullptr));
        QStringList texts;
        for (QAction *action : menu->actions())
            texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    };
    // The bare Drawing node offers only a separator and Refresh; Styles adds a create command, and
    // a single style adds edit and delete.
    QCOMPARE(menuTexts(drawing), QStringList({"-", "Refresh"}));
    const QModelIndex styles = c.explorer->Model()->index(1, 0, drawing);
    QCOMPARE(menuTexts(styles), QStringList({"Add new Style", "-", "Refresh"}));
    QCOMPARE(menuTexts(c.explorer->Model()->index(0, 0, styles)),
             QStringList({"Select / Edit Item", "Delete Style", "-", "Refresh"}));

    // "Add new Style" asks for a name; the tree shows the new style.
    ScriptedUserInteraction ui;
    // The scripted interaction answers the name prompt with "Calm", so no dialog blocks the test.
    ui.inputs.enqueue(QStringLiteral("Calm"));
    c.explorer->setCurrentIndex(styles);
    std::unique_ptr<QMenu> menu(c.explorer->CreatePopupMenu(nullptr));
    // The first action of the Styles menu is "Add new Style", as the list checked above shows.
    menu->actions().first()->trigger();
    QVERIFY(c.core().Styles()->FindStyle(QStringLiteral("Calm")));
    QVERIFY(outline(c.explorer->Model()).contains(QStringLiteral("    Calm")));

    QSignalSpy edit(c.explorer, &TWorkflowDrawingExplorer::editStyleRequested);
    // Indexes are fetched again because a plain QModelIndex may be invalid once the tree is
    // rebuilt after the add.
    const QModelIndex stylesNow = c.explorer->Model()->index(1, 0, c.explorer->Model()->index(0, 0));
    c.explorer->ActivateNode(c.explorer->Model()->index(0, 0, stylesNow));
    QCOMPARE(edit.count(), 1);
    // Row 0 under Styles is still "Accent", and activating a style node emits editStyleRequested
    // with the style name instead of changing anything.
    QCOMPARE(edit.first().first().toString(), QStringLiteral("Accent"));
}

void TestDiagramCompanions::explorerStyleCommandsAreSteps_data()
{
    // Each row gives the node text to select, the popup command to trigger, and the undo step name
    // that command must leave.
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("stepName");
    QTest::newRow("add style") << "Styles" << "Add new Style" << "Add Style";
    QTest::newRow("delete style") << "Accent" << "Delete Style" << "Delete Style";
    QTest::newRow("add texture") << "Textures" << "Add new Texture" << "Add Texture";
    QTest::newRow("delete texture") << "Texture" << "Delete Texture" << "Delete Texture";
    // "Texture" is the node of the single texture, paper.png, added in the test body.
    QTest::newRow("change texture") << "Texture" << "Select / Edit Item" << "Change Texture";
}

void TestDiagramCompanions::explorerStyleCommandsAreSteps()
{
    // Every change of the named styles and textures is an edit the page hears of
    // (its "*") and an undo step.
    QFETCH(QString, node);
    QFETCH(QString, command);
    QFETCH(QString, stepName);
    Companions c;
    c.core().Styles()->AddStyle(QStringLiteral("Accent"));
    c.core().Styles()->AddTexture(QStringLiteral("paper.png"));
    c.explorer->RebuildTree(false);
    c.explorer->expandAll();
    // The file chooser is replaced, so "Add new Texture" and "Select / Edit Item" on a texture get
    // stone.png without opening a dialog.
    c.explorer->ChooseTextureFile = [] { return QStringLiteral("stone.png"); };
    ScriptedUserInteraction ui;
    // "Calm" is consumed only by the "add style" row; the other rows leave it queued.
    ui.inputs.enqueue(QStringLiteral("Calm"));
    // The saved bytes before the command are compared after undo, to show that undo restores the
    // drawing byte for byte.
    const QByteArray before = c.engine->SaveToBytes();
    QSignalSpy changed(c.engine, &TWorkflowEngine::changed);

    // Searches all levels from "Drawing" for an exact text match. Exactly one hit is needed:
    // "Accent" and "Texture" are unique here.
    const QModelIndexList found = c.explorer->Model()->match(c.explorer->Model()->index(0, 0), Qt::DisplayRole, node, 1,
                                                             Qt::MatchExactly | Qt::MatchRecursive);
    QCOMPARE(found.size(), 1);
    c.explorer->setCurrentIndex(found.first());
    std::unique_ptr<QMenu> menu(c.explorer->CreatePopupMenu(nullptr));
    QAction *action = nullptr;
    // The loop keeps the last action whose text matches the command; separators have no text.
    for (QAction *a : menu->actions())
        if (a->text() == command)
            action = a;
    QVERIFY(action);
    action->trigger();
    QApplication::processEvents();

    // At least one changed signal is required, since one command may emit several.
    QVERIFY(changed.count() >= 1);
    QCOMPARE(c.core().UndoRedo()->UndoName(), stepName);
    QVERIFY(c.engine->SaveToBytes() != before);
    QVERIFY(c.core().UndoRedo()->Undo());
    QCOMPARE(c.engine->SaveToBytes(), before);
}

void TestDiagramCompanions::textureDialogShowsPictures()
{
    // The texture file dialog lists the pictures of a folder and nothing else.
    QTemporaryDir dir;
    // Creates four empty picture files and one text file; opening a QFile for writing is enough to
    // create each one.
    for (const char *name : {"stone.png", "wood.jpg", "linen.jpeg", "old.bmp", "notes.txt"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QFileDialog dialog(nullptr, QStringLiteral("Texture"), dir.path());
    // The non-native dialog is required, because only its widget tree has the "listView" child
    // looked up below.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(TWorkflowDrawingExplorer::TextureDialogFilter());
    // The filter string splits into four name filters. The dialog applies the first of them, and
    // the check below expects it to admit all four picture files but not notes.txt.
    QCOMPARE(dialog.nameFilters().size(), 4);
    dialog.show();
    auto *view = dialog.findChild<QListView *>(QStringLiteral("listView"));
    QVERIFY(view);
    QStringList shown;
    // The folder is read asynchronously, so the list is rebuilt from scratch on each poll for up
    // to 10 seconds. It is sorted so the comparison does not depend on view order.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            shown.clear();
            for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
                shown.append(view->model()->index(row, 0, view->rootIndex()).data().toString());
            shown.sort();
            return shown.size() == 4;
        }(),
        10000);
    QCOMPARE(shown, QStringList({"linen.jpeg", "old.bmp", "stone.png", "wood.jpg"}));
}

void TestDiagramCompanions::layerListFollowsTheEngine()
{
    Companions c;
    QAbstractItemModelTester tester(c.layers->Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(rows(c.layers->Model()), QStringList({"Background"}));
    TWorkflowActions actions(c.engine);
    actions.action(TWorkflowActions::AddLayer)->trigger();
    actions.action(TWorkflowActions::AddLayer)->trigger();
    QCOMPARE(rows(c.layers->Model()), QStringList({"Background", "Layer 1", "Layer 2"}));
    // The new layer becomes the current row: after two adds that is row 2.
    QCOMPARE(c.layers->currentIndex().row(), 2);

    actions.action(TWorkflowActions::LayerBackward)->trigger();
    // LayerBackward moves the active "Layer 2" one place down, from row 2 to row 1, and the
    // current row follows it.
    QCOMPARE(rows(c.layers->Model()), QStringList({"Background", "Layer 2", "Layer 1"}));
    QCOMPARE(c.layers->currentIndex().row(), 1);

    // DeleteLayer removes the active layer, "Layer 2", leaving "Layer 1".
    actions.action(TWorkflowActions::DeleteLayer)->trigger();
    QCOMPARE(rows(c.layers->Model()), QStringList({"Background", "Layer 1"}));

    // A sub-workflow has its own layers; the list follows the switch.
    auto *shape = addRect(c.layer(), 10, 10, 50, 30);
    shape->SetHasSubworkflow(true);
    c.engine->ShowWorkflow(shape->Subworkflow());
    // A new sub-workflow has only its own Background; leaving it brings back the two root layers.
    QCOMPARE(rows(c.layers->Model()), QStringList({"Background"}));
    c.engine->LeaveSubworkflow();
    QCOMPARE(rows(c.layers->Model()).size(), 2);

    // An unnamed layer shows "<No Name>".
    c.engine->RootWorkflow()->Layers()->AddLayer();
    QCOMPARE(rows(c.layers->Model()).last(), QStringLiteral("<No Name>"));
}

void TestDiagramCompanions::layerSwitchesAndRename()
{
    Companions c;
    TWorkflowActions actions(c.engine);
    actions.action(TWorkflowActions::AddLayer)->trigger();
    // After AddLayer the new layer, row 1, is active, and the shape is placed on it.
    TWorkflowLayer *second = c.layer();
    auto *shape = addRect(second, 10, 10, 50, 30);
    c.core().Selection()->SetPrimary(shape);
    QSignalSpy changed(c.engine, &TWorkflowEngine::changed);

    // The eye of the active layer hides it and clears the selection; the layer stays active.
    clickAt(c.layers->viewport(), c.layers->IconRect(1, 0).center());
    QVERIFY(!second->Visible());
    QCOMPARE(c.core().Selection()->Count(), 0);
    QCOMPARE(c.layer(), second);
    // Hiding the layer counts as exactly one change.
    QCOMPARE(changed.count(), 1);
    // The lock of the first layer locks it without making it active.
    clickAt(c.layers->viewport(), c.layers->IconRect(0, 1).center());
    QVERIFY(c.engine->RootWorkflow()->Layers()->Item(0)->Locked());
    QCOMPARE(c.layer(), second);

    // A click on the name makes the layer active.
    clickAt(c.layers->viewport(), c.layers->visualRect(c.layers->Model()->index(0)).topLeft() + QPoint(10, 10));
    QCOMPARE(c.layer()->Index(), 0);

    // The first layer cannot be renamed; the others can, in place.
    const QPoint firstName = c.layers->visualRect(c.layers->Model()->index(0)).topLeft() + QPoint(10, 10);
    QTest::mouseDClick(c.layers->viewport(), Qt::LeftButton, Qt::NoModifier, firstName);
    // No QLineEdit child means no editor was opened for the first layer.
    QVERIFY(!c.layers->findChild<QLineEdit *>());
    const QPoint secondName = c.layers->visualRect(c.layers->Model()->index(1)).topLeft() + QPoint(10, 10);
    // The single click activates row 1 first, and the double click then opens the in-place editor
    // on it.
    QTest::mouseClick(c.layers->viewport(), Qt::LeftButton, Qt::NoModifier, secondName);
    QTest::mouseDClick(c.layers->viewport(), Qt::LeftButton, Qt::NoModifier, secondName);
    auto *edit = c.layers->findChild<QLineEdit *>();
    QVERIFY(edit);
    edit->setText(QStringLiteral("Notes"));
    QTest::keyClick(edit, Qt::Key_Return);
    // Return commits the text, and processing events lets the edit reach the layer.
    QApplication::processEvents();
    QCOMPARE(second->Name(), QStringLiteral("Notes"));
    // At least three changes are expected: hide, lock and rename.
    QVERIFY(changed.count() >= 3);
}

// Builds a sample release diagram with two styles, a sub-workflow, a second layer and a selection,
// then saves grabs of the whole window, the zoomed engine, the explorer, two mid-gesture states
// and the layer list under TW_BINARY_DIR/screenshots.
void TestDiagramCompanions::screenshots()
{
    Companions c;
    TWorkflowActions actions(c.engine);
    auto *box = static_cast<QHBoxLayout *>(c.window.layout());
    // The toolbar goes in the layout's menu-bar slot, so it spans the top of the window.
    box->setMenuBar(actions.createToolBar(&c.window));
    // With snapping off, shapes and drag positions land on the exact coordinates given.
    c.core().Options()->Grid.Snap = false;
    TWorkflowLayer *layer = c.layer();
    TWorkflowStyle *step = c.core().Styles()->AddStyle(QStringLiteral("Step"));
    step->Fill()->SetKind(fkGradient);
    step->Fill()->Gradient()->Colors = {0xFFFFFFFF, 0xFFD6E6FA};
    step->Fill()->Gradient()->GradientMode = 1;
    step->Line()->SetColor(0xFF2B6CC4);
    step->Line()->SetWidth(1.5);
    step->Shadow()->SetColor(0x40000000);
    step->Shadow()->SetOffsetX(3);
    step->Shadow()->SetOffsetY(3);
    step->Paragraph()->SetHAlign(wphMiddle);
    step->Paragraph()->SetVAlign(wpvCenter);
    step->Paragraph()->SetSingleLine(true);
    step->Font()->SetSize(10);
    TWorkflowStyle *gate = c.core().Styles()->AddStyle(QStringLiteral("Gate"));
    gate->Fill()->SetColor(0xFFFFF1C9);
    gate->Line()->SetColor(0xFFB7791F);
    gate->Line()->SetWidth(2);
    gate->Paragraph()->SetHAlign(wphMiddle);
    // A 3-by-3 grid with columns at x 40, 220 and 400 and rows at y 40, 150 and 270; the gate is
    // 70 high to fit its long text.
    const struct
    {
        int x, y, w, h;
        const char *text;
        const char *style;
    } shapes[] = {
        {40, 40, 130, 50, "Plan release", "Step"},     {220, 40, 130, 50, "Freeze features", "Step"},
        {400, 40, 130, 50, "Branch", "Step"},         {40, 150, 130, 50, "Build candidates", "Step"},
        {220, 150, 130, 70, "Quality gate: all tests green, no open blockers", "Gate"},
        {400, 150, 130, 50, "Write notes", "Step"},   {40, 270, 130, 50, "Tag", "Step"},
        {220, 270, 130, 50, "Publish", "Step"},        {400, 270, 130, 50, "Announce", "Step"},
    };
    QList<TWorkflowRectangle *> made;
    for (const auto &s : shapes) {
        auto *shape = addRect(layer, s.x, s.y, s.w, s.h, QString::fromUtf8(s.text));
        shape->Style()->SetInheritName(QString::fromUtf8(s.style));
        // The Info name is the text up to the first colon, so "Quality gate: all tests green, no
        // open blockers" is named "Quality gate". Texts without a colon keep their whole text.
        shape->Info().Name = QString::fromUtf8(s.text).section(QLatin1Char(':'), 0, 0);
        made.append(shape);
    }
    // made[3], "Build candidates", gets a sub-workflow holding one "Compile" shape.
    made[3]->SetHasSubworkflow(true);
    addRect(made[3]->Subworkflow()->Layers()->Item(0), 20, 20, 100, 40, QStringLiteral("Compile"));
    // AddLayer makes the new layer active, so the renaming to "Notes" and the note shape apply to
    // it. Activation is then set back to the first layer.
    actions.action(TWorkflowActions::AddLayer)->trigger();
    c.layer()->SetName(QStringLiteral("Notes"));
    auto *note = addRect(c.layer(), 40, 360, 490, 40, QStringLiteral("Every step is undoable; double-click a shape to edit its text."));
    note->Style()->Fill()->SetColor(0xFFF3F6F9);
    note->Style()->Shadow()->SetVisible(false);
    note->Style()->Line()->SetDashStyle(1);
    note->Style()->Line()->SetColor(0xFF8A94A6);
    c.core().RootWorkflow()->SetActiveLayer(layer);
    // Two selected, one of them primary; a group with a protected member.
    c.core().Selection()->Add(made[4]);
    c.core().Selection()->Add(made[5]);
    made[5]->Info().ProtectWidth = true;
    c.explorer->RebuildTree(false);
    c.explorer->expandAll();
    // Moves the explorer's current node to the selection before the grab.
    c.explorer->FollowSelection();
    c.engine->Refresh();
    QApplication::processEvents();

    const QString dir = QStringLiteral(TW_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);
    QVERIFY(c.window.grab().save(dir + QStringLiteral("/diagram-control.png")));
    // Zooms to 1.6 about the viewport origin; zoom is set back to 1.0 before the gestures so the
    // coordinates below match the shape coordinates.
    c.engine->SetZoom(1.6, QPoint(0, 0));
    QApplication::processEvents();
    QVERIFY(c.engine->grab().save(dir + QStringLiteral("/diagram-zoomed.png")));
    QVERIFY(c.explorer->grab().save(dir + QStringLiteral("/diagram-explorer.png")));

    // Mid-gesture: the moved shapes' outlines, then a selection rectangle.
    c.engine->SetZoom(1.0, QPoint(0, 0));
    QApplication::processEvents();
    // Builds a mouse event with local and global positions and delivers it to the viewport at
    // once. This lets a press and move stay unreleased while the engine is grabbed.
    auto send = [&c](QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(p), c.engine->viewport()->mapToGlobal(QPointF(p)), button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(c.engine->viewport(), &event);
    };
    // The drag starts at the center of made[4]'s bounds and moves 30 right and 60 down with the
    // button held.
    const QPoint grip = made[4]->GetBounds(true).toQRect().center();
    send(QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, grip + QPoint(30, 60), Qt::NoButton, Qt::LeftButton);
    QVERIFY(c.engine->grab().save(dir + QStringLiteral("/diagram-dragging.png")));
    send(QEvent::MouseButtonRelease, grip + QPoint(30, 60), Qt::LeftButton, Qt::NoButton);
    // The band runs from 20,20 to 380,120. Of all shapes it reaches only "Plan release" (40..170,
    // 40..90) and "Freeze features" (220..350, 40..90), which gives the count of 2 checked below.
    send(QEvent::MouseButtonPress, QPoint(20, 20), Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, QPoint(380, 120), Qt::NoButton, Qt::LeftButton);
    QVERIFY(c.engine->grab().save(dir + QStringLiteral("/diagram-band.png")));
    send(QEvent::MouseButtonRelease, QPoint(380, 120), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(c.core().Selection()->Count(), 2);
    QVERIFY(c.layers->grab().save(dir + QStringLiteral("/diagram-layers.png")));
}

// QTEST_MAIN creates the application object that the widget tests need and runs every private
// slot.
QTEST_MAIN(TestDiagramCompanions)
#include "tst_diagramcompanions.moc"
