/*
 * Tests the undo history of the diagram engine. RecordStep takes a snapshot of the document, along
 * with the selection's Ids and its primary, at the moment it is called; Undo and Redo then swap
 * that snapshot with the current document. Each case builds a fresh TWorkflowEngineCore, sometimes
 * with a RecordingEngineHost that counts finished steps and repaints, and edits it through
 * fixtures such as addRect. Results are checked by comparing WmlDocument::SaveDocument bytes, so
 * any difference in the saved form fails, styles and layers included. The style command rows check
 * that each TWorkflowStyleCommands edit records exactly one named step that undoes and redoes
 * whole.
 */
#include "AppError.h"
#include "DiagramFixtures.h"
#include "RecordingEngineHost.h"
#include "TSelection.h"
#include "TUndoRedoClass.h"
#include "TWorkflowOptions.h"
#include "TWorkflowStyleCommands.h"
#include "TWorkflowStyleManager.h"
#include "WmlDocument.h"
#include "WmlValues.h"

#include <QtTest>

using namespace DiagramFixtures;

// Each private slot is one QtTest case; a slot with a _data twin runs once for each row that twin
// adds.
class tst_DiagramUndo : public QObject
{
    Q_OBJECT

private slots:
    void stepNames();
    void recordStepSnapshot();
    void limitDropsOldest_data();
    void limitDropsOldest();
    void undoThenRedoRestores();
    void newStepClearsRedo();
    void severalStepsBackAndForth();
    void switchingWorkflowClearsHistory();
    void styleEditsAreSteps_data();
    void styleEditsAreSteps();
};

void tst_DiagramUndo::stepNames()
{
    // The name table has one entry per step kind, so adding a kind without a name changes this
    // count.
    QCOMPARE(TUndoRedoClass::StepNames().size(), 37);
    QCOMPARE(TUndoRedoClass::StepName(TUndoRedoClass::ukAddShape), QStringLiteral("Add Shape"));
    QCOMPARE(TUndoRedoClass::StepName(TUndoRedoClass::ukPageProperties), QStringLiteral("Page Properties"));
    // A kind outside the table gets the fallback name "Unknown".
    QCOMPARE(TUndoRedoClass::StepName(99), QStringLiteral("Unknown"));
}

void tst_DiagramUndo::recordStepSnapshot()
{
    // The host counts FinishStep calls in stepsFinished, so the test can see that the step reached
    // the host.
    RecordingEngineHost host;
    TWorkflowEngineCore engine(&host);
    TWorkflowLayer *layer = firstLayer(engine);
    auto *a = addRect(layer, 0, 0, 10, 10);
    auto *b = addRect(layer, 20, 0, 10, 10);
    // b is added before a, and SelectionIds must keep this order.
    engine.Selection()->Add(b);
    engine.Selection()->Add(a);
    TUndoRedoClass *undo = engine.UndoRedo();

    // The snapshot is taken here, before the third shape exists, so it must hold a's Id but not
    // the Id of the shape added next.
    undo->RecordStep(TUndoRedoClass::ukAddShape);
    auto *added = addRect(layer, 40, 0, 10, 10);
    undo->FinishStep();
    // One FinishStep call reaches the host exactly once.
    QCOMPARE(host.stepsFinished, 1);

    // last() is the newest step, the one just recorded.
    const TUndoRedoItem &item = undo->UndoList().last();
    QCOMPARE(item.Kind, int(TUndoRedoClass::ukAddShape));
    QCOMPARE(undo->UndoName(), QStringLiteral("Add Shape"));
    QVERIFY(item.Snapshot.contains(Wml::FormatGuid(a->Id()).toUtf8()));
    QVERIFY(!item.Snapshot.contains(Wml::FormatGuid(added->Id()).toUtf8()));
    // With no SetPrimary call, the test expects b, the first shape added, as the primary.
    QCOMPARE(item.SelectionIds, (QList<QUuid>{b->Id(), a->Id()}));
    QCOMPARE(item.PrimaryId, b->Id());
}

