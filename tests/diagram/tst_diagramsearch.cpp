// The engine core's find and replace and the editing commands, without widgets.

#include "DiagramFixtures.h"
#include "RecordingEngineHost.h"
#include "AppError.h"
#include "ScriptedUserInteraction.h"
#include "TSelection.h"
#include "TUndoRedoClass.h"
#include "TWorkflowCommands.h"
#include "TWorkflowOptions.h"
#include "WmlDocument.h"

#include <QSet>
#include <QtTest>

using namespace DiagramFixtures;

namespace {

// Returns the text of the selection's primary object when it is a shape, and an empty string when
// nothing is selected or the primary is a group; findOptions' "no match" row compares against that
// empty string.
QString primaryText(TWorkflowEngineCore &core)
{
    auto *shape = dynamic_cast<TWorkflowShape *>(core.Selection()->Primary());
    return shape ? shape->Text() : QString();
}

// Lists the layer's top-level objects in stored order, shapes by their text and every non-shape as
// "group", so z-order and grouping results compare as plain string lists.
QStringList texts(const TWorkflowLayer *layer)
{
    QStringList list;
    for (const auto &object : layer->Objects())
        if (auto *shape = dynamic_cast<TWorkflowShape *>(object.get()))
            list.append(shape->Text());
        else
            list.append(QStringLiteral("group"));
    return list;
}

} // namespace

class TestDiagramSearch : public QObject
{
    Q_OBJECT
private slots:
    void findTextWalksAndWraps();
    void findOptions_data();
    void findOptions();
    void findMetadataKeywords();
    void replaceIsOneStep();
    void replacePromptsAndCancels();
    void zOrderAndGrouping();
    void deleteKeepsProtectedAndEmptiesGroups();
    void copyPasteRenewsIds();
    void copiesRenewIdsAtAnyDepth_data();
    void copiesRenewIdsAtAnyDepth();
};

// Four shapes, three of which contain "step" in some letter case; with no options the match
// ignores case, so "Step C" counts as well.
void TestDiagramSearch::findTextWalksAndWraps()
{
    RecordingEngineHost host;
    TWorkflowEngineCore core(&host);
    ScriptedUserInteraction ui;
    TWorkflowLayer *layer = firstLayer(core);
    addRect(layer, 0, 0, 10, 10, QStringLiteral("step A"));
    addRect(layer, 20, 0, 10, 10, QStringLiteral("other"));
    addRect(layer, 40, 0, 10, 10, QStringLiteral("step B"));
    addRect(layer, 60, 0, 10, 10, QStringLiteral("Step C"));
    QStringList found;
    for (int i = 0; i < 5; ++i)
        found.append(core.FindText(QStringLiteral("step"), 1, 0) ? primaryText(core) : QStringLiteral("-"));
    QCOMPARE(found, QStringList({"step A", "step B", "Step C", "-", "step A"}));
    // Only the failed fourth call shows a message; the restart on the fifth call is silent.
    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.messages.first().text, QStringLiteral("Finished searching - no more search results found."));
    // Each hit replaces the selection rather than adding to it.
    QCOMPARE(core.Selection()->Count(), 1);
}

void TestDiagramSearch::findOptions_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("options");
    QTest::addColumn<QString>("expected");
    // Without options "REVIEW" matches the lowercase text of the first shape; soMatchCase skips
    // "code review" and stops at "Review notes"; soWholeWords skips "review", which only contains
    // "view", and stops at "view only".
    QTest::newRow("any case") << "REVIEW" << 0 << "code review";
    QTest::newRow("match case") << "Review" << int(TWorkflowEngineCore::soMatchCase) << "Review notes";
    QTest::newRow("whole word") << "view" << int(TWorkflowEngineCore::soWholeWords) << "view only";
    QTest::newRow("no match") << "absent" << 0 << "";
}

void TestDiagramSearch::findOptions()
{
    QFETCH(QString, pattern);
    QFETCH(int, options);
    QFETCH(QString, expected);
    TWorkflowEngineCore core;
    ScriptedUserInteraction ui;
    TWorkflowLayer *layer = firstLayer(core);
    addRect(layer, 0, 0, 10, 10, QStringLiteral("code review"));
    addRect(layer, 20, 0, 10, 10, QStringLiteral("Review notes"));
    addRect(layer, 40, 0, 10, 10, QStringLiteral("view only"));
    // FindText returns true exactly when a row names an expected shape; on the "absent" row the
    // selection stays empty.
    QCOMPARE(core.FindText(pattern, 2, options), !expected.isEmpty());
    QCOMPARE(primaryText(core), expected);
}

