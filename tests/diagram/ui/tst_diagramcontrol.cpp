// The diagram control driven as a person drives it: mouse and keys on the widget.

#include "DiagramFixtures.h"
#include "AppError.h"
#include "ScriptedUserInteraction.h"
#include "TWorkflowOptions.h"
#include "TWorkflowStyleManager.h"
#include "TSelection.h"
#include "TUndoRedoClass.h"
#include "TWorkflowActions.h"
#include "TWorkflowDialogProvider.h"
#include "TWorkflowEngine.h"
#include "TWorkflowOptions.h"
#include "TWorkflowRenderer.h"
#include "WmlDocument.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QtTest>

using namespace DiagramFixtures;

namespace {

// Builds a mouse event at widget-local point p, with the global position mapped from it, and
// delivers it synchronously with sendEvent, so the engine has handled it before the next line of
// the test runs. `button` is the button that changed and `buttons` is the state after the event,
// which is why the callers pass different values for press, move and release.
void mouse(QWidget *w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons,
           Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QMouseEvent event(type, QPointF(p), w->mapToGlobal(QPointF(p)), button, buttons, mods);
    QApplication::sendEvent(w, &event);
}

// Left press then release at one spot. The release passes Qt::NoButton as the button state because
// no button is held once it is over. The same modifiers go to both events so shift-click or
// control-click reach the engine on press and release alike.
void click(TWorkflowEngine &e, QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    mouse(e.viewport(), QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, mods);
    mouse(e.viewport(), QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, mods);
}

// Follows the order Qt itself delivers: press, release, double-click, release. The first click
// selects the shape, so the double-click event then arrives on a selected shape.
void doubleClick(TWorkflowEngine &e, QPoint p)
{
    click(e, p);
    mouse(e.viewport(), QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
    mouse(e.viewport(), QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
}

// Press, move in a few steps, release.
void drag(TWorkflowEngine &e, QPoint from, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // The four intermediate moves carry LeftButton as the held state, so the engine sees a real
    // drag and not a hover. From (210, 60) to (247, 83) the moves land near (219, 66), (229, 72),
    // (238, 77) and exactly (247, 83). Multiplying by i before dividing by 4 keeps the steps close
    // to even, and the last step always reaches `to`.
    mouse(e.viewport(), QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, mods);
    for (int i = 1; i <= 4; ++i)
        mouse(e.viewport(), QEvent::MouseMove, from + (to - from) * i / 4, Qt::NoButton, Qt::LeftButton, mods);
    mouse(e.viewport(), QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, mods);
}

// GetBounds(false) is the form the tests compare with model rectangles such as (100, 100, 80, 40).
// GetBounds(true) is used further down wherever a position inside the viewport is needed.
QRect modelRect(const TWorkflowObject *o)
{
    return o->GetBounds(false).toQRect();
}

// Returns a point 3 pixels in from the top-left corner of the handle's rectangle, so a press lands
// inside the handle and not on its border.
QPoint handlePoint(const TWorkflowObject *o, THitKind kind)
{
    const Workflow::Rect r = o->HandleRect(kind);
    return QPoint(r.left + 3, r.top + 3);
}

// One visible, focused engine for each test. Grid snapping is off by default so that drags and
// clicks move shapes by exact pixel amounts. Tests that need snapping turn it back on.
struct Control
{
    TWorkflowEngine engine;
    Control()
    {
        engine.resize(640, 480);
        engine.Core().Options()->Grid.Snap = false;
        engine.show();
        engine.activateWindow();
        // Key clicks sent with QTest go to the focused widget of the active window. Waiting here
        // keeps the first keyboard test from racing the window manager.
        QVERIFY(QTest::qWaitForWindowActive(&engine));
        engine.setFocus();
    }
    // Shortcuts that read the engine's live state on each call. After entering a sub-workflow,
    // layer() and undo() refer to the inner workflow.
    TWorkflowLayer *layer() { return engine.CurrentWorkflow()->ActiveLayer(); }
    TSelection *selection() { return engine.Core().Selection(); }
    const TUndoRedoList &undo() { return engine.Core().UndoRedo()->UndoList(); }
};

} // namespace

// Each private slot is one test case that QtTest runs in declaration order. A slot ending in _data
// supplies the rows for the slot of the same name without the suffix.
class TestDiagramControl : public QObject
{
    Q_OBJECT
private slots:
    void clickSelectsAndShiftClickToggles();
    void rubberBandSelects_data();
    void rubberBandSelects();
    void mouseMoveIsOneStep_data();
    void mouseMoveIsOneStep();
    void arrowKeyBurstIsOneStep();
    void resizeWithEachHandle_data();
    void resizeWithEachHandle();
    void resizeRespectsProtectionAndLock();
    void addShapeMode();
    void enterAndLeaveSubworkflow();
    void doubleClickEditsTextInPlace();
    void copyPasteBetweenControls();
    void undoRedoRestoresDocumentAndSelection();
    void commandsThroughActions();
    void zoomKeepsPointUnderCursor();
    void loadRefusesBrokenDocumentAndKeepsDiagram();
    void paintsOnlyWhatWasInvalidated();
    void namedStyleDroppedOnShape();
    void namedStyleDroppedOnGroupedShape_data();
    void namedStyleDroppedOnGroupedShape();
    void styleActionsOpenThePartEditors();
    void rendererGridAndHiddenLayer();
};

void TestDiagramControl::clickSelectsAndShiftClickToggles()
{
    Control c;
    auto *a = addRect(c.layer(), 50, 50, 80, 40, QStringLiteral("A"));
    auto *b = addRect(c.layer(), 200, 50, 80, 40, QStringLiteral("B"));
    click(c.engine, QPoint(60, 60));
    // A lone selected shape reports SelectState 2. After a shift-click adds B, B becomes primary
    // and A reports 1.
    QCOMPARE(c.selection()->Items(), QList<TWorkflowObject *>({a}));
    QCOMPARE(a->SelectState(), 2);

    click(c.engine, QPoint(210, 60), Qt::ShiftModifier);
    QCOMPARE(c.selection()->Count(), 2);
    QCOMPARE(c.selection()->Primary(), b);
    QCOMPARE(a->SelectState(), 1);

    // A second shift-click on B removes it again, and primary falls back to A.
    click(c.engine, QPoint(210, 60), Qt::ShiftModifier);
    QCOMPARE(c.selection()->Items(), QList<TWorkflowObject *>({a}));
    QCOMPARE(c.selection()->Primary(), a);

    // The pointer shows what a press would do.
    auto hover = [&c](QPoint p) {
        // A move with no button held is a hover. The slot the engine picks for its cursor is read
        // back straight after.
        mouse(c.engine.viewport(), QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
        return c.engine.CursorSlot();
    };
    // A's body, unselected B, two of A's handles and empty space each expect a different slot.
    QCOMPARE(hover(QPoint(60, 60)), 503);
    QCOMPARE(hover(QPoint(210, 60)), 501);
    QCOMPARE(hover(handlePoint(a, hkBottomRight)), 505);
    QCOMPARE(hover(handlePoint(a, hkTop)), 507);
    QCOMPARE(hover(QPoint(400, 300)), 500);

    // A click on empty space clears the selection. Selection changes alone record no undo step.
    click(c.engine, QPoint(400, 300));
    QCOMPARE(c.selection()->Count(), 0);
    QVERIFY(c.undo().isEmpty());
}

void TestDiagramControl::rubberBandSelects_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QStringList>("selected");
    // The shapes are A at (50, 50), B at (200, 50) and protected C at (350, 120), each 80 x 40. A
    // band from (40, 40) to (300, 100) encloses A and B fully.
    QTest::newRow("around A and B") << QPoint(40, 40) << QPoint(300, 100) << QStringList{"A", "B"};
    // A drag from bottom-right to top-left must select the same shapes as the forward drag.
    QTest::newRow("backwards") << QPoint(300, 100) << QPoint(40, 40) << QStringList{"A", "B"};
    // A band 1 pixel wide selects nothing.
    QTest::newRow("1 x 50 changes nothing") << QPoint(40, 40) << QPoint(41, 90) << QStringList{};
    // The band covers C, but C has ProtectSelection set, so it stays out.
    QTest::newRow("protected C left out") << QPoint(40, 40) << QPoint(500, 200) << QStringList{"A", "B"};
    // The band starts at x 60, inside A's span of 50 to 130, so A is only partly covered and is
    // left out.
    QTest::newRow("partly covered") << QPoint(60, 40) << QPoint(300, 100) << QStringList{"B"};
}

void TestDiagramControl::rubberBandSelects()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QStringList, selected);
    Control c;
    addRect(c.layer(), 50, 50, 80, 40, QStringLiteral("A"));
    addRect(c.layer(), 200, 50, 80, 40, QStringLiteral("B"));
    // Info() is set on the object addRect returns, so C is protected before the drag starts.
    addRect(c.layer(), 350, 120, 80, 40, QStringLiteral("C"))->Info().ProtectSelection = true;
    drag(c.engine, from, to);
    QStringList texts;
    for (TWorkflowObject *o : c.selection()->Items())
        texts.append(static_cast<TWorkflowShape *>(o)->Text());
    QCOMPARE(texts, selected);
    // The primary of a band selection is expected to be the last shape in selection order.
    if (!selected.isEmpty())
        QCOMPARE(static_cast<TWorkflowShape *>(c.selection()->Primary())->Text(), selected.last());
}