// Each row gives the UndoSteps option and the kinds expected to survive four recorded steps,
// oldest first.
void tst_DiagramUndo::limitDropsOldest_data()
{
    QTest::addColumn<int>("undoSteps");
    QTest::addColumn<QList<int>>("kept");
    // Steps recorded with kinds 1, 2, 3, 4; the list keeps UndoSteps + 1 of the newest.
    QTest::newRow("2") << 2 << QList<int>{2, 3, 4};
    // With 0 the list keeps 0 + 1 = 1 item, the newest kind 4; a negative limit gives the same
    // single item.
    QTest::newRow("0") << 0 << QList<int>{4};
    QTest::newRow("negative") << -3 << QList<int>{4};
    // A limit above the number of steps drops nothing, so all four kinds stay.
    QTest::newRow("10") << 10 << QList<int>{1, 2, 3, 4};
}

void tst_DiagramUndo::limitDropsOldest()
{
    QFETCH(int, undoSteps);
    QFETCH(QList<int>, kept);
    TWorkflowEngineCore engine;
    engine.Options()->UndoSteps = undoSteps;
    // No FinishStep is called: RecordStep alone appends an item, and the limit is applied as items
    // are added.
    for (int kind = 1; kind <= 4; ++kind)
        engine.UndoRedo()->RecordStep(kind);
    QList<int> kinds;
    for (const TUndoRedoItem &item : engine.UndoRedo()->UndoList())
        kinds.append(item.Kind);
    QCOMPARE(kinds, kept);
}

void tst_DiagramUndo::undoThenRedoRestores()
{
    RecordingEngineHost host;
    TWorkflowEngineCore engine(&host);
    TWorkflowLayer *layer = firstLayer(engine);
    // a and b get texts, so the saved form also differs by content and not only by Id.
    auto *a = addRect(layer, 0, 0, 10, 10, QStringLiteral("a"));
    auto *b = addRect(layer, 20, 0, 10, 10, QStringLiteral("b"));
    engine.Selection()->Add(a);
    engine.Selection()->Add(b);
    // b is made primary although a was added first, so restoring the primary by Id is checked
    // apart from selection order.
    engine.Selection()->SetPrimary(b);
    const QUuid aId = a->Id();
    const QUuid bId = b->Id();
    TUndoRedoClass *undo = engine.UndoRedo();
    // before is the exact byte form that Undo must reproduce.
    const QByteArray before = WmlDocument::SaveDocument(*engine.RootWorkflow());

    undo->RecordStep(TUndoRedoClass::ukMoving);
    // Three edits of different kinds (a move, a style colour and a new layer) go into one step, so
    // a single Undo must reverse all of them.
    engine.Selection()->MoveSelection(5, 7);
    b->Style()->Fill()->SetColor(0xFF00FF00);
    engine.RootWorkflow()->Layers()->AddLayer()->SetName(QStringLiteral("extra"));
    undo->FinishStep();
    // The selection is cleared after the step, so the state Undo keeps for Redo has no selection;
    // this is why Redo below restores a count of 0.
    engine.Selection()->Clear();
    const QByteArray after = WmlDocument::SaveDocument(*engine.RootWorkflow());
    QVERIFY(after != before);

    QVERIFY(undo->CanUndo());
    // Undo keeps the current document as the redo item, then loads the step's snapshot.
    QVERIFY(undo->Undo());
    QCOMPARE(WmlDocument::SaveDocument(*engine.RootWorkflow()), before);
    // Only one step was recorded, so after one Undo nothing is left to undo and the step's name
    // moves to the redo side.
    QVERIFY(!undo->CanUndo());
    QCOMPARE(undo->RedoName(), QStringLiteral("Moving"));
    // The selection is found again by Id, with the same primary.
    TSelection *selection = engine.Selection();
    QCOMPARE(selection->Count(), 2);
    QCOMPARE(selection->Items().at(0)->Id(), aId);
    QCOMPARE(selection->Primary()->Id(), bId);
    // The restored primary gets select state 2; the state of the other restored item is not
    // checked.
    QCOMPARE(selection->Primary()->SelectState(), 2);
    // Undo must ask the host to repaint at least once.
    QVERIFY(host.repaints > 0);

    QVERIFY(undo->Redo());
    // Redo gives back exactly the bytes saved after the step, empty selection included.
    QCOMPARE(WmlDocument::SaveDocument(*engine.RootWorkflow()), after);
    QCOMPARE(selection->Count(), 0);
    QVERIFY(!undo->CanRedo());
    QCOMPARE(undo->UndoName(), QStringLiteral("Moving"));

    QVERIFY(undo->Undo());
    QCOMPARE(WmlDocument::SaveDocument(*engine.RootWorkflow()), before);
    // With nothing left to undo, Undo returns false.
    QVERIFY(!undo->Undo());
}