void TestDiagramSearch::findMetadataKeywords()
{
    TWorkflowEngineCore core;
    ScriptedUserInteraction ui;
    TWorkflowLayer *layer = firstLayer(core);
    // Keywords holds a comma-separated list, while C carries the same word in Title rather than in
    // Keywords.
    addRect(layer, 0, 0, 10, 10, QStringLiteral("A"))->Info().Metadata.Keywords = QStringLiteral("build,test");
    addRect(layer, 20, 0, 10, 10, QStringLiteral("B"))->Info().Metadata.Keywords = QStringLiteral("release");
    addRect(layer, 40, 0, 10, 10, QStringLiteral("C"))->Info().Metadata.Title = QStringLiteral("release");
    // With soWholeWords and a last argument of 1, B's keyword matches first, because the walk
    // starts from the first shape.
    QVERIFY(core.FindMetadata(QStringLiteral("release"), 1, TWorkflowEngineCore::soWholeWords, 1));
    QCOMPARE(primaryText(core), QStringLiteral("B"));
    // From B on, nothing else matches under the same arguments, and C's Title does not count.
    QVERIFY(!core.FindMetadata(QStringLiteral("release"), 1, 0, 1));
    // After the failed call the walk starts over, and "test" is found inside A's "build,test"
    // without the whole-word option.
    QVERIFY(core.FindMetadata(QStringLiteral("test"), 1, 0, 1));
    QCOMPARE(primaryText(core), QStringLiteral("A"));
    // With 7 in place of 1, the same word finds nothing, B's keyword included.
    QVERIFY(!core.FindMetadata(QStringLiteral("release"), 7, 0, 1));
}

void TestDiagramSearch::replaceIsOneStep()
{
    RecordingEngineHost host;
    TWorkflowEngineCore core(&host);
    ScriptedUserInteraction ui;
    TWorkflowLayer *layer = firstLayer(core);
    auto *a = addRect(layer, 0, 0, 10, 10, QStringLiteral("old and OLD"));
    addRect(layer, 20, 0, 10, 10, QStringLiteral("nothing"));
    auto *c = addRect(layer, 40, 0, 10, 10, QStringLiteral("bold old"));
    auto *last = addRect(layer, 60, 0, 10, 10, QStringLiteral("keep"));
    // soReplaceAll with soWholeWords: both words in "old and OLD" change, so case is ignored,
    // while "bold" keeps its letters because its "old" is not a whole word.
    QVERIFY(core.ReplaceText(QStringLiteral("old"), QStringLiteral("new"),
                             TWorkflowEngineCore::soReplaceAll | TWorkflowEngineCore::soWholeWords, 1));
    QCOMPARE(a->Text(), QStringLiteral("new and new"));
    QCOMPARE(c->Text(), QStringLiteral("bold new"));
    QCOMPARE(last->Text(), QStringLiteral("keep"));
    // The whole pass forms one undo step, however many shapes changed.
    QCOMPARE(core.UndoRedo()->UndoList().size(), 1);
    QCOMPARE(core.UndoRedo()->UndoName(), QStringLiteral("Replace Text"));
    // The pass ended on a shape without a match, yet its step was finished.
    QCOMPARE(host.stepsFinished, 1);
    // A single closing message follows the pass, which ran out of matches at "keep".
    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.messages.first().text, QStringLiteral("Finished replacing - no more search results found."));
    QVERIFY(core.UndoRedo()->Undo());
    // The check reads the shape back through the layer, so it holds whether undo restored the same
    // object or put a new one in its place.
    QCOMPARE(static_cast<TWorkflowShape *>(firstLayer(core)->Objects().front().get())->Text(),
             QStringLiteral("old and OLD"));
}

void TestDiagramSearch::replacePromptsAndCancels()
{
    TWorkflowEngineCore core;
    ScriptedUserInteraction ui;
    TWorkflowLayer *layer = firstLayer(core);
    auto *a = addRect(layer, 0, 0, 10, 10, QStringLiteral("x1"));
    auto *b = addRect(layer, 20, 0, 10, 10, QStringLiteral("x2"));
    auto *c = addRect(layer, 40, 0, 10, 10, QStringLiteral("x3"));
    // The answers are consumed one per matching shape in order: No leaves x1, Yes replaces x2, and
    // Cancel ends the pass before x3 is changed.
    ui.confirmations << UserInteraction::No << UserInteraction::Yes << UserInteraction::Cancel;
    QVERIFY(core.ReplaceText(QStringLiteral("x"), QStringLiteral("y"),
                             TWorkflowEngineCore::soPrompt | TWorkflowEngineCore::soReplaceAll, 1));
    QCOMPARE(QStringList({a->Text(), b->Text(), c->Text()}), QStringList({"x1", "y2", "x3"}));
    // Three confirmations were asked, one per shape, and a cancelled pass shows no closing
    // message.
    QCOMPARE(ui.confirmTexts.size(), 3);
    QCOMPARE(ui.confirmTexts.first(), QStringLiteral("Replace the text of this shape?"));
    QVERIFY(ui.messages.isEmpty());
    // The one accepted replacement still forms a single undo step.
    QCOMPARE(core.UndoRedo()->UndoList().size(), 1);
}

