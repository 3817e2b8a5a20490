/*
 * Runs Qt tests on TLines, the line store, and on TUndo, the edit history, with no GUI. Small
 * local classes implement the owner, undo-target and line-source interfaces and only record what
 * they are told: RecordingOwner counts each TLines callback, StringTarget replays undo steps into
 * a QString, and CountingSource counts requests for line text. Each test builds fresh objects.
 * offsetsConsistent checks the one rule most edits must keep: a line's offset is the sum of the
 * earlier lengths plus two per line break.
 */
#include "AppError.h"
#include "TLines.h"
#include "TLinesOwner.h"
#include "TUndo.h"
#include "TUndoTarget.h"

#include <QSignalSpy>
#include <QTest>

namespace {
// Checks that every offset follows from the lengths (line breaks count 2).
bool offsetsConsistent(const TLines &lines)
{
    // Walks the lines in order. Lines "abc" and "" must have offsets 0 and 5.
    int expected = 0;
    for (int i = 0; i < lines.Count(); ++i) {
        const TLineObj &obj = lines.GetLineObj(i);
        // Also fails when the stored Len no longer matches the line's real text size.
        if (obj.Offset != expected || obj.Len != lines[i].size())
            return false;
        expected += obj.Len + 2;
    }
    return true;
}

// Turns each TLines callback into a counter so tests can assert how many notifications arrived.
// Its cyan colour is what new lines are expected to take.
class RecordingOwner : public TLinesOwner
{
public:
    QColor LinesDefaultColor() const override { return color; }
    // Keeps the maximum, so reporting a shorter line later does not lower it.
    void LinesLengthSeen(int length) override { longest = std::max(longest, length); }
    void LinesCleared() override { ++cleared; }
    void LinesAssigned() override { ++assigned; }
    void LinesChanged(bool) override { ++changed; }
    void LinesRepaint() override { ++repaints; }
    bool LinesOwnerDestroying() const override { return false; }

    QColor color = Qt::cyan;
    int longest = 0;
    int cleared = 0;
    int assigned = 0;
    int changed = 0;
    int repaints = 0;
};

// Replays into a plain string so the undo store can be checked on its own.
class StringTarget : public TUndoTarget
{
public:
    void UndoMoveCaret(QPoint point) override { caret = point.x(); }
    void UndoSelect(int, int caretOffset) override { caret = caretOffset; }
    void UndoInsertChar(int key) override
    {
        // Key 7 removes the character at the caret and leaves the caret in place. Any other key is
        // inserted and the caret advances, so replaying typed items rebuilds the text.
        if (key == 7)
            text.remove(caret, 1);
        else
            text.insert(caret++, QChar(key));
    }
    void UndoInsertText(const QString &t) override
    {
        text.insert(caret, t);
        caret += int(t.size());
    }
    // Leaves the text untouched, because these tests replay only typing.
    void UndoDeleteSelection() override {}
    void UndoReplayed() override { ++replays; }

    QString text;
    int caret = 0;
    int replays = 0;
};
} // namespace

class TestLines : public QObject
{
    Q_OBJECT
private slots:
    void editsKeepOffsets();
    void newLinesTakeOwnerColourAndAreModified();
    void pointAndOffsetMapping_data();
    void pointAndOffsetMapping();
    void refusedAndOutOfRange();
    void modifiedFlagSetsEveryLine();
    void assignCopiesColourAndTagAndClearsModified();
    void linesFromASourceAreMadeOnDemand();
    void updateBracketNotifiesOnce();
    void undoCapacityDropsOldest();
    void undoDiscardsRedoTail();
};