void tst_DiagramUndo::severalStepsBackAndForth()
{
    TWorkflowEngineCore engine;
    TWorkflowLayer *layer = firstLayer(engine);
    // Five named shapes give the document several separate parts for the step differences to fall
    // in.
    for (int i = 0; i < 5; ++i)
        addRect(layer, i * 20, 0, 10, 10, QStringLiteral("shape %1").arg(i));
    TUndoRedoClass *undo = engine.UndoRedo();
    QList<QByteArray> states;
    // Each pass saves the state, then records a step before editing, so states[i] is what undoing
    // step i must give back; no FinishStep is called.
    for (int step = 0; step < 4; ++step) {
        states.append(WmlDocument::SaveDocument(*engine.RootWorkflow()));
        undo->RecordStep(TUndoRedoClass::ukMoving);
        // Edits at both ends and in the middle of the document.
        layer->Objects().at(size_t(step))->OffsetBy(1, 1);
        static_cast<TWorkflowRectangle *>(layer->Objects().back().get())->SetText(QString(step + 1, QLatin1Char('x')));
        // In step 2 a new shape is appended, so in step 3 back() is that new shape rather than
        // shape 4.
        if (step == 2)
            addRect(layer, 0, 100, 5, 5);
    }
    const QByteArray last = WmlDocument::SaveDocument(*engine.RootWorkflow());
    // Older steps keep only their differences; the newest is whole.
    QVERIFY(undo->UndoList().first().SharedPrefix > 0);
    QVERIFY(undo->UndoList().first().Snapshot.size() < states.first().size());
    QCOMPARE(undo->UndoList().last().SharedPrefix, qsizetype(-1));
    // Four Undo calls walk back through states 3, 2, 1 and 0, each one rebuilt from the stored
    // differences.
    for (int step = 3; step >= 0; --step) {
        QVERIFY(undo->Undo());
        QCOMPARE(WmlDocument::SaveDocument(*engine.RootWorkflow()), states.at(step));
    }
    // Three Redo calls go forward to states 1, 2 and 3; the fourth, below, reaches the document as
    // it was before any undo.
    for (int step = 1; step < 4; ++step) {
        QVERIFY(undo->Redo());
        QCOMPARE(WmlDocument::SaveDocument(*engine.RootWorkflow()), states.at(step));
    }
    QVERIFY(undo->Redo());
    QCOMPARE(WmlDocument::SaveDocument(*engine.RootWorkflow()), last);
    // After that full redo, one Undo lands on state 3 again, which shows the redo item was rebuilt
    // correctly.
    QVERIFY(undo->Undo());
    QCOMPARE(WmlDocument::SaveDocument(*engine.RootWorkflow()), states.at(3));
}

void tst_DiagramUndo::newStepClearsRedo()
{
    TWorkflowEngineCore engine;
    TUndoRedoClass *undo = engine.UndoRedo();
    // The snapshot holds the empty layer, so undoing removes the shape added after it.
    undo->RecordStep(TUndoRedoClass::ukAddShape);
    addRect(firstLayer(engine), 0, 0, 10, 10);
    QVERIFY(undo->Undo());
    QVERIFY(firstLayer(engine)->Objects().empty());
    QVERIFY(undo->CanRedo());
    // Recording any new step drops the redo item that the Undo above left behind.
    undo->RecordStep(TUndoRedoClass::ukPageProperties);
    QVERIFY(!undo->CanRedo());
    // ClearHistory empties the undo side as well.
    undo->ClearHistory();
    QVERIFY(!undo->CanUndo());
}

void tst_DiagramUndo::switchingWorkflowClearsHistory()
{
    TWorkflowEngineCore engine;
    auto *shape = addRect(firstLayer(engine), 0, 0, 10, 10);
    // SetHasSubworkflow(true) gives the shape a sub-workflow with its own first layer.
    shape->SetHasSubworkflow(true);
    engine.Selection()->Add(shape);
    // Both a step and a selection exist here, so the switch below has something to clear in each.
    engine.UndoRedo()->RecordStep(TUndoRedoClass::ukEditText);
    // Changing the current workflow must empty both the history and the selection.
    engine.SetCurrentWorkflow(shape->Subworkflow());
    QVERIFY(!engine.UndoRedo()->CanUndo());
    QCOMPARE(engine.Selection()->Count(), 0);

    // Steps now describe the sub-workflow, and undo restores into it.
    engine.UndoRedo()->RecordStep(TUndoRedoClass::ukAddShape);
    // The new snapshot holds the Id of the sub-workflow's layer, so steps are taken from the
    // current workflow and not from the root.
    QVERIFY(engine.UndoRedo()->UndoList().last().Snapshot.contains(
        Wml::FormatGuid(shape->Subworkflow()->Layers()->Item(0)->Id()).toUtf8()));
    addRect(shape->Subworkflow()->Layers()->Item(0), 1, 1, 5, 5);
    QVERIFY(engine.UndoRedo()->Undo());
    QVERIFY(shape->Subworkflow()->Layers()->Item(0)->Objects().empty());
    // Undo inside the sub-workflow leaves the root layer's single shape in place.
    QCOMPARE(firstLayer(engine)->Objects().size(), size_t(1));
}