void TestDiagramSearch::zOrderAndGrouping()
{
    TWorkflowEngineCore core;
    TWorkflowLayer *layer = firstLayer(core);
    auto *a = addRect(layer, 0, 0, 10, 10, QStringLiteral("A"));
    addRect(layer, 20, 0, 10, 10, QStringLiteral("B"));
    auto *c = addRect(layer, 40, 0, 10, 10, QStringLiteral("C"));
    addRect(layer, 60, 0, 10, 10, QStringLiteral("D"));
    // A and C are selected out of A B C D, and every command below moves both together.
    core.Selection()->Add(a);
    core.Selection()->Add(c);
    // Each selected shape moves up one place: A B C D becomes B A D C.
    QVERIFY(TWorkflowCommands::BringForward(core));
    QCOMPARE(texts(layer), QStringList({"B", "A", "D", "C"}));
    // The selected shapes go to the start in their relative order.
    QVERIFY(TWorkflowCommands::SendToBack(core));
    QCOMPARE(texts(layer), QStringList({"A", "C", "B", "D"}));
    // The selected shapes go to the end in their relative order.
    QVERIFY(TWorkflowCommands::BringToFront(core));
    QCOMPARE(texts(layer), QStringList({"B", "D", "A", "C"}));

    // The two shapes are replaced by one group at their place, and the group becomes the primary
    // selection.
    QVERIFY(TWorkflowCommands::Group(core));
    QCOMPARE(texts(layer), QStringList({"B", "D", "group"}));
    auto *group = dynamic_cast<TWorkflowGroup *>(core.Selection()->Primary());
    QVERIFY(group);
    // The group's box spans its members: A covers x 0 to 10 and C covers 40 to 50, giving position
    // (0,0) and size (50,10).
    QCOMPARE(group->GetPosition(), QPoint(0, 0));
    QCOMPARE(group->GetSize(), QPoint(50, 10));
    // Ungrouping puts the members back in their order and selects both of them.
    QVERIFY(TWorkflowCommands::Ungroup(core));
    QCOMPARE(texts(layer), QStringList({"B", "D", "A", "C"}));
    QCOMPARE(core.Selection()->Count(), 2);
    QCOMPARE(core.UndoRedo()->UndoName(), QStringLiteral("Ungrouping"));
    // One shape cannot be grouped; nothing is recorded.
    core.Selection()->Clear();
    core.Selection()->Add(a);
    const int steps = int(core.UndoRedo()->UndoList().size());
    QVERIFY(!TWorkflowCommands::Group(core));
    QCOMPARE(int(core.UndoRedo()->UndoList().size()), steps);
}

void TestDiagramSearch::deleteKeepsProtectedAndEmptiesGroups()
{
    TWorkflowEngineCore core;
    TWorkflowLayer *layer = firstLayer(core);
    TWorkflowGroup *group = addGroup(layer);
    auto *member = addRect(group, 0, 0, 10, 10);
    auto *kept = addRect(layer, 40, 0, 10, 10, QStringLiteral("kept"));
    kept->Info().ProtectDeletion = true;
    core.Selection()->Add(member);
    core.Selection()->Add(kept);
    // The call returns true because at least one object went, although the protected shape stayed.
    QVERIFY(TWorkflowCommands::DeleteSelection(core));
    // The group lost its only member and went with it.
    QCOMPARE(texts(layer), QStringList({"kept"}));
    // The protected shape remains the only selected object.
    QCOMPARE(core.Selection()->Items(), QList<TWorkflowObject *>({kept}));
    // With only the protected shape selected, nothing can go, and the call returns false.
    QVERIFY(!TWorkflowCommands::DeleteSelection(core));
}