void TestLines::editsKeepOffsets()
{
    TLines lines;
    lines.Add("alpha");
    lines.Add("be");
    lines.Add("");
    lines.Insert(0, "zero");
    lines.Insert(2, "mid");
    QCOMPARE(lines.ToStringList(), QStringList({"zero", "alpha", "mid", "be", ""}));
    QVERIFY(offsetsConsistent(lines));
    QCOMPARE(lines.GetLineObj(3).Offset, 4 + 2 + 5 + 2 + 3 + 2);

    lines.Put(1, "a");
    QVERIFY(offsetsConsistent(lines));
    lines.Delete(0);
    QVERIFY(offsetsConsistent(lines));
    lines.InsertLines(1, {"x", "yy", "zzz"});
    QCOMPARE(lines.ToStringList(), QStringList({"a", "x", "yy", "zzz", "mid", "be", ""}));
    QVERIFY(offsetsConsistent(lines));
    lines.DeleteLines(2, 3);
    QCOMPARE(lines.ToStringList(), QStringList({"a", "x", "be", ""}));
    QVERIFY(offsetsConsistent(lines));
    // A break follows every line but the last. The trailing empty line adds nothing, so the text
    // has length 10, which is the offset of that empty line.
    QCOMPARE(lines.Text(), QString("a\r\nx\r\nbe\r\n"));
    QCOMPARE(lines.EndOffset(), lines.Text().size());
}

void TestLines::newLinesTakeOwnerColourAndAreModified()
{
    RecordingOwner owner;
    TLines lines(&owner);
    lines.Add("abcdef");
    const TLineObj &obj = lines.GetLineObj(0);
    QCOMPARE(obj.Color, QColor(Qt::cyan));
    QVERIFY(obj.Modified);
    QCOMPARE(obj.Tag, 0);
    QVERIFY(lines.Modified());
    // The 6 comes from "abcdef" through LinesLengthSeen. The 80-character Put below raises it.
    QCOMPARE(owner.longest, 6);
    lines.Put(0, QString(80, 'x'));
    QCOMPARE(owner.longest, 80);
}

void TestLines::pointAndOffsetMapping_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<QPoint>("point");
    // Lines "abc", "", "de": offsets 0, 5, 7.
    QTest::newRow("start") << 0 << QPoint(0, 0);
    QTest::newRow("end of first") << 3 << QPoint(3, 0);
    QTest::newRow("inside line break") << 4 << QPoint(3, 0);
    QTest::newRow("empty line") << 5 << QPoint(0, 1);
    QTest::newRow("last line") << 8 << QPoint(1, 2);
    // Offsets past the end clamp to the end of the last line. Negative offsets clamp to the
    // origin.
    QTest::newRow("past the end") << 100 << QPoint(2, 2);
    QTest::newRow("negative") << -5 << QPoint(0, 0);
}

void TestLines::pointAndOffsetMapping()
{
    QFETCH(int, offset);
    QFETCH(QPoint, point);
    TLines lines;
    // An empty list maps every offset to the origin, and the origin back to 0.
    QCOMPARE(lines.PointOf(offset), QPoint(0, 0));
    QCOMPARE(lines.OffsetOf(point), 0);
    lines.Assign(QStringList{"abc", "", "de"});
    QCOMPARE(lines.PointOf(offset), point);
    // Round trip: the clamped point converted to an offset and back must give the same point.
    QCOMPARE(lines.PointOf(lines.OffsetOf(point)), point);
}

void TestLines::refusedAndOutOfRange()
{
    TLines lines;
    lines.Add("one");
    // Returns the AppError message, or an empty string when the call throws nothing. Other
    // exception types propagate and fail the test.
    auto message = [](auto &&call) {
        try {
            call();
        } catch (const AppError &e) {
            return e.message();
        }
        return QString();
    };
    QCOMPARE(message([&] { lines.AddObject("x", nullptr); }), QString("TLines.AddObject - invalid method"));
    QCOMPARE(message([&] { lines.InsertObject(0, "x", nullptr); }), QString("TLines.InsertObject - invalid method"));
    QCOMPARE(message([&] { lines.GetLineObj(1); }), QString("TLines.GetLineObj() - index out of bounds."));
    QCOMPARE(message([&] { lines.GetLineObj(-1); }), QString("TLines.GetLineObj() - index out of bounds."));
    // Out-of-range Put and Delete only need to throw some AppError. Their wording is not checked.
    QVERIFY(!message([&] { lines.Put(3, "x"); }).isEmpty());
    QVERIFY(!message([&] { lines.Delete(1); }).isEmpty());
    // The refused calls must leave the single line in place.
    QCOMPARE(lines.Count(), 1);
}