void TestDiagramControl::mouseMoveIsOneStep_data()
{
    QTest::addColumn<bool>("snap");
    QTest::addColumn<bool>("protectX");
    QTest::addColumn<QPoint>("expectedA");
    QTest::addColumn<QPoint>("expectedB");
    // Both shapes are dragged by (37, 23).
    QTest::newRow("free") << false << false << QPoint(90, 76) << QPoint(240, 76);
    // With snapping on, the expected y is 70 rather than 76, while x stays at 90.
    QTest::newRow("snapped to the grid") << true << false << QPoint(90, 70) << QPoint(240, 70);
    // ProtectXPosition keeps A at x 53 but still lets it move down to 76. B, without the flag,
    // moves on both axes.
    QTest::newRow("protected x moves vertically") << false << true << QPoint(53, 76) << QPoint(240, 76);
}

void TestDiagramControl::mouseMoveIsOneStep()
{
    QFETCH(bool, snap);
    QFETCH(bool, protectX);
    QFETCH(QPoint, expectedA);
    QFETCH(QPoint, expectedB);
    Control c;
    c.engine.Core().Options()->Grid.Snap = snap;
    auto *a = addRect(c.layer(), 53, 53, 80, 40);
    auto *b = addRect(c.layer(), 203, 53, 80, 40);
    a->Info().ProtectXPosition = protectX;
    // A plain click then a shift-click selects both shapes, so the drag on B moves A too.
    click(c.engine, QPoint(60, 60));
    click(c.engine, QPoint(210, 60), Qt::ShiftModifier);
    // Created after the selection clicks, so only signals from the drag itself are counted.
    QSignalSpy changed(&c.engine, &TWorkflowEngine::changed);
    drag(c.engine, QPoint(210, 60), QPoint(247, 83));
    QCOMPARE(a->GetPosition(), expectedA);
    QCOMPARE(b->GetPosition(), expectedB);
    // A whole drag with several mouse moves must leave exactly one undo step and one changed
    // signal.
    QCOMPARE(c.undo().size(), 1);
    QCOMPARE(TUndoRedoClass::StepName(c.undo().last().Kind), QStringLiteral("Moving"));
    QCOMPARE(changed.count(), 1);
    // After the release the engine must be back in dmNone, so the next press starts a fresh
    // gesture.
    QCOMPARE(c.engine.DragMode(), dmNone);

    // Escape during a drag drops it.
    const QPoint start = b->GetBounds(true).toQRect().center();
    mouse(c.engine.viewport(), QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    mouse(c.engine.viewport(), QEvent::MouseMove, start + QPoint(40, 40), Qt::NoButton, Qt::LeftButton);
    // Escape arrives while the left button is still held. The release that follows must not apply
    // the move or add a step.
    QTest::keyClick(&c.engine, Qt::Key_Escape);
    mouse(c.engine.viewport(), QEvent::MouseButtonRelease, start + QPoint(40, 40), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(b->GetPosition(), expectedB);
    QCOMPARE(c.undo().size(), 1);
}

void TestDiagramControl::arrowKeyBurstIsOneStep()
{
    Control c;
    auto *a = addRect(c.layer(), 100, 100, 80, 40);
    click(c.engine, QPoint(110, 110));
    // Ten presses with no release between them form one burst. Each press moves the shape 1 pixel,
    // from x 100 to 110.
    for (int i = 0; i < 10; ++i)
        QTest::keyPress(&c.engine, Qt::Key_Right, Qt::NoModifier);
    QCOMPARE(a->GetPosition(), QPoint(110, 100));
    // The undo step is recorded when the key is released, so the count is checked only after the
    // release.
    QTest::keyRelease(&c.engine, Qt::Key_Right);
    QCOMPARE(c.undo().size(), 1);
    QCOMPARE(TUndoRedoClass::StepName(c.undo().last().Kind), QStringLiteral("Key Movement"));

    // Shift moves by the large step; a locked layer does not stop the keys.
    c.layer()->SetLocked(true);
    // With Shift each press moves 10 pixels: two presses take y from 100 to 120. The layer is
    // locked here, yet keyboard moves still apply and record a second step.
    QTest::keyPress(&c.engine, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyPress(&c.engine, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyRelease(&c.engine, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(a->GetPosition(), QPoint(110, 120));
    QCOMPARE(c.undo().size(), 2);
}

void TestDiagramControl::resizeWithEachHandle_data()
{
    QTest::addColumn<int>("handle");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<bool>("ratio");
    QTest::addColumn<bool>("snap");
    QTest::addColumn<QRect>("expected");
    const QPoint d(10, 6);
    // The shape is (100, 100) 80 x 40.
    QTest::newRow("top-left") << int(hkTopLeft) << d << false << false << QRect(110, 106, 70, 34);
    QTest::newRow("top") << int(hkTop) << d << false << false << QRect(100, 106, 80, 34);
    QTest::newRow("top-right") << int(hkTopRight) << d << false << false << QRect(100, 106, 90, 34);
    QTest::newRow("left") << int(hkLeft) << d << false << false << QRect(110, 100, 70, 40);
    QTest::newRow("right") << int(hkRight) << d << false << false << QRect(100, 100, 90, 40);
    QTest::newRow("bottom-left") << int(hkBottomLeft) << d << false << false << QRect(110, 100, 70, 46);
    QTest::newRow("bottom") << int(hkBottom) << d << false << false << QRect(100, 100, 80, 46);
    QTest::newRow("bottom-right") << int(hkBottomRight) << d << false << false << QRect(100, 100, 90, 46);
    // The right edge at 180 is dragged 100 to the left, to 80. The shape now spans 80 to 100, so
    // it flips to x 80 with width 20 instead of taking a negative width.
    QTest::newRow("dragged past the edge") << int(hkRight) << QPoint(-100, 0) << false << false
                                           << QRect(80, 100, 20, 40);
    // Control held during the drag turns on ratio mode. The expected rectangles for the two ratio
    // rows are given as they stand.
    QTest::newRow("ratio bottom-right by (10, 4)") << int(hkBottomRight) << QPoint(10, 4) << true << false
                                                   << QRect(100, 100, 87, 47);
    QTest::newRow("ratio right") << int(hkRight) << QPoint(10, 0) << true << false << QRect(100, 95, 90, 50);
    // Without snapping the edges would end at 193 and 157. With snapping they end at 190 and 150,
    // giving 90 x 50.
    QTest::newRow("snapped bottom-right") << int(hkBottomRight) << QPoint(13, 17) << false << true
                                          << QRect(100, 100, 90, 50);
}

void TestDiagramControl::resizeWithEachHandle()
{
    QFETCH(int, handle);
    QFETCH(QPoint, offset);
    QFETCH(bool, ratio);
    QFETCH(bool, snap);
    QFETCH(QRect, expected);
    Control c;
    c.engine.Core().Options()->Grid.Snap = snap;
    auto *a = addRect(c.layer(), 100, 100, 80, 40);
    // The handles only exist on a selected shape, so the shape is clicked before a handle point is
    // taken.
    click(c.engine, QPoint(120, 120));
    const QPoint from = handlePoint(a, THitKind(handle));
    // Control is passed only for the ratio rows. Every other row drags with no modifier.
    drag(c.engine, from, from + offset, ratio ? Qt::ControlModifier : Qt::NoModifier);
    QCOMPARE(modelRect(a), expected);
    QCOMPARE(c.undo().size(), 1);
    QCOMPARE(TUndoRedoClass::StepName(c.undo().last().Kind), QStringLiteral("Scaling"));
}

void TestDiagramControl::resizeRespectsProtectionAndLock()
{
    Control c;
    auto *a = addRect(c.layer(), 100, 100, 80, 40);
    click(c.engine, QPoint(120, 120));
    // A width-protected shape's right handle is its body: dragging it moves the shape.
    a->Info().ProtectWidth = true;
    QPoint from = handlePoint(a, hkRight);
    drag(c.engine, from, from + QPoint(10, 0));
    QCOMPARE(modelRect(a), QRect(110, 100, 80, 40));
    a->Info().ProtectWidth = false;

    // On a locked layer nothing can be dragged.
    c.layer()->SetLocked(true);
    click(c.engine, QPoint(120, 120));
    from = handlePoint(a, hkBottomRight);
    drag(c.engine, from, from + QPoint(20, 20));
    drag(c.engine, QPoint(130, 120), QPoint(160, 150));
    QCOMPARE(modelRect(a), QRect(110, 100, 80, 40));
}

void TestDiagramControl::addShapeMode()
{
    Control c;
    // Collects messages in place of dialogs while it exists, so the refusal can be read from
    // ui.messages.
    ScriptedUserInteraction ui;
    c.engine.SetToolMode(tmAddShape);
    click(c.engine, QPoint(300, 200));
    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.messages.first().text, QStringLiteral("Unable to create new shape - the shape class is empty!"));
    // A refused add leaves the tool in add mode, so the user can still pick a class and try again.
    QCOMPARE(c.engine.ToolMode(), tmAddShape);

    c.engine.SetShapeClass(QStringLiteral("TWorkflowRectangle"));
    int added = 0;
    // The callback runs once for the new shape. Setting `modified` tells the engine that the
    // callback changed it.
    c.engine.OnAddedShape = [&added](TWorkflowShape *shape, bool &modified) {
        ++added;
        shape->SetText(QStringLiteral("new"));
        modified = true;
    };
    click(c.engine, QPoint(300, 200));
    QCOMPARE(added, 1);
    // A successful add switches the tool back to select mode, and the new shape becomes primary.
    QCOMPARE(c.engine.ToolMode(), tmSelect);
    QCOMPARE(c.layer()->Objects().size(), size_t(1));
    TWorkflowObject *shape = c.layer()->Objects().front().get();
    // A single click places a 100 x 50 shape with its top-left corner at the click point (300,
    // 200).
    QCOMPARE(modelRect(shape), QRect(300, 200, 100, 50));
    QCOMPARE(c.selection()->Primary(), shape);
    QCOMPARE(c.undo().size(), 1);
    QCOMPARE(TUndoRedoClass::StepName(c.undo().last().Kind), QStringLiteral("Add Shape"));
    // The step's snapshot is the diagram before the shape.
    QVERIFY(!c.undo().last().Snapshot.contains("TWorkflowRectangle"));

    // Dragging a rectangle in add mode gives the shape that size.
    c.engine.SetToolMode(tmAddShape);
    drag(c.engine, QPoint(50, 300), QPoint(170, 360));
    // The drag spans (50, 300) to (170, 360), so the shape is 120 x 60. back() is used because the
    // click-added shape from above is still first.
    QCOMPARE(modelRect(c.layer()->Objects().back().get()), QRect(50, 300, 120, 60));
}

void TestDiagramControl::enterAndLeaveSubworkflow()
{
    Control c;
    auto *outer = addRect(c.layer(), 100, 100, 80, 40, QStringLiteral("outer"));
    outer->SetHasSubworkflow(true);
    addRect(c.layer(), 300, 100, 80, 40);
    // A key move on a second shape puts one step on the root's undo list before the sub-workflow
    // is entered.
    click(c.engine, QPoint(310, 110));
    QTest::keyPress(&c.engine, Qt::Key_Right);
    QTest::keyRelease(&c.engine, Qt::Key_Right);
    QCOMPARE(c.undo().size(), 1);

    QSignalSpy switched(&c.engine, &TWorkflowEngine::switchFlow);
    // The double-click lands on `outer`, which has HasSubworkflow set, so it switches the view
    // into the inner workflow.
    doubleClick(c.engine, QPoint(110, 110));
    QCOMPARE(c.engine.CurrentWorkflow(), outer->Subworkflow());
    QCOMPARE(switched.count(), 1);
    // After the switch the undo list is empty and the selection is cleared. The inner workflow's
    // active layer is named "Background".
    QVERIFY(c.undo().isEmpty());
    QCOMPARE(c.selection()->Count(), 0);
    QCOMPARE(c.layer()->Name(), QStringLiteral("Background"));

    addRect(c.layer(), 20, 20, 50, 30, QStringLiteral("inner"));
    click(c.engine, QPoint(30, 30));
    QTest::keyPress(&c.engine, Qt::Key_Down);
    QTest::keyRelease(&c.engine, Qt::Key_Down);
    QCOMPARE(c.undo().size(), 1);
    // Snapshots taken inside the sub-workflow hold the inner shape but not the outer one, so the
    // step covers only the inner workflow.
    QVERIFY(c.undo().last().Snapshot.contains("inner"));
    QVERIFY(!c.undo().last().Snapshot.contains("outer"));

    // Escape drops the selection first, then leaves the sub-workflow.
    QTest::keyClick(&c.engine, Qt::Key_Escape);
    QCOMPARE(c.engine.CurrentWorkflow(), outer->Subworkflow());
    QTest::keyClick(&c.engine, Qt::Key_Escape);
    // The second Escape returns to the root. The undo list is empty again, and the shape that was
    // entered is selected.
    QCOMPARE(c.engine.CurrentWorkflow(), c.engine.RootWorkflow());
    QVERIFY(c.undo().isEmpty());
    QCOMPARE(c.selection()->Primary(), outer);
}

void TestDiagramControl::doubleClickEditsTextInPlace()
{
    Control c;
    auto *a = addRect(c.layer(), 100, 100, 120, 60, QStringLiteral("old"));
    doubleClick(c.engine, QPoint(120, 120));
    QVERIFY(c.engine.IsEditingText());
    // The in-place editor is found by its object name. It is looked up again after the second
    // double-click and not reused.
    auto *editor = c.engine.findChild<QPlainTextEdit *>(QStringLiteral("WorkflowTextEditor"));
    QVERIFY(editor);
    editor->setPlainText(QStringLiteral("new text"));
    // Control+Return commits the text as one "Edit Text" step and closes the editor.
    QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
    QVERIFY(!c.engine.IsEditingText());
    QCOMPARE(a->Text(), QStringLiteral("new text"));
    QCOMPARE(c.undo().size(), 1);
    QCOMPARE(TUndoRedoClass::StepName(c.undo().last().Kind), QStringLiteral("Edit Text"));

    // Escape keeps the old text and records nothing.
    doubleClick(c.engine, QPoint(120, 120));
    editor = c.engine.findChild<QPlainTextEdit *>(QStringLiteral("WorkflowTextEditor"));
    QVERIFY(editor);
    editor->setPlainText(QStringLiteral("dropped"));
    // Escape closes the editor without applying "dropped". The text stays "new text" and the step
    // count stays 1.
    QTest::keyClick(editor, Qt::Key_Escape);
    QCOMPARE(a->Text(), QStringLiteral("new text"));
    QCOMPARE(c.undo().size(), 1);
}

void TestDiagramControl::copyPasteBetweenControls()
{
    // Two engines in one process share the application clipboard, which is what carries the copy
    // between them.
    Control from;
    Control to;
    // With PasteOffset 5 on the target, a shape copied at (50, 50) pastes at (55, 55).
    to.engine.Core().Options()->PasteOffset = 5;
    auto *a = addRect(from.layer(), 50, 50, 80, 40, QStringLiteral("first"));
    addRect(from.layer(), 200, 50, 80, 40, QStringLiteral("second"));
    addRect(from.layer(), 400, 50, 80, 40, QStringLiteral("not copied"));
    auto *named = from.engine.Core().Styles()->AddStyle(QStringLiteral("Warm"));
    named->Fill()->SetColor(0xFFFFE0C0);
    // Shape "first" is linked to the named style "Warm", which exists only in the source engine's
    // style list.
    a->Style()->SetInheritName(QStringLiteral("Warm"));
    // The band from (40, 40) to (300, 100) selects "first" and "second" but not the shape at x
    // 400.
    drag(from.engine, QPoint(40, 40), QPoint(300, 100));
    QCOMPARE(from.selection()->Count(), 2);
    TWorkflowActions actions(&from.engine);
    actions.action(TWorkflowActions::Copy)->trigger();
    QVERIFY(WmlDocument::HasDocument(QGuiApplication::clipboard()->mimeData()));

    TWorkflowActions target(&to.engine);
    // Paste must be enabled just because the clipboard holds a diagram document, even though the
    // target has no selection.
    QVERIFY(target.action(TWorkflowActions::Paste)->isEnabled());
    target.action(TWorkflowActions::Paste)->trigger();
    QCOMPARE(to.layer()->Objects().size(), size_t(2));
    auto *pasted = static_cast<TWorkflowShape *>(to.layer()->Objects().front().get());
    QCOMPARE(pasted->Text(), QStringLiteral("first"));
    QCOMPARE(pasted->GetPosition(), QPoint(55, 55));
    // Pasted objects get new ids. Their texts, offset positions and style link are carried over.
    QVERIFY(pasted->Id() != a->Id());
    // The named style comes along as a name, so the link holds.
    QCOMPARE(pasted->Style()->InheritName(), QStringLiteral("Warm"));
    // The target now has a style named "Warm", and the pasted shape's link to it holds by that
    // name.
    QVERIFY(to.engine.Core().Styles()->FindStyle(QStringLiteral("Warm")));
    QCOMPARE(to.selection()->Count(), 2);
    QCOMPARE(TUndoRedoClass::StepName(to.undo().last().Kind), QStringLiteral("Pasting"));

    // Cut removes from the source in one step.
    actions.action(TWorkflowActions::Cut)->trigger();
    QCOMPARE(from.layer()->Objects().size(), size_t(1));
    QCOMPARE(TUndoRedoClass::StepName(from.undo().last().Kind), QStringLiteral("Deleting"));

    // A clipboard payload that is no diagram is refused with a message; nothing changes.
    ScriptedUserInteraction ui;
    // The data is a document cut off mid-attribute. QClipboard takes ownership of the QMimeData
    // passed to setMimeData.
    auto *bad = new QMimeData;
    bad->setData(WmlDocument::MimeType(), "<wml><workflow><layers><layer><object class=");
    QGuiApplication::clipboard()->setMimeData(bad);
    target.action(TWorkflowActions::Paste)->trigger();
    // The refusal shows one message, and the target keeps its two pasted shapes.
    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(to.layer()->Objects().size(), size_t(2));
}

void TestDiagramControl::undoRedoRestoresDocumentAndSelection()
{
    Control c;
    addRect(c.layer(), 50, 50, 80, 40, QStringLiteral("A"));
    addRect(c.layer(), 200, 50, 80, 40, QStringLiteral("B"));
    // SaveToBytes serialises the whole diagram, so byte equality shows that undo and redo restore
    // the document exactly.
    const QByteArray before = c.engine.SaveToBytes();
    click(c.engine, QPoint(60, 60));
    click(c.engine, QPoint(210, 60), Qt::ShiftModifier);
    drag(c.engine, QPoint(210, 60), QPoint(260, 110));
    const QByteArray moved = c.engine.SaveToBytes();
    QVERIFY(moved != before);

    TWorkflowActions actions(&c.engine);
    // The undo action's text names the step it would undo.
    QCOMPARE(actions.action(TWorkflowActions::Undo)->text(), QStringLiteral("&Undo Moving"));
    // The selection is cleared before undoing, so the two-shape selection with B as primary can
    // only come from the undo step.
    c.selection()->Clear();
    actions.action(TWorkflowActions::Undo)->trigger();
    QCOMPARE(c.engine.SaveToBytes(), before);
    QCOMPARE(c.selection()->Count(), 2);
    QCOMPARE(static_cast<TWorkflowShape *>(c.selection()->Primary())->Text(), QStringLiteral("B"));

    QVERIFY(actions.action(TWorkflowActions::Redo)->isEnabled());
    // Control+Y redoes and Control+Z undoes. They are sent as keys to the engine rather than
    // through the actions.
    QTest::keyClick(&c.engine, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(c.engine.SaveToBytes(), moved);
    QTest::keyClick(&c.engine, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(c.engine.SaveToBytes(), before);
}

void TestDiagramControl::commandsThroughActions()
{
    Control c;
    auto *a = addRect(c.layer(), 50, 50, 80, 40, QStringLiteral("A"));
    auto *b = addRect(c.layer(), 200, 70, 60, 30, QStringLiteral("B"));
    auto *keep = addRect(c.layer(), 400, 70, 60, 30, QStringLiteral("C"));
    keep->Info().ProtectDeletion = true;
    TWorkflowActions actions(&c.engine);
    auto names = [&c] {
        QStringList list;
        for (const auto &step : c.undo())
            list.append(TUndoRedoClass::StepName(step.Kind));
        return list;
    };

    // B is clicked first and A shift-clicked, so A is primary and the align and size commands
    // follow A.
    click(c.engine, QPoint(210, 80));
    click(c.engine, QPoint(60, 60), Qt::ShiftModifier);
    actions.action(TWorkflowActions::AlignTop)->trigger();
    // AlignTop moves B up to A's top edge at 50. SameHeight then changes B's 60 x 30 to A's
    // height, giving 60 x 40.
    QCOMPARE(b->GetPosition(), QPoint(200, 50));
    actions.action(TWorkflowActions::SameHeight)->trigger();
    QCOMPARE(b->GetSize(), QPoint(60, 40));
    actions.action(TWorkflowActions::SendToBack)->trigger();
    QCOMPARE(c.layer()->IndexOf(a), 0);

    // Control+G groups the selected A and B. The layer then holds the group and C, and the group
    // is primary.
    QTest::keyClick(&c.engine, Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(c.layer()->Objects().size(), size_t(2));
    auto *group = dynamic_cast<TWorkflowGroup *>(c.selection()->Primary());
    QVERIFY(group);
    QCOMPARE(group->Children().size(), size_t(2));

    QTest::keyClick(&c.engine, Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(c.layer()->Objects().size(), size_t(3));
    // Control+D duplicates the group 10 pixels right and down, and Delete removes the duplicate
    // again.
    QCOMPARE(c.selection()->Primary()->GetPosition(), group->GetPosition() + QPoint(10, 10));
    QTest::keyClick(&c.engine, Qt::Key_Delete);
    QCOMPARE(c.layer()->Objects().size(), size_t(2));

    // A click on a member inside the group selects the group, and Control+Shift+G ungroups it back
    // to three top-level objects.
    click(c.engine, QPoint(60, 60));
    QTest::keyClick(&c.engine, Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(c.layer()->Objects().size(), size_t(3));

    // A deletion-protected shape stays.
    click(c.engine, QPoint(410, 80));
    // C has ProtectDeletion set, so Delete leaves the object count at 3.
    QTest::keyClick(&c.engine, Qt::Key_Delete);
    QCOMPARE(c.layer()->Objects().size(), size_t(3));

    actions.action(TWorkflowActions::AddLayer)->trigger();
    QCOMPARE(c.engine.CurrentWorkflow()->Layers()->Count(), 2);
    // The added layer becomes active under the name "Layer 1". Once it is deleted again the last
    // layer cannot be deleted.
    QCOMPARE(c.layer()->Name(), QStringLiteral("Layer 1"));
    actions.action(TWorkflowActions::DeleteLayer)->trigger();
    QCOMPARE(c.engine.CurrentWorkflow()->Layers()->Count(), 1);
    QVERIFY(!actions.action(TWorkflowActions::DeleteLayer)->isEnabled());

    // Undo keeps at most UndoSteps + 1 steps, the newest ones.
    QCOMPARE(names().last(), QStringLiteral("Deleting Layer"));
    // Only an upper bound of 11 is checked. The newest step must be "Deleting Layer", and the
    // earlier "Ungrouping" must still be on the list.
    QVERIFY(names().size() <= 11);
    QVERIFY(names().contains(QStringLiteral("Ungrouping")));
}

void TestDiagramControl::zoomKeepsPointUnderCursor()
{
    Control c;
    addRect(c.layer(), 100, 100, 80, 40);
    const QPoint anchor(200, 150);
    // The model point under the anchor before zooming. It must still be under the anchor
    // afterwards, within 1 pixel.
    const QPoint model = c.engine.Core().ScreenToModel(anchor);
    // A wheel delta of 120 is one standard notch. With Control held it zooms from 1.0 to 1.25
    // instead of scrolling.
    QWheelEvent wheel(QPointF(anchor), c.engine.viewport()->mapToGlobal(QPointF(anchor)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(c.engine.viewport(), &wheel);
    QCOMPARE(c.engine.Zoom(), 1.25);
    QVERIFY((c.engine.Core().ScreenToModel(anchor) - model).manhattanLength() <= 1);

    // Control+Minus brings the zoom back to 1.0.
    QTest::keyClick(&c.engine, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(c.engine.Zoom(), 1.0);
    // A found shape out of view is scrolled to the top-left corner, at any zoom.
    ScriptedUserInteraction ui;
    // The first shape is renamed so that only the new shape's text contains "away" and the search
    // has a single match.
    static_cast<TWorkflowShape *>(c.layer()->Objects().front().get())->SetText(QStringLiteral("far"));
    auto *far = addRect(c.layer(), 2000, 1500, 80, 40, QStringLiteral("far away"));
    c.engine.SetZoom(2.0, QPoint(0, 0));
    // At zoom 2.0 the found shape lies outside the view. After the search its view-space bounds
    // must start at the viewport's top-left corner.
    QVERIFY(c.engine.Core().FindText(QStringLiteral("away"), 1, 0));
    QCOMPARE(far->GetBounds(true).toQRect().topLeft(), QPoint(0, 0));
    c.engine.SetZoom(1.0);
    // The far shape is removed before ZoomToFit, so the fit is computed from the single remaining
    // shape.
    far->Layer()->DeleteObject(far);

    c.engine.ZoomToFit();
    // The shape fills the view's width or height less the margin.
    const QRect shown = c.layer()->Objects().front()->GetBounds(true).toQRect();
    QVERIFY(c.engine.viewport()->rect().contains(shown));
    // After the fit the shape lies inside the viewport, and at least one of its sides reaches the
    // viewport size less 60.
    QVERIFY(shown.width() >= c.engine.viewport()->width() - 60 || shown.height() >= c.engine.viewport()->height() - 60);
}

void TestDiagramControl::loadRefusesBrokenDocumentAndKeepsDiagram()
{
    Control c;
    addRect(c.layer(), 50, 50, 80, 40, QStringLiteral("kept"));
    const QByteArray before = c.engine.SaveToBytes();
    // A style inheriting from a style nobody defined stops reading part-way.
    QByteArray bad = before;
    // Every "<style" tag gains an inherit link to a style the document never defines. Loading must
    // throw AppError.
    bad.replace("<style", "<style inherit=\"Nowhere\"");
    QVERIFY_THROWS_EXCEPTION(AppError, c.engine.LoadFromBytes(bad));
    // After a failed load the diagram is byte-for-byte the one saved before, so a broken file
    // never replaces what was shown.
    QCOMPARE(c.engine.SaveToBytes(), before);
    QVERIFY_THROWS_EXCEPTION(AppError, c.engine.LoadFromBytes("<wml><workflow>"));
    QCOMPARE(c.engine.SaveToBytes(), before);

    // The spy is attached only to c.engine, so the separate `other` engine's load does not count
    // towards it.
    QSignalSpy rebuilt(&c.engine, &TWorkflowEngine::stepFinished);
    TWorkflowEngine other;
    other.LoadFromBytes(before);
    // A fresh engine loads and saves the same bytes back unchanged.
    QCOMPARE(other.SaveToBytes(), before);
    c.engine.LoadFromBytes(before);
    // A successful load into c.engine emits stepFinished once.
    QCOMPARE(rebuilt.count(), 1);
}

void TestDiagramControl::paintsOnlyWhatWasInvalidated()
{
    Control c;
    auto *a = addRect(c.layer(), 50, 50, 80, 40, QStringLiteral("A"));
    // The refresh and grab bring the viewport up to date, so `before` and `passes` describe a
    // settled picture.
    c.engine.Refresh();
    QImage before = c.engine.viewport()->grab().toImage();
    const int passes = c.engine.PaintPasses();
    // Nothing invalidated: a repaint only copies the picture.
    c.engine.viewport()->repaint();
    QCOMPARE(c.engine.PaintPasses(), passes);
    // A change outside the marked area does not show until it is marked.
    a->Style()->Fill()->SetColor(0xFFFF0000);
    c.engine.viewport()->repaint();
    QCOMPARE(c.engine.viewport()->grab().toImage().pixelColor(90, 70), before.pixelColor(90, 70));
    // Marking A dirty makes the next repaint draw it red, costing exactly one more pass.
    c.engine.Core().InvalidateObject(a);
    c.engine.viewport()->repaint();
    QCOMPARE(c.engine.viewport()->grab().toImage().pixelColor(90, 70), QColor(Qt::red));
    QCOMPARE(c.engine.PaintPasses(), passes + 1);
    // Switching smoothing paints everything again at once.
    c.engine.SetAntialias(false);
    c.engine.viewport()->repaint();
    QCOMPARE(c.engine.PaintPasses(), passes + 2);
}

void TestDiagramControl::namedStyleDroppedOnShape()
{
    Control c;
    auto *a = addRect(c.layer(), 50, 50, 80, 40, QStringLiteral("A"));
    c.engine.Core().Styles()->AddStyle(QStringLiteral("Accent"))->Fill()->SetColor(0xFFFF8000);
    // Sends a drag-enter and then a drop carrying a style name at point `at`. The return value is
    // whether the engine accepted the drag-enter, not whether anything changed.
    auto drop = [&c](const QString &name, QPoint at) {
        QMimeData data;
        data.setData(QStringLiteral("application/x-tarnwell-wml-style"), name.toUtf8());
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(c.engine.viewport(), &enter);
        QDropEvent event(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(c.engine.viewport(), &event);
        return enter.isAccepted();
    };
    // A drop on empty space at (300, 300) is still accepted, but it leaves A unlinked and records
    // no step.
    QVERIFY(drop(QStringLiteral("Accent"), QPoint(300, 300)));
    QCOMPARE(a->Style()->InheritName(), QString());
    QVERIFY(drop(QStringLiteral("Accent"), QPoint(60, 60)));
    QCOMPARE(a->Style()->InheritName(), QStringLiteral("Accent"));
    QCOMPARE(a->Style()->Fill()->Color(), 0xFFFF8000u);
    // Only the drop on A counts, so the undo list holds exactly one step.
    QCOMPARE(c.undo().size(), 1);
}

void TestDiagramControl::namedStyleDroppedOnGroupedShape_data()
{
    QTest::addColumn<bool>("onHandle");
    QTest::newRow("member under the pointer") << false;
    QTest::newRow("handle of the selected group: every member") << true;
}

void TestDiagramControl::namedStyleDroppedOnGroupedShape()
{
    QFETCH(bool, onHandle);
    Control c;
    // A and B are children of the group, not of the layer.
    TWorkflowGroup *group = addGroup(c.layer());
    auto *a = addRect(group, 50, 50, 80, 40);
    auto *b = addRect(group, 200, 50, 80, 40);
    c.engine.Core().Styles()->AddStyle(QStringLiteral("Accent"))->Fill()->SetColor(0xFFFF8000);
    QPoint at(60, 60);
    // With the group selected, its bottom-right handle is the drop target. Otherwise the drop
    // lands at (60, 60), on member A.
    if (onHandle) {
        c.selection()->Add(group);
        at = handlePoint(group, hkBottomRight);
    }
    QMimeData data;
    data.setData(QStringLiteral("application/x-tarnwell-wml-style"), QByteArrayLiteral("Accent"));
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(c.engine.viewport(), &enter);
    QDropEvent event(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(c.engine.viewport(), &event);

    // The painted shape takes the style, not the group that paints nothing.
    QCOMPARE(a->Style()->InheritName(), QStringLiteral("Accent"));
    QCOMPARE(a->Style()->Fill()->Color(), 0xFFFF8000u);
    QCOMPARE(b->Style()->InheritName(), onHandle ? QStringLiteral("Accent") : QString());
    QCOMPARE(group->Style()->InheritName(), QString());
    QCOMPARE(c.undo().size(), 1);
    // One drop is one "Apply Style" step, even when two members change.
    QCOMPARE(c.engine.Core().UndoRedo()->UndoName(), QStringLiteral("Apply Style"));
}

void TestDiagramControl::styleActionsOpenThePartEditors()
{
    // "Fill...", "Line...", ... ask the dialog provider for the part, and only
    // with a selection; the context menu offers them.
    struct Provider : TWorkflowDialogProvider
    {
        // Records the part of each EditObjectStyle call in order, and returns true as if the user
        // accepted the dialog.
        QList<int> parts;
        bool ShowDialog(TWorkflowEngineCore &, int, QWidget *) override { return false; }
        bool EditObjectStyle(TWorkflowEngineCore &, TWStylePart part, QWidget *) override
        {
            parts.append(part);
            return true;
        }
    } provider;
    Control c;
    // The engine sends its style-part requests to this local provider.
    c.engine.SetDialogProvider(&provider);
    TWorkflowActions actions(&c.engine);
    const QList<TWorkflowActions::Id> ids{TWorkflowActions::FillStyle, TWorkflowActions::LineStyle,
                                          TWorkflowActions::ShadowStyle, TWorkflowActions::TextStyle,
                                          TWorkflowActions::ParagraphStyle};
    // Action states are updated before the check, so the disabled state reflects the empty
    // selection.
    actions.updateActions();
    for (TWorkflowActions::Id id : ids)
        QVERIFY(!actions.action(id)->isEnabled());
    // A right click on a shape outside the selection selects it for the menu.
    TWorkflowRectangle *shape = addRect(c.layer(), 10, 10, 50, 30);
    const QPoint inside = shape->GetBounds(true).toQRect().center();
    // A mouse-type context menu event at the centre of the new shape's view bounds.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, inside, c.engine.viewport()->mapToGlobal(inside));
    QApplication::sendEvent(c.engine.viewport(), &menuEvent);
    // Any menu the event opened is closed again, so the test can go on.
    for (QMenu *open : c.engine.findChildren<QMenu *>())
        open->close();
    QCOMPARE(c.selection()->Primary(), shape);
    // With a shape selected, every style action is enabled.
    for (TWorkflowActions::Id id : ids)
        QVERIFY(actions.action(id)->isEnabled());
    for (TWorkflowActions::Id id : ids)
        actions.action(id)->trigger();
    // The five actions must request Fill, Line, Shadow, Font and Paragraph in that order. The text
    // action maps to spFont.
    QCOMPARE(provider.parts, QList<int>({spFill, spLine, spShadow, spFont, spParagraph}));
    // The menu is created with no parent and owned by the unique_ptr. The checked texts include
    // their mnemonic ampersands.
    std::unique_ptr<QMenu> menu(actions.createContextMenu(nullptr));
    QStringList texts;
    for (QAction *a : menu->actions())
        texts.append(a->text());
    for (const QString &text : {"&Fill...", "&Line...", "S&hadow...", "Te&xt...", "&Paragraph..."})
        QVERIFY2(texts.contains(text), qPrintable(texts.join(", ")));
}

void TestDiagramControl::rendererGridAndHiddenLayer()
{
    // A bare core with no widget, rendered to an image at zoom 1.0 through TWorkflowRenderer.
    TWorkflowEngineCore core;
    TWorkflow &workflow = *core.RootWorkflow();
    TWorkflowPaintOptions options;
    // The page is not painted, so the pixels the test reads show only the grid or the shapes on a
    // white background.
    options.PaintPage = false;
    auto gridDot = [&](int spacing) {
        core.Options()->Grid.SetSpaceX(spacing);
        core.Options()->Grid.SetSpaceY(spacing);
        const QImage image = TWorkflowRenderer::RenderImage(core, workflow, Workflow::Rect{0, 0, 40, 40}, 1.0, options);
        // Reads the pixel at (spacing, spacing), where a grid dot would fall. Any colour other
        // than white counts as a dot.
        return image.pixelColor(spacing, spacing) != QColor(Qt::white);
    };
    // At spacing 4 no dot is drawn, while at spacing 5 one is.
    QVERIFY(!gridDot(4));
    QVERIFY(gridDot(5));

    core.Options()->Grid.Visible = false;
    auto *shape = addRect(workflow.Layers()->Item(0), 10, 10, 20, 20);
    shape->Style()->Fill()->SetColor(0xFF0000FF);
    QImage image = TWorkflowRenderer::RenderImage(core, workflow, Workflow::Rect{0, 0, 40, 40}, 1.0, options);
    // The blue shape covers 10 to 30 on both axes, so (20, 20) is blue. Hiding the layer turns
    // that pixel white.
    QCOMPARE(image.pixelColor(20, 20), QColor(Qt::blue));
    workflow.Layers()->Item(0)->SetVisible(false);
    image = TWorkflowRenderer::RenderImage(core, workflow, Workflow::Rect{0, 0, 40, 40}, 1.0, options);
    QCOMPARE(image.pixelColor(20, 20), QColor(Qt::white));
    // The view the engine had is back.
    QCOMPARE(core.HPos(), 0);
    QCOMPARE(core.Zoom(), 1.0);
}

// Creates the application object that the widget tests need and runs every test slot.
QTEST_MAIN(TestDiagramControl)
#include "tst_diagramcontrol.moc"