void TestDiagramSearch::copyPasteRenewsIds()
{
    TWorkflowEngineCore core;
    TWorkflowLayer *layer = firstLayer(core);
    auto *a = addRect(layer, 10, 10, 30, 20, QStringLiteral("A"));
    // The shape holds a nested workflow with one inner shape, so the copy must carry a nested
    // structure.
    a->SetHasSubworkflow(true);
    addRect(a->Subworkflow()->Layers()->Item(0), 5, 5, 10, 10, QStringLiteral("inside"));
    core.Selection()->Add(a);
    const QByteArray payload = TWorkflowCommands::CopySelection(core);
    // Paste returns the number of objects added; the 10 is added to both coordinates, so (10,10)
    // becomes (20,20).
    QCOMPARE(TWorkflowCommands::Paste(core, payload, 10), 1);
    QCOMPARE(layer->Objects().size(), size_t(2));
    auto *copy = static_cast<TWorkflowShape *>(layer->Objects().back().get());
    QVERIFY(copy->Id() != a->Id());
    QCOMPARE(copy->GetPosition(), QPoint(20, 20));
    QVERIFY(copy->HasSubworkflow());
    // The copy's nested workflow hangs under the root workflow, not under the original shape.
    QCOMPARE(copy->Subworkflow()->Parent(), core.RootWorkflow());
    QCOMPARE(core.Selection()->Primary(), copy);
    // Undo takes the paste back whole.
    QVERIFY(core.UndoRedo()->Undo());
    QCOMPARE(firstLayer(core)->Objects().size(), size_t(1));
    // A payload that is not a workflow document raises AppError.
    QVERIFY_THROWS_EXCEPTION(AppError, TWorkflowCommands::Paste(core, "<notwml/>", 0));
}

namespace {
// The Ids of an object and of everything inside it: group members, and the
// layers and objects of nested workflows.
void collectIds(const TWorkflowObject *object, QList<QUuid> &ids)
{
    // The order is the object itself, then group members, then for each nested layer its Id
    // followed by its objects, recursing at every level.
    ids.append(object->Id());
    if (const auto *group = dynamic_cast<const TWorkflowGroup *>(object))
        for (const auto &child : group->Children())
            collectIds(child.get(), ids);
    if (const auto *shape = dynamic_cast<const TWorkflowShape *>(object); shape && shape->Subworkflow())
        for (int i = 0; i < shape->Subworkflow()->Layers()->Count(); ++i) {
            const TWorkflowLayer *layer = shape->Subworkflow()->Layers()->Item(i);
            ids.append(layer->Id());
            for (const auto &child : layer->Objects())
                collectIds(child.get(), ids);
        }
}
} // namespace

void TestDiagramSearch::copiesRenewIdsAtAnyDepth_data()
{
    // The same checks run for Duplicate and for CopySelection followed by Paste.
    QTest::addColumn<bool>("paste");
    QTest::newRow("duplicate") << false;
    QTest::newRow("paste") << true;
}

void TestDiagramSearch::copiesRenewIdsAtAnyDepth()
{
    QFETCH(bool, paste);
    TWorkflowEngineCore core;
    TWorkflowLayer *layer = firstLayer(core);
    // A shape holding a workflow with a second layer, a group and a shape that
    // holds a workflow of its own.
    auto *outer = addRect(layer, 10, 10, 30, 20, QStringLiteral("outer"));
    outer->SetHasSubworkflow(true);
    TWorkflow *sub = outer->Subworkflow();
    sub->Layers()->AddLayer();
    TWorkflowGroup *group = addGroup(sub->Layers()->Item(0));
    addRect(group, 0, 0, 5, 5);
    addRect(group, 10, 0, 5, 5);
    auto *inner = addRect(sub->Layers()->Item(1), 20, 20, 10, 10, QStringLiteral("inner"));
    inner->SetHasSubworkflow(true);
    addRect(inner->Subworkflow()->Layers()->Item(0), 1, 1, 4, 4, QStringLiteral("deepest"));
    QList<QUuid> original;
    collectIds(outer, original);
    // Nine Ids: outer, its first layer, the group and its two members, the second layer, inner,
    // inner's layer and "deepest".
    QCOMPARE(original.size(), 9);

    core.Selection()->Add(outer);
    if (paste)
        QCOMPARE(TWorkflowCommands::Paste(core, TWorkflowCommands::CopySelection(core), 10), 1);
    else
        QVERIFY(TWorkflowCommands::Duplicate(core));
    // Either path adds exactly one top-level object at the layer's end.
    QCOMPARE(layer->Objects().size(), size_t(2));
    QList<QUuid> copied;
    collectIds(layer->Objects().back().get(), copied);
    QCOMPARE(copied.size(), original.size());
    // No Id of the copy is the original's, and none repeats.
    for (const QUuid &id : std::as_const(copied))
        QVERIFY2(!original.contains(id), qPrintable(id.toString()));
    // The set being as large as the list shows that no Id occurs twice within the copy.
    QCOMPARE(QSet<QUuid>(copied.begin(), copied.end()).size(), copied.size());
    // The copy's nested active layers are its own.
    auto *copy = static_cast<TWorkflowShape *>(layer->Objects().back().get());
    // The copy's nested workflow has its own active layer, not one left over from the original.
    QCOMPARE(copy->Subworkflow()->ActiveLayer()->Workflow(), copy->Subworkflow());
}

QTEST_MAIN(TestDiagramSearch)
#include "tst_diagramsearch.moc"