void TestLines::modifiedFlagSetsEveryLine()
{
    TLines lines;
    lines.Assign(QStringList{"a", "b"});
    // Assign from a string list loads the lines as unmodified.
    QVERIFY(!lines.Modified());
    QVERIFY(!lines.GetLineObj(0).Modified);
    lines.Put(1, "c");
    QVERIFY(lines.Modified());
    QVERIFY(!lines.GetLineObj(0).Modified);
    QVERIFY(lines.GetLineObj(1).Modified);
    // The list-wide flag is pushed into every line's flag, in both directions.
    lines.SetModified(false);
    QVERIFY(!lines.GetLineObj(1).Modified);
    lines.SetModified(true);
    QVERIFY(lines.GetLineObj(0).Modified && lines.GetLineObj(1).Modified);
}

void TestLines::assignCopiesColourAndTagAndClearsModified()
{
    RecordingOwner owner;
    TLines source;
    source.Add("one");
    source.Add("two");
    source.SetLineColor(1, Qt::red);
    source.SetLineTag(1, 42);
    source.SetHighlights(1, {{1, 1}});
    TLines target(&owner);
    target.Add("old");
    target.Assign(source);
    // The "old" line is replaced, and the owner hears of it as one assignment.
    QCOMPARE(owner.assigned, 1);
    QCOMPARE(target.ToStringList(), QStringList({"one", "two"}));
    QCOMPARE(target.GetLineObj(1).Color, QColor(Qt::red));
    QCOMPARE(target.GetLineObj(1).Tag, 42);
    // White, not the target owner's cyan, shows that colours are copied from the source lines
    // rather than taken again from the new owner.
    QCOMPARE(target.GetLineObj(0).Color, QColor(Qt::white)); // the source's own default
    QVERIFY(!target.Modified());
    QVERIFY(!target.GetLineObj(0).Modified);
}

// A source that counts how often it is asked for a line's text.
class CountingSource : public TLineSource
{
public:
    // asked is mutable so that the const SourceText can count calls.
    explicit CountingSource(QStringList lines) : m_lines(std::move(lines)) {}
    QString SourceText(qint32 line) const override
    {
        ++asked;
        return m_lines.at(line);
    }
    qint32 SourceLength(qint32 line) const override { return qint32(m_lines.at(line).size()); }
    mutable int asked = 0;

private:
    QStringList m_lines;
};

void TestLines::linesFromASourceAreMadeOnDemand()
{
    RecordingOwner owner;
    auto source = std::make_shared<CountingSource>(QStringList{"alpha", "", "gamma \u00FC"});
    TLines lines(&owner);
    lines.Add("old");
    lines.AssignSource(source, 3);
    QCOMPARE(owner.assigned, 1);
    QCOMPARE(lines.Count(), 3);
    QVERIFY(!lines.Modified());
    QCOMPARE(source->asked, 0); // lengths and offsets need no text
    // 7 is the length of "gamma ü", taken from SourceLength without fetching any text.
    QCOMPARE(owner.longest, 7);

    // Asked once, then kept; LineText reads without keeping.
    QCOMPARE(lines.Get(0), QStringLiteral("alpha"));
    QCOMPARE(lines.Get(0), QStringLiteral("alpha"));
    // Get fetches the text once and keeps it, so the second Get does not ask again.
    QCOMPARE(source->asked, 1);
    QCOMPARE(lines.LineText(2), QStringLiteral("gamma \u00FC"));
    QCOMPARE(lines.LineText(2), QStringLiteral("gamma \u00FC"));
    // LineText asks every time: one earlier request plus two now makes 3.
    QCOMPARE(source->asked, 3);
    QVERIFY(offsetsConsistent(lines));

    // An edited line keeps its source line but is no longer unchanged; an inserted
    // line has none.
    lines.Put(2, QStringLiteral("edited"));
    lines.Insert(1, QStringLiteral("new"));
    QCOMPARE(lines.ToStringList(), QStringList({"alpha", "new", "", "edited"}));
    QCOMPARE(lines.SourceLine(0), 0);
    QVERIFY(lines.SourceUnchanged(0));
    QCOMPARE(lines.SourceLine(1), -1);
    QVERIFY(!lines.SourceUnchanged(1));
    QVERIFY(lines.SourceUnchanged(2));
    QCOMPARE(lines.SourceLine(3), 2);
    QVERIFY(!lines.SourceUnchanged(3));
    QVERIFY(offsetsConsistent(lines));

    // Rows: filler rows (no source line) are empty; colours and tags as given.
    lines.AssignRows(source, 4, [](qint32 r) {
        // Row 1 is a red filler row with tag 0. Every other row r shows source line r % 3 with tag
        // r + 1, so row 3 shows "alpha" with tag 4.
        return TSourceRow{r == 1 ? -1 : qint32(r % 3), r == 1 ? QColor(Qt::red) : QColor(Qt::white), r == 1 ? 0 : r + 1};
    });
    QCOMPARE(lines.ToStringList(), QStringList({"alpha", "", "gamma \u00FC", "alpha"}));
    QCOMPARE(lines.GetLineObj(1).Color, QColor(Qt::red));
    QCOMPARE(lines.GetLineObj(3).Tag, 4);
    QCOMPARE(lines.SourceLine(1), -1);
    QVERIFY(!lines.Modified());
    QVERIFY(!lines.GetLineObj(0).Modified);
    QVERIFY(offsetsConsistent(lines));
}