void tst_DiagramUndo::styleEditsAreSteps_data()
{
    // Each row names a command that the branches below run and the step name that command must
    // record.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("stepName");
    QTest::newRow("fill of the selection") << "fill" << "Set Fill";
    QTest::newRow("line colour") << "line colour" << "Set Line";
    QTest::newRow("font") << "font" << "Set Font";
    QTest::newRow("paragraph part") << "paragraph" << "Set Paragraph";
    QTest::newRow("named style applied") << "apply" << "Apply Style";
    QTest::newRow("style added") << "add style" << "Add Style";
    QTest::newRow("style deleted") << "delete style" << "Delete Style";
    QTest::newRow("style edited") << "edit style" << "Edit Style";
    QTest::newRow("texture added") << "add texture" << "Add Texture";
    QTest::newRow("texture deleted") << "delete texture" << "Delete Texture";
    QTest::newRow("texture changed") << "change texture" << "Change Texture";
}

void tst_DiagramUndo::styleEditsAreSteps()
{
    QFETCH(QString, command);
    QFETCH(QString, stepName);
    RecordingEngineHost host;
    TWorkflowEngineCore engine(&host);
    TWorkflowStyleManager *styles = engine.Styles();
    // Base has a red fill and a line textured with the first texture, so the style and texture
    // commands have links to follow.
    TWorkflowStyle *base = styles->AddStyle(QStringLiteral("Base"));
    base->Fill()->SetColor(0xFFFF0000);
    styles->AddStyle(QStringLiteral("Accent"))->Fill()->SetColor(0xFF00FF00);
    TTextureItem *texture = styles->AddTexture(QStringLiteral("paper.png"));
    base->Line()->SetKind(fkTexture);
    base->Line()->Texture()->Texture = texture;
    // group holds a, which inherits Base, and b; group and c are selected, so commands reach a and
    // b only through the group.
    TWorkflowGroup *group = addGroup(firstLayer(engine));
    auto *a = addRect(group, 0, 0, 10, 10);
    auto *b = addRect(group, 20, 0, 10, 10);
    a->Style()->SetInheritName(QStringLiteral("Base"));
    auto *c = addRect(firstLayer(engine), 40, 0, 10, 10);
    engine.Selection()->Add(group);
    engine.Selection()->Add(c);
    // before includes the named styles and textures, so undoing manager edits is also compared
    // byte for byte.
    const QByteArray before = WmlDocument::SaveDocument(*engine.RootWorkflow());

    using namespace TWorkflowStyleCommands;
    // values is a style with no owners holding the settings passed to ApplyPart and EditStyle:
    // right alignment and a blue fill.
    TWorkflowStyle values(nullptr, nullptr);
    values.Paragraph()->SetHAlign(wphRight);
    values.Fill()->SetColor(0xFF0000FF);
    bool done = false;
    if (command == QLatin1String("fill")) {
        done = ApplyPart(engine, spFill, *values.Fill());
        // A group paints nothing: its members took the fill; the inheriting member stops inheriting it.
        QCOMPARE(a->Style()->Fill()->Color(), TArgb(0xFF0000FF));
        QVERIFY(!a->Style()->Fill()->Inherit());
        QVERIFY(a->Style()->Line()->Inherit());
        QCOMPARE(b->Style()->Fill()->Color(), TArgb(0xFF0000FF));
        // The group's own colour stays at its white default.
        QCOMPARE(group->Style()->Fill()->OwnColor(), TArgb(0xFFFFFFFF));
    } else if (command == QLatin1String("line colour")) {
        done = ApplyLineColor(engine, 0x80102030);
        QCOMPARE(c->Style()->Line()->Color(), TArgb(0x80102030));
        // a's line came from Base as a texture; setting a colour turns it solid.
        QCOMPARE(a->Style()->Line()->Kind(), fkSolid);
    } else if (command == QLatin1String("font")) {
        done = ApplyFont(engine, QStringLiteral("DejaVu Serif"), 14);
        QCOMPARE(b->Style()->Font()->FontName(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(c->Style()->Font()->Size(), 14);
    } else if (command == QLatin1String("paragraph")) {
        done = ApplyPart(engine, spParagraph, *values.Paragraph());
        QCOMPARE(c->Style()->Paragraph()->HAlign(), wphRight);
    } else if (command == QLatin1String("apply")) {
        done = ApplyNamedStyle(engine, c, QStringLiteral("Accent"));
        QCOMPARE(c->Style()->Fill()->Color(), TArgb(0xFF00FF00));
    } else if (command == QLatin1String("add style")) {
        done = AddStyle(engine, QStringLiteral("Fresh")) != nullptr;
        // Style names clash regardless of case, so "fresh" is refused after "Fresh".
        QVERIFY_THROWS_EXCEPTION(AppError, AddStyle(engine, QStringLiteral("fresh")));
    } else if (command == QLatin1String("delete style")) {
        done = DeleteStyle(engine, QStringLiteral("Base"));
        // Once Base is gone, a keeps the red it had from Base.
        QCOMPARE(a->Style()->Fill()->Color(), TArgb(0xFFFF0000));
    } else if (command == QLatin1String("edit style")) {
        TStyleEdit edit;
        edit.ParentName = QStringLiteral("Accent");
        // The first flag is off, so the fill is taken from values rather than from Accent; a,
        // which inherits Base, ends up blue.
        edit.Inherit = {false, true, true, true, true};
        edit.Values = &values;
        done = EditStyle(engine, QStringLiteral("Base"), edit);
        QCOMPARE(base->ParentStyle(), styles->FindStyle(QStringLiteral("Accent")));
        QCOMPARE(a->Style()->Fill()->Color(), TArgb(0xFF0000FF));
        // A cycle is refused before anything is recorded.
        edit.ParentName = QStringLiteral("Base");
        // Making Accent inherit Base, whose parent is now Accent, would form a loop.
        QVERIFY_THROWS_EXCEPTION(AppError, EditStyle(engine, QStringLiteral("Accent"), edit));
    } else if (command == QLatin1String("add texture")) {
        done = AddTexture(engine, QStringLiteral("stone.png")) != nullptr;
        // The setup added one texture, so one more makes 2.
        QCOMPARE(styles->TextureCount(), 2);
    } else if (command == QLatin1String("delete texture")) {
        done = DeleteTexture(engine, 0);
        // Deleting texture 0, which Base's line used, turns that line's own kind solid.
        QCOMPARE(base->Line()->OwnKind(), fkSolid);
    } else if (command == QLatin1String("change texture")) {
        done = ChangeTextureFile(engine, 0, QStringLiteral("linen.png"));
        QCOMPARE(texture->Filename(), QStringLiteral("linen.png"));
    }
    QVERIFY(done);
    TUndoRedoClass *undo = engine.UndoRedo();
    // Each command makes exactly one step, even when it touches several shapes or is followed by a
    // refused call.
    QCOMPARE(undo->UndoList().size(), 1);
    QCOMPARE(undo->UndoName(), stepName);
    QCOMPARE(host.stepsFinished, 1);
    const QByteArray after = WmlDocument::SaveDocument(*engine.RootWorkflow());
    QVERIFY(after != before);

    // Undo must restore styles and textures as well as shapes.
    QVERIFY(undo->Undo());
    QCOMPARE(WmlDocument::SaveDocument(*engine.RootWorkflow()), before);
    // A style that survives the step is the same object, so links to it hold.
    if (command != QLatin1String("delete style"))
        QCOMPARE(styles->FindStyle(QStringLiteral("Base")), base);
    // Undoing "add style" removes Fresh; in the other rows it never existed.
    QVERIFY(!styles->FindStyle(QStringLiteral("Fresh")));
    // Redo gives back exactly the state after the command.
    QVERIFY(undo->Redo());
    QCOMPARE(WmlDocument::SaveDocument(*engine.RootWorkflow()), after);
}

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(tst_DiagramUndo)
#include "tst_diagramundo.moc"