void TestLines::updateBracketNotifiesOnce()
{
    RecordingOwner owner;
    TLines lines(&owner);
    // The spy counts OnChange emissions alongside the owner's own counter.
    QSignalSpy changes(&lines, &TLines::OnChange);
    lines.Add("a");
    QCOMPARE(changes.count(), 1);
    QCOMPARE(owner.changed, 1);
    lines.BeginUpdate();
    for (int i = 0; i < 10; ++i)
        lines.Add("x");
    // Brackets nest. The inner EndUpdate must not emit, only the outermost one does.
    lines.BeginUpdate();
    lines.Delete(0);
    lines.EndUpdate();
    QCOMPARE(changes.count(), 1);
    lines.EndUpdate();
    QCOMPARE(changes.count(), 2);
    QCOMPARE(owner.changed, 2);
    // A bracket with no change in it stays quiet.
    lines.BeginUpdate();
    lines.EndUpdate();
    QCOMPARE(changes.count(), 2);
    // Clear outside a bracket both tells the owner and emits a change.
    lines.Clear();
    QCOMPARE(owner.cleared, 1);
    QCOMPARE(changes.count(), 3);
}

void TestLines::undoCapacityDropsOldest()
{
    StringTarget target;
    TUndo undo(&target);
    // One item more than the 100 the history keeps, so the first item is dropped.
    for (int i = 0; i < 101; ++i) {
        // Typing into the target before recording keeps each item in step with the text.
        target.UndoInsertChar('a' + i % 26);
        TUndoItem item;
        item.Kind = ukTyped;
        item.PointBefore = QPoint(i, 0);
        item.OffsetBefore = i;
        item.AddedText = QString(QChar('a' + i % 26));
        undo.Add(item);
    }
    QCOMPARE(undo.Count(), 100);
    QCOMPARE(undo.Position(), 100);
    int steps = 0;
    while (undo.Undo())
        ++steps;
    QCOMPARE(steps, 100);
    // The first 'a' stays, because its history item was dropped.
    QCOMPARE(target.text, QString("a"));
    QVERIFY(!undo.CanUndo());
    QVERIFY(undo.CanRedo());
    QVERIFY(undo.Redo());
    // Redo reapplies the oldest kept item, which typed 'b'.
    QCOMPARE(target.text, QString("ab"));
}

void TestLines::undoDiscardsRedoTail()
{
    StringTarget target;
    TUndo undo(&target);
    auto typed = [&](QChar c) {
        TUndoItem item;
        item.Kind = ukTyped;
        item.PointBefore = QPoint(target.caret, 0);
        item.OffsetBefore = target.caret;
        item.AddedText = QString(c);
        target.UndoInsertChar(c.unicode());
        undo.Add(item);
    };
    typed('x');
    typed('y');
    QVERIFY(undo.Undo());
    QCOMPARE(target.text, QString("x"));
    // Typing after an undo discards the redo tail: 'y' is gone and the count stays at 2.
    typed('z');
    QCOMPARE(undo.Count(), 2);
    QVERIFY(!undo.CanRedo());
    // With capacity 0, the next Add leaves no history at all, so Undo has nothing to do.
    undo.SetCapacity(0);
    typed('w');
    QCOMPARE(undo.Count(), 0);
    QVERIFY(!undo.Undo());
}

QTEST_GUILESS_MAIN(TestLines)
#include "tst_lines.moc"
