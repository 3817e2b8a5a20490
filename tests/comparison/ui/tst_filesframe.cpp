/*
 * Drives a TFilesFrame with scripted input and checks what a user would see: the paired rows and
 * their colours after a comparison, summaries and reports, saving, block copies, navigation, find
 * and replace, files changing on disk, and the two panes scrolling together. Each test builds a
 * fresh Fixture, which shows the frame with its own TDuoscanCommands and writes the input files
 * into a temporary folder. The usual start is to load side 1, then side 2, then call CompareFiles.
 * Prompts are answered either by assigning the frame's Ask* callbacks or by a
 * ScriptedUserInteraction, whose queued answers are consumed and whose recorded prompt texts are
 * then compared. The helper functions read pane contents back as texts, line tags and row colours.
 */
#include "ScriptedUserInteraction.h"
#include "TCodeEdit.h"
#include "TDuoscanCommands.h"
#include "TFilesFrame.h"
#include "TMergeGutter.h"
#include "TestFiles.h"

#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <random>

#include <memory>

namespace {

// Owns everything one test needs and shows the frame before any test step runs, because several
// checks depend on visible rows and real geometry.
struct Fixture
{
    // Members are destroyed in reverse order, so the frame goes first, then the commands it was
    // given a pointer to, and the temporary folder with the test files goes last.
    QTemporaryDir dir;
    TDuoscanCommands commands;
    std::unique_ptr<TFilesFrame> frame;

    // The default size is large enough for the short texts used in most tests. Tests about
    // scrolling pass a smaller size so that their 300-line files overflow the panes. A window that
    // is never exposed aborts the whole run, because no later check would mean anything.
    explicit Fixture(QSize size = QSize(900, 500))
    {
        frame = std::make_unique<TFilesFrame>(&commands);
        frame->resize(size);
        frame->show();
        if (!QTest::qWaitForWindowExposed(frame.get()))
            qFatal("window not exposed");
        // Called after the window is exposed, so the panes are ready when the first file is
        // loaded.
        frame->ActivateFileView();
    }

    // Returns the full path, which can be passed straight to LoadFile or compared with FileName.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        TestFiles::write(path, bytes);
        return path;
    }

    // Always writes to a.txt and b.txt. A second call in the same test therefore overwrites the
    // files of the first call and loads them again. A failed QVERIFY returns only from this
    // helper; the failure is still recorded for the test.
    void load(const QByteArray &a, const QByteArray &b)
    {
        QVERIFY(frame->LoadFile(write(QStringLiteral("a.txt"), a), true));
        QVERIFY(frame->LoadFile(write(QStringLiteral("b.txt"), b), false));
    }

    // Returns CompareFiles' own result, which is false when the frame refuses to compare or the
    // user cancels. The caller wraps it in QVERIFY.
    bool loadAndCompare(const QByteArray &a, const QByteArray &b)
    {
        load(a, b);
        return frame->CompareFiles();
    }

    TCodeEdit &left() { return *frame->LeftPane(); }
    TCodeEdit &right() { return *frame->RightPane(); }
};

// Row texts of a pane, filler rows included; a filler row reads as a null QString.
QStringList texts(const TCodeEdit &pane)
{
    return pane.Lines().ToStringList();
}

// Each row's Tag. The expectations in these tests read it as the 1-based line number in that
// side's file, with 0 on a filler row. For example, "a b c" against "a b c d e" gives {1, 2, 3, 0,
// 0} on the left.
QList<int> tags(const TCodeEdit &pane)
{
    QList<int> out;
    for (int i = 0; i < pane.Lines().Count(); ++i)
        out.append(pane.Lines().GetLineObj(i).Tag);
    return out;
}

// The colour stored on the row itself. Tests compare it with the pane's default Color or with the
// commands' AddColor and ModColor.
QColor rowColor(const TCodeEdit &pane, int row)
{
    return pane.Lines().GetLineObj(row).Color;
}

// Screenshots go below the build directory that was fixed at compile time. mkpath is harmless when
// the folder already exists.
QString shotDir()
{
    const QString dir = QStringLiteral(TW_BINARY_DIR "/screenshots/");
    QDir().mkpath(dir);
    return dir;
}

// Sends the drag-enter and drop events straight to the target, with no real drag. Unlike
// dropOnRightPaneEndsComparison, it does not check whether either event was accepted; callers
// check the outcome on the frame instead.
void dropFile(QWidget *target, const QString &path)
{
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
}

// Pushes the file's modification time the given number of seconds into the future. A rewrite made
// in the same second as the load could otherwise keep a time the frame does not see as newer.
// qFatal stops the run if the time cannot be set, since the test would then check nothing.
void touchLater(const QString &path, int seconds)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)
        || !file.setFileTime(QDateTime::currentDateTime().addSecs(seconds), QFileDevice::FileModificationTime))
        qFatal("cannot set the time of %s", qPrintable(path));
}

// The environment variable, when it is set, overrides the folder fixed at compile time, so the
// shared pairs can live outside the source tree.
QString textPairs()
{
    return qEnvironmentVariable("TW_SHARED_DIR", QStringLiteral(TW_SHARED_DIR)) + QStringLiteral("/testdata/text-pairs");
}

} // namespace

// Each private slot is one test, run in the order it is declared. A slot ending in _data fills the
// table of rows that QTest feeds, one row at a time, to the slot of the same name without the
// suffix.
class TestFilesFrame : public QObject
{
    Q_OBJECT
private slots:
    void identicalFiles();
    void oneModifiedRowWithCharacterHighlights();
    void characterDifferences_data();
    void characterDifferences();
    void addedBlockAtTheEndAndItsReport();
    void showDiffsOnly();
    void progressAndCancel();
    void savingLeavesFillerRowsOut();
    void savingKeepsEncodingAndLineBreaks_data();
    void savingKeepsEncodingAndLineBreaks();
    void compareAfterEditingAsksFirst();
    void copyBlockIsOneUndoStep();
    void mergeButtonsCopyBlocks_data();
    void mergeButtonsCopyBlocks();
    void copyingFillerRowsRemovesTheLines();
    void nextAndPrevAcrossAdjacentBlocks();
    void panesScrollAndHandOverTogether();
    void dropOnRightPaneEndsComparison();
    void unshowableFilesSaySoInTheCaption();
    void changedFileIsReloadedOnActivation();
    void findWholeWordsBothWays();
    void replaceWithPrompt();
    void replaceAllWithoutPrompt();
    void splitHorizontally();
    void savingWithShowDiffsOnlyWritesTheWholeFile();
    void fillerRowsNeverBecomeLines_data();
    void fillerRowsNeverBecomeLines();
    void emptiedPaneCanBeSaved();
    void replacingAnEditedSideAsksFirst_data();
    void replacingAnEditedSideAsksFirst();
    void emptyFileComparesWithNonEmpty();
    void currentDifferenceIsMarkedAndScrolledIntoView();
    void recompareAfterTypingKeepsCaretAndEdits();
    void goToLine();
    void horizontalScrollFollows();
    void resemblingLinesArePaired();
    void wideEncodingsCompareShowAndSave();
    void untouchedLinesKeepTheirBytesThroughRecompareAndReload();
    void screenshots();
};

void TestFilesFrame::identicalFiles()
{
    Fixture f;
    // Identical files still count as a successful comparison: CompareFiles returns true and
    // Compared stays set.
    QVERIFY(f.loadAndCompare("one\ntwo\nthree\n", "one\ntwo\nthree\n"));
    QVERIFY(f.frame->Compared());
    // The summary is padded with two blanks on each side and is mirrored into the status text.
    QCOMPARE(f.frame->SummaryText(), QStringLiteral("  No differences.  "));
    QCOMPARE(f.commands.StatusText(), f.frame->SummaryText());
    QCOMPARE(tags(f.left()), QList<int>({1, 2, 3}));
    QCOMPARE(tags(f.right()), QList<int>({1, 2, 3}));
    // In an identical pair, every row keeps the pane's own colour.
    for (int r = 0; r < 3; ++r)
        QCOMPARE(rowColor(f.left(), r), f.left().Color());
    // While compared, the pane does not number its rows automatically. Line numbers come from the
    // row tags checked above.
    QVERIFY(!f.left().AutoLineNum());
    // Next stays enabled even when there is nothing to go to; the tests elsewhere show a step past
    // the last block only beeps.
    QVERIFY(f.commands.Next->isEnabled());
    QVERIFY(f.commands.SaveReport->isEnabled());
    QVERIFY(f.frame->OverviewStrip()->isVisible());

    // Checking these two options and comparing again appends them, in this order, to the summary.
    f.commands.IgnoreCase->setChecked(true);
    f.commands.IgnoreBlanks->setChecked(true);
    QVERIFY(f.frame->CompareFiles());
    QCOMPARE(f.frame->SummaryText(), QStringLiteral("  No differences.    (Case Ignored, Blanks Ignored)"));
}

void TestFilesFrame::oneModifiedRowWithCharacterHighlights()
{
    Fixture f;
    // Only the middle line differs, so it is shown as a single modified row on each side and not
    // as a deletion plus an addition.
    QVERIFY(f.loadAndCompare("a\nsame prefix OLD suffix\nc\n", "a\nsame prefix NEW suffix\nc\n"));
    QCOMPARE(f.frame->SummaryText(), QStringLiteral("  0 lines added, 1 line modified, 0 lines deleted.  "));
    QCOMPARE(rowColor(f.left(), 1), f.commands.ModColor);
    QCOMPARE(rowColor(f.right(), 1), f.commands.ModColor);
    QCOMPARE(rowColor(f.left(), 0), f.left().Color());
    // The differing characters are computed once the rows are on screen.
    QTRY_VERIFY(!f.left().Lines().GetLineObj(1).Highlights.isEmpty());
    // "same prefix " is 12 characters long, so the differing word starts at offset 12 and is 3
    // characters long on both sides.
    QCOMPARE(f.left().Lines().GetLineObj(1).Highlights, QList<TCharRange>({{12, 3}}));
    QCOMPARE(f.right().Lines().GetLineObj(1).Highlights, QList<TCharRange>({{12, 3}}));
    QVERIFY(f.left().Lines().GetLineObj(0).Highlights.isEmpty());
}

// Each row gives two strings and the ranges, as {start, length}, expected from CharDiff for each
// side. An empty list means no character on that side is marked.
void TestFilesFrame::characterDifferences_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QList<TCharRange>>("rangesA");
    QTest::addColumn<QList<TCharRange>>("rangesB");
    // "abcdef" against "abXdef": only index 2 differs, so each side gets {2, 1}.
    QTest::newRow("one character") << "abcdef" << "abXdef" << QList<TCharRange>{{2, 1}} << QList<TCharRange>{{2, 1}};
    // Nothing was removed from the left. The right's extra "2" sits at index 9, just past the
    // left's nine characters.
    QTest::newRow("appended") << "value = 1" << "value = 12" << QList<TCharRange>{} << QList<TCharRange>{{9, 1}};
    // Shared characters split the change. On the left, 'i' at 0 and 't' at 2 differ, with 'n' kept
    // between them. On the right, "lo" at 0, 'g' at 3 and '1' at 13 differ, while the shared "0"
    // of "10" stays unmarked.
    QTest::newRow("several places") << "int count = 0;" << "long count = 10;"
                                    << QList<TCharRange>{{0, 1}, {2, 1}}
                                    << QList<TCharRange>{{0, 2}, {3, 1}, {13, 1}};
    // Few characters in common: the whole changed middle, not a scatter of letters.
    QTest::newRow("unrelated words") << "<math.h>" << "<limits.h>" << QList<TCharRange>{{1, 4}}
                                     << QList<TCharRange>{{1, 6}};
    // The extra blank at index 2 of the right text is marked, so blank-only differences are not
    // hidden at the character level.
    QTest::newRow("only blanks differ") << "a b" << "a  b" << QList<TCharRange>{} << QList<TCharRange>{{2, 1}};
}

void TestFilesFrame::characterDifferences()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QList<TCharRange>, rangesA);
    QFETCH(QList<TCharRange>, rangesB);
    QList<TCharRange> ra, rb;
    // A static call, so the character diff is checked without any frame or window.
    TFilesFrame::CharDiff(a, b, ra, rb);
    QCOMPARE(ra, rangesA);
    QCOMPARE(rb, rangesB);
}

void TestFilesFrame::addedBlockAtTheEndAndItsReport()
{
    Fixture f;
    // The left file has three lines and the right five: rows 3 and 4 are filler on the left and
    // additions on the right.
    QVERIFY(f.loadAndCompare("a\nb\nc\n", "a\nb\nc\nd\ne\n"));
    QCOMPARE(f.left().Lines().Count(), 5);
    QCOMPARE(f.right().Lines().Count(), 5);
    QCOMPARE(tags(f.left()), QList<int>({1, 2, 3, 0, 0}));
    QCOMPARE(tags(f.right()), QList<int>({1, 2, 3, 4, 5}));
    // Filler rows hold null strings, not blank lines. Row 3 on the left and row 4 on the right
    // both carry the added colour.
    QCOMPARE(texts(f.left()).mid(3), QStringList({QString(), QString()}));
    QCOMPARE(rowColor(f.left(), 3), f.commands.AddColor);
    QCOMPARE(rowColor(f.right(), 4), f.commands.AddColor);

    const QString report = f.dir.filePath(QStringLiteral("report.txt"));
    // Hands back the report path only when the frame offers the fixture's folder, so the test also
    // checks that the dialog starts in the folder of the loaded files. Any other folder gets an
    // empty name.
    f.frame->AskReportFileName = [&](const QString &folder) {
        if (QFileInfo(folder) != QFileInfo(f.dir.path()))
            return QString();
        return report;
    };
    QVERIFY(f.frame->SaveReport());
    const QString text = QString::fromUtf8(TestFiles::read(report));
    // The report uses CRLF breaks and puts each block under an 80-character '=' rule. Added lines
    // are prefixed "+ ". The block heading carries 4, the line number of "d" in file 2.
    QVERIFY(text.startsWith(QStringLiteral("Difference Report - ")));
    QVERIFY(text.contains(QStringLiteral("File 1: \"%1\"\r\n").arg(f.frame->FileName(1))));
    QVERIFY(text.contains(QStringLiteral("Lines added at 4\r\n") + QString(80, QLatin1Char('='))
                          + QStringLiteral("\r\n+ d\r\n+ e\r\n")));
}

void TestFilesFrame::showDiffsOnly()
{
    Fixture f;
    // Set before comparing, so the very first display hides equal rows.
    f.commands.ShowDiffsOnly->setChecked(true);
    QVERIFY(f.loadAndCompare("a\nb\n", "a\nb\n"));
    // With no differences, both panes are left with no rows at all.
    QCOMPARE(f.left().Lines().Count(), 0);
    QCOMPARE(f.right().Lines().Count(), 0);

    // Loading again overwrites a.txt and b.txt, so this is a fresh pair compared under the same
    // option.
    QVERIFY(f.loadAndCompare("a\nline b\nc\nd\n", "a\nline x\nc\nd\n"));
    QCOMPARE(texts(f.left()), QStringList({QStringLiteral("line b")}));
    // The single row shown on the right keeps its real file line number, 2, and not its position
    // in the reduced view.
    QCOMPARE(tags(f.right()), QList<int>({2}));
    // Toggling the option redisplays the same result in full.
    f.commands.ShowDiffsOnly->setChecked(false);
    // ShowDiffs rebuilds the display from the result already computed, without comparing again.
    f.frame->ShowDiffs();
    QCOMPARE(texts(f.right()), QStringList({"a", "line x", "c", "d"}));
}

void TestFilesFrame::progressAndCancel()
{
    Fixture f;
    // Every line has a partner, but in a scrambled order: a search that takes well
    // over the one-second progress interval even on a fast machine.
    constexpr int Lines = 200000;
    QByteArray a, b;
    QList<int> order;
    // The shuffle uses a fixed seed, so every run compares the same scramble and takes a similar
    // time.
    for (int i = 0; i < Lines; ++i)
        order.append(i);
    std::mt19937 random(7);
    std::shuffle(order.begin(), order.end(), random);
    for (int i = 0; i < order.size(); ++i) {
        a += "line " + QByteArray::number(i) + '\n';
        b += "line " + QByteArray::number(order.at(i)) + '\n';
    }
    f.load(a, b);
    QStringList statuses;
    bool cancelWasEnabled = false;
    bool cancelAsked = false;
    // Cancelled once the search reports progress (a fixed delay races a search that
    // may end sooner on a quiet machine).
    connect(&f.commands, &TDuoscanCommands::StatusChanged, [&](const QString &text) {
        statuses.append(text);
        if (cancelAsked || !text.startsWith(QStringLiteral("Approx.")))
            return;
        cancelAsked = true;
        QTimer::singleShot(0, [&] {
            // Recorded at the moment of cancelling: during the search Cancel must be enabled and
            // Compare disabled.
            cancelWasEnabled = f.commands.Cancel->isEnabled() && !f.commands.Compare->isEnabled();
            f.frame->CancelCompare();
        });
    });
    // A cancelled compare returns false and leaves the frame uncompared.
    QVERIFY(!f.frame->CompareFiles());
    QVERIFY(cancelWasEnabled);
    QVERIFY(!f.frame->Compared());
    // Progress texts have the form "Approx. N% complete"; at least one of them must have been
    // sent.
    QVERIFY(!statuses.filter(QRegularExpression(QStringLiteral("^Approx\\. \\d+% complete$"))).isEmpty());
    QCOMPARE(f.commands.StatusText(), QStringLiteral("Compare cancelled."));
    QVERIFY(f.commands.Compare->isEnabled());
    QVERIFY(!f.commands.Cancel->isEnabled());
    // After a cancel, the left pane still holds every loaded line and is back to numbering its
    // rows automatically, as for an uncompared file.
    QCOMPARE(f.left().Lines().Count(), Lines);
    QVERIFY(f.left().AutoLineNum());
}

void TestFilesFrame::savingLeavesFillerRowsOut()
{
    Fixture f;
    QVERIFY(f.loadAndCompare("a\nb\nc\n", "a\nc\n"));
    // "b" exists only on the left, so row 1 on the right is a filler row.
    QCOMPARE(texts(f.right()), QStringList({"a", QString(), "c"}));
    // Edit a line of the right pane, then save it: in place, without a dialog.
    f.right().MoveCaret(QPoint(1, 2));
    f.right().InsertText(QStringLiteral("!"));
    QVERIFY(f.frame->CaptionModified(2));
    QVERIFY(f.commands.Save2->isEnabled());
    bool asked = false;
    // Records whether a file-name dialog would have been shown and accepts the suggested name as
    // it stands.
    f.frame->AskSaveFileName = [&](const QString &suggested) {
        asked = true;
        return suggested;
    };
    // The file still exists, so it is saved in place without asking.
    QVERIFY(f.frame->SaveFile(2));
    QVERIFY(!asked);
    // The filler row is not written. The right file gets its two real lines, one of them edited.
    QCOMPARE(TestFiles::read(f.frame->FileName(2)), QByteArray("a\nc!\n"));
    QVERIFY(!f.frame->CaptionModified(2));
    // The comparison stays, made anew with what was saved.
    QVERIFY(f.frame->Compared());
    QCOMPARE(texts(f.right()), QStringList({"a", QString(), "c!"}));
    // The new comparison counts "b" as deleted and "c" against "c!" as modified.
    QCOMPARE(f.frame->Rows().deleted(), 1);
    QCOMPARE(f.frame->Rows().modified(), 1);
    // Nothing to save now.
    QVERIFY(!f.frame->SaveFile(2));
    // A side whose file is gone asks where to save.
    f.right().MoveCaret(QPoint(0, 0));
    f.right().InsertText(QStringLiteral("x"));
    // With the file removed, the next save must ask for a name; the callback accepts the
    // suggestion, so the file is written at the same path again.
    QVERIFY(QFile::remove(f.frame->FileName(2)));
    QVERIFY(f.frame->SaveFile(2));
    QVERIFY(asked);
    QCOMPARE(TestFiles::read(f.frame->FileName(2)), QByteArray("xa\nc!\n"));
}

// Each row pairs the original bytes with the bytes expected after "!" is appended to the first
// line and the file is saved. The row names give the encoding and line-break style that the save
// must keep, including a missing final break.
void TestFilesFrame::savingKeepsEncodingAndLineBreaks_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QByteArray>("saved");
    QTest::newRow("utf-8, LF") << QByteArray("gr\xC3\xBC\xC3\x9F\nzwei\n") << QByteArray("gr\xC3\xBC\xC3\x9F!\nzwei\n");
    QTest::newRow("latin-1, CRLF") << QByteArray("gr\xFC\xDF\r\nzwei\r\n") << QByteArray("gr\xFC\xDF!\r\nzwei\r\n");
    QTest::newRow("utf-8 bom, no final break") << QByteArray("\xEF\xBB\xBFx\ny") << QByteArray("\xEF\xBB\xBFx!\ny");
}

void TestFilesFrame::savingKeepsEncodingAndLineBreaks()
{
    QFETCH(QByteArray, original);
    QFETCH(QByteArray, saved);
    Fixture f;
    // The appended text makes the two sides differ, whatever the original ends with.
    QByteArray other = original;
    other.append("extra");
    QVERIFY(f.loadAndCompare(original, other));
    f.left().MoveCaret(QPoint(f.left().Lines().Get(0).size(), 0));
    f.left().InsertText(QStringLiteral("!"));
    f.frame->AskSaveFileName = [](const QString &s) { return s; };
    QVERIFY(f.frame->SaveFile(1));
    QCOMPARE(TestFiles::read(f.frame->FileName(1)), saved);
}

void TestFilesFrame::compareAfterEditingAsksFirst()
{
    Fixture f;
    // Each side has one different line, so a comparison exists when the left pane is edited.
    QVERIFY(f.loadAndCompare("a\nline b\n", "a\nline c\n"));
    f.left().MoveCaret(QPoint(0, 0));
    f.left().InsertText(QStringLiteral("edited "));
    ScriptedUserInteraction ui;
    // The first queued answer is No: the compare is refused and the edit stays in the pane.
    ui.confirmations.enqueue(UserInteraction::No);
    QVERIFY(!f.frame->CompareFiles());
    QCOMPARE(ui.confirmTexts, QStringList({QStringLiteral("Changes will be lost if you proceed with this compare.\nContinue? ...")}));
    QCOMPARE(f.left().Lines().Get(0), QStringLiteral("edited a"));

    // With Yes, the compare reloads the file from disk, dropping the edit and the modified mark in
    // the caption.
    ui.confirmations.enqueue(UserInteraction::Yes);
    QVERIFY(f.frame->CompareFiles());
    QCOMPARE(texts(f.left()), QStringList({"a", "line b"}));
    QVERIFY(!f.frame->CaptionModified(1));
    // The test expects no prompt beyond the two answered above.
    QCOMPARE(ui.unexpected, 0);
}

void TestFilesFrame::copyBlockIsOneUndoStep()
{
    Fixture f;
    // Rows 1 and 2 form one modified block, b1/b2 against x1/x2.
    QVERIFY(f.loadAndCompare("a\nb1\nb2\nc\n", "a\nx1\nx2\nc\n"));
    f.left().setFocus();
    f.left().MoveCaret(QPoint(0, 2));
    // The left pane has focus on a changed row, so only the copy toward the other side is offered.
    QVERIFY(f.commands.CopyBlockRight->isEnabled());
    QVERIFY(!f.commands.CopyBlockLeft->isEnabled());
    // Copies the whole block, including b1, even though the caret is on b2.
    f.frame->CopyBlockRight();
    QCOMPARE(texts(f.right()), QStringList({"a", "b1", "b2", "c"}));
    // After the copy, the right rows match the left, and the tags show four real lines with no
    // filler.
    QCOMPARE(tags(f.right()), QList<int>({1, 2, 3, 4}));
    QVERIFY(f.frame->CaptionModified(2));
    f.right().Undo();
    QCOMPARE(texts(f.right()), QStringList({"a", "x1", "x2", "c"}));
    // One undo restores the whole block and empties the undo history, so the copy was a single
    // undo step.
    QVERIFY(!f.right().CanUndo());
    f.right().Redo();
    QCOMPARE(texts(f.right()), QStringList({"a", "b1", "b2", "c"}));

    // Not on a changed row: nothing happens.
    f.right().setFocus();
    f.right().MoveCaret(QPoint(0, 0));
    // Row 0 is unchanged, so the copy does nothing, and the left pane gets no undo entry.
    f.frame->CopyBlockLeft();
    QCOMPARE(texts(f.left()), QStringList({"a", "b1", "b2", "c"}));
    QVERIFY(!f.left().CanUndo());
}

void TestFilesFrame::mergeButtonsCopyBlocks_data()
{
    // Each row names a row inside a block, the direction of the button to click, and the texts
    // both panes must show after the click.
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("toRight");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QStringList>("right");
    // Left: a b1 b2 c d; right: a x1 x2 c new d  -> rows a, b1/x1, b2/x2, c, -/new, d
    QTest::newRow("modified block to the right") << 1 << true << QStringList{"a", "b1", "b2", "c", QString(), "d"}
                                                 << QStringList{"a", "b1", "b2", "c", "new", "d"};
    QTest::newRow("modified block to the left") << 2 << false << QStringList{"a", "x1", "x2", "c", QString(), "d"}
                                                << QStringList{"a", "x1", "x2", "c", "new", "d"};
    QTest::newRow("added line to the left") << 4 << false << QStringList{"a", "b1", "b2", "c", "new", "d"}
                                            << QStringList{"a", "x1", "x2", "c", "new", "d"};
    // Copying a filler row removes the line opposite it: "new" disappears from the right and that
    // row is left blank on both sides.
    QTest::newRow("filler to the right removes the line") << 4 << true
                                                          << QStringList{"a", "b1", "b2", "c", QString(), "d"}
                                                          << QStringList{"a", "x1", "x2", "c", QString(), "d"};
}

// The buttons in the gutter between the panes copy the block beside them across,
// each click one undo step.
void TestFilesFrame::mergeButtonsCopyBlocks()
{
    QFETCH(int, row);
    QFETCH(bool, toRight);
    QFETCH(QStringList, left);
    QFETCH(QStringList, right);
    Fixture f;
    QVERIFY(f.loadAndCompare("a\nb1\nb2\nc\nd\n", "a\nx1\nx2\nc\nnew\nd\n"));
    TMergeGutter *gutter = f.frame->MergeGutter();
    QVERIFY(gutter);
    // The gutter has a fixed width, given by TMergeGutter::Thickness.
    QCOMPARE(gutter->width(), TMergeGutter::Thickness);
    // Two blocks in view, two buttons each; the first block is the current one.
    QList<TMergeGutter::Button> buttons = gutter->Buttons();
    QCOMPARE(buttons.size(), 4);
    QVERIFY(buttons.at(0).Current);
    QVERIFY(!buttons.at(2).Current);
    // Picks the button whose block contains the row from the data and which copies in the wanted
    // direction.
    const auto button = std::find_if(buttons.begin(), buttons.end(), [&](const TMergeGutter::Button &b) {
        return b.First <= row && row <= b.Last && b.ToRight == toRight;
    });
    QVERIFY(button != buttons.end());
    // Level with the block's first row.
    const QPoint rowTop = gutter->mapFromGlobal(
        f.left().viewport()->mapToGlobal(QPoint(0, (button->First - f.left().TopLine()) * f.left().LineHeight())));
    // The button's centre must lie within 2 pixels of the row's middle, counting the pane's top
    // margin.
    QVERIFY(qAbs(button->Rect.center().y() - (rowTop.y() + f.left().LineHeight() / 2 + TCodeEdit::TopMargin)) <= 2);
    QTest::mouseClick(gutter, Qt::LeftButton, Qt::NoModifier, button->Rect.center());
    QCOMPARE(texts(f.left()), left);
    QCOMPARE(texts(f.right()), right);
    TCodeEdit &target = toRight ? f.right() : f.left();
    QVERIFY(f.frame->CaptionModified(toRight ? 2 : 1));
    // Undo is done in the pane that was written to. One undo restores both original texts and
    // leaves nothing more to undo.
    target.Undo();
    QCOMPARE(texts(f.left()), QStringList({"a", "b1", "b2", "c", QString(), "d"}));
    QCOMPARE(texts(f.right()), QStringList({"a", "x1", "x2", "c", "new", "d"}));
    QVERIFY(!target.CanUndo());
    // A click beside the buttons is the splitter's.
    QTest::mouseClick(gutter, Qt::LeftButton, Qt::NoModifier, QPoint(gutter->width() / 2, gutter->height() - 3));
    QCOMPARE(texts(f.right()), QStringList({"a", "x1", "x2", "c", "new", "d"}));
}

void TestFilesFrame::copyingFillerRowsRemovesTheLines()
{
    Fixture f;
    // "new" exists only on the right, so the left has a filler row at row 1.
    QVERIFY(f.loadAndCompare("a\nc\n", "a\nnew\nc\n"));
    f.left().setFocus();
    f.left().MoveCaret(QPoint(0, 1));
    // With the caret on the left filler row, the copy removes "new" from the right. The save then
    // writes only the two lines the sides share.
    f.frame->CopyBlockRight();
    f.frame->AskSaveFileName = [](const QString &s) { return s; };
    QVERIFY(f.frame->SaveFile(2));
    QCOMPARE(TestFiles::read(f.frame->FileName(2)), QByteArray("a\nc\n"));
}

void TestFilesFrame::nextAndPrevAcrossAdjacentBlocks()
{
    Fixture f;
    // Row 1 modified, rows 2-3 added right after it, row 6 deleted.
    QVERIFY(f.loadAndCompare("a\nline b\nc\nd\ne\nf\n", "a\nline B\nn1\nn2\nc\nd\ne\n"));
    QList<QColor> colors;
    for (int r = 0; r < f.left().Lines().Count(); ++r)
        colors.append(rowColor(f.left(), r));
    // The modified row and the two added rows after it have different colours, so they form
    // separate blocks although they touch.
    QCOMPARE(colors.mid(1, 3), QList<QColor>({f.commands.ModColor, f.commands.AddColor, f.commands.AddColor}));
    f.left().setFocus();
    f.left().MoveCaret(QPoint(0, 0));
    // From row 0, each NextDiff jumps to the first row of the next block: 1, then 2, then 7, the
    // deleted "f" below the unchanged rows.
    f.frame->NextDiff();
    QCOMPARE(f.left().CaretPos().y(), 1);
    f.frame->NextDiff();
    QCOMPARE(f.left().CaretPos().y(), 2);
    f.frame->NextDiff();
    QCOMPARE(f.left().CaretPos().y(), 7);
    const int beeps = f.frame->BeepCount();
    // Past the last block, the caret stays where it is and the frame beeps once.
    f.frame->NextDiff();
    QCOMPARE(f.frame->BeepCount(), beeps + 1);
    QCOMPARE(f.left().CaretPos().y(), 7);
    f.frame->PrevDiff();
    QCOMPARE(f.left().CaretPos().y(), 2);
    // From row 3, inside the added block, PrevDiff goes to the start of the block before it (row
    // 1), not to the start of the block it is in.
    f.left().MoveCaret(QPoint(0, 3));
    f.frame->PrevDiff();
    QCOMPARE(f.left().CaretPos().y(), 1);
    f.frame->PrevDiff();
    QCOMPARE(f.frame->BeepCount(), beeps + 2);
}

void TestFilesFrame::panesScrollAndHandOverTogether()
{
    // The small window makes the 300 lines scroll, with one changed line at 150.
    Fixture f(QSize(700, 300));
    QByteArray a, b;
    for (int i = 0; i < 300; ++i) {
        a += "line " + QByteArray::number(i) + '\n';
        b += (i == 150 ? QByteArray("changed") : "line " + QByteArray::number(i)) + '\n';
    }
    QVERIFY(f.loadAndCompare(a, b));
    // Focus changes below are used to carry the caret row across, so the window must be active
    // first.
    f.frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.frame.get()));
    f.left().setFocus();
    // Scrolling either pane sets the other pane's TopLine to the same value, in both directions.
    f.left().ScrollToLine(140);
    QCOMPARE(f.right().TopLine(), 140);
    f.right().ScrollToLine(100);
    QCOMPARE(f.left().TopLine(), 100);
    // The caret row carries over to the other pane.
    f.left().setFocus();
    // The caret column is not carried over: the other pane gets the same row at column 0.
    f.left().MoveCaret(QPoint(3, 103));
    f.right().setFocus();
    QTRY_VERIFY(f.right().hasFocus());
    QCOMPARE(f.right().CaretPos(), QPoint(0, 103));
    // Not synchronised once the comparison ended.
    QVERIFY(f.frame->LoadFile(f.frame->FileName(1), true));
    f.right().ScrollToLine(10);
    QCOMPARE(f.left().TopLine(), 0);
}

void TestFilesFrame::dropOnRightPaneEndsComparison()
{
    Fixture f;
    QVERIFY(f.loadAndCompare("line a\n", "line b\n"));
    const QString dropped = f.write(QStringLiteral("dropped.txt"), "dropped\n");
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(dropped)});
    // The drop goes to the pane's viewport, the widget that receives drag events.
    QWidget *target = f.right().viewport();
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    QVERIFY(drop.isAccepted());
    // A dropped file replaces side 2, ends the comparison, hides the overview strip and disables
    // Next, while Compare becomes available again.
    QVERIFY(!f.frame->Compared());
    // The stored name is the absolute path of the dropped file.
    QCOMPARE(f.frame->FileName(2), QFileInfo(dropped).absoluteFilePath());
    QCOMPARE(texts(f.right()), QStringList({"dropped"}));
    QCOMPARE(texts(f.left()), QStringList({"line a"}));
    QVERIFY(!f.frame->OverviewStrip()->isVisible());
    QVERIFY(f.commands.Compare->isEnabled());
    QVERIFY(!f.commands.Next->isEnabled());
}

void TestFilesFrame::unshowableFilesSaySoInTheCaption()
{
    Fixture f;
    // A missing file does not load, and LoadFile returns false.
    QVERIFY(!f.frame->LoadFile(f.dir.filePath(QStringLiteral("missing.txt")), true));
    // Eight bytes including NUL bytes load successfully, but the pane shows no lines and the
    // caption calls the file binary.
    QVERIFY(f.frame->LoadFile(f.write(QStringLiteral("bin.dat"), QByteArray("\x7f" "ELF\0\0\x01\x02", 8)), true));
    QVERIFY(f.frame->CaptionText(1).contains(QStringLiteral("binary file")));
    QCOMPARE(f.left().Lines().Count(), 0);
    QVERIFY(f.frame->LoadFile(f.write(QStringLiteral("b.txt"), "b\n"), false));
    // A binary side cannot be compared: the command is disabled, and a direct call also fails.
    QVERIFY(!f.commands.Compare->isEnabled());
    QVERIFY(!f.frame->CompareFiles());

    QVERIFY(QFile::remove(f.frame->FileName(2)));
    // A vanished file is only reported in the caption; the pane keeps the text that was loaded.
    f.frame->CheckFilesChanged();
    QVERIFY(f.frame->CaptionText(2).contains(QStringLiteral("no longer exists")));
    QCOMPARE(texts(f.right()), QStringList({"b"}));
}

void TestFilesFrame::changedFileIsReloadedOnActivation()
{
    Fixture f;
    QVERIFY(f.loadAndCompare("a\n", "b\n"));
    const QString path = f.frame->FileName(2);
    TestFiles::write(path, "changed\n");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // The modification time is pushed 5 seconds ahead so the rewrite counts as newer than the
    // load. CheckFilesChanged then reloads the unedited pane and ends the comparison.
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    file.close();
    f.frame->CheckFilesChanged();
    QVERIFY(!f.frame->Compared());
    QCOMPARE(texts(f.right()), QStringList({"changed"}));

    // An edited pane is not replaced without asking.
    f.right().InsertText(QStringLiteral("mine "));
    TestFiles::write(path, "changed again\n");
    QVERIFY(file.open(QIODevice::ReadWrite));
    // 10 seconds this time, so this rewrite is newer than the first one.
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime));
    file.close();
    ScriptedUserInteraction ui;
    // Answering No keeps the edited text, and the prompt is recorded once.
    ui.confirmations.enqueue(UserInteraction::No);
    f.frame->CheckFilesChanged();
    QCOMPARE(ui.confirmTexts.size(), 1);
    QCOMPARE(texts(f.right()), QStringList({"mine changed"}));
    f.frame->CheckFilesChanged(); // asked once per change on disk
    QCOMPARE(ui.confirmTexts.size(), 1);
}

void TestFilesFrame::findWholeWordsBothWays()
{
    Fixture f;
    f.load("cat concat cat\nCAT\ncats\n", "x\n");
    TCodeEdit &pane = f.left();
    pane.setFocus();
    pane.MoveCaret(QPoint(0, 0));
    TFindInfo &info = f.frame->FindInfo();
    // Sets the dialog's fields as a user would and returns true, as for a confirmed dialog. Find
    // then stores the values in the frame's FindInfo.
    f.frame->AskFind = [](TFindInfo &i) {
        i.FindText = QStringLiteral("cat");
        i.WholeWords = true;
        i.IgnoreCase = true;
        i.Forwards = true;
        return true;
    };
    f.frame->Find();
    QCOMPARE(info.FindText, QStringLiteral("cat"));
    // The first match selects "cat" at 0..3 and leaves the caret after it.
    QCOMPARE(pane.CaretPos(), QPoint(3, 0));
    QCOMPARE(pane.GetSelText(), QStringLiteral("cat"));
    f.frame->RepeatFind();
    // The caret moves to 14, the end of the last "cat" on the line, which starts at 11.
    QCOMPARE(pane.CaretPos(), QPoint(14, 0)); // "concat" is skipped
    f.frame->RepeatFind();
    QCOMPARE(pane.CaretPos(), QPoint(3, 1)); // case ignored
    const int beeps = f.frame->BeepCount();
    f.frame->RepeatFind();                   // "cats" is no whole word
    // The only text left is "cats", which is not a whole word, so the search fails and beeps.
    QCOMPARE(f.frame->BeepCount(), beeps + 1);

    // Searching backwards finds the match at column 11, then the one at 0, then beeps. SelStart is
    // an offset into the whole text, hence OffsetOf.
    f.frame->RepeatFind(false);
    QCOMPARE(pane.SelStart(), pane.Lines().OffsetOf(QPoint(11, 0)));
    f.frame->RepeatFind(false);
    QCOMPARE(pane.SelStart(), 0);
    f.frame->RepeatFind(false);
    QCOMPARE(f.frame->BeepCount(), beeps + 2);

    // FindInfo is a reference to the frame's own copy, so this change applies to the next repeat.
    // Now "CAT" no longer matches, and the search beeps a third time.
    info.IgnoreCase = false;
    pane.MoveCaret(QPoint(0, 1));
    f.frame->RepeatFind();
    QCOMPARE(f.frame->BeepCount(), beeps + 3);
}

void TestFilesFrame::replaceWithPrompt()
{
    Fixture f;
    f.load("a foo b foo\nfoo\n", "x\n");
    f.left().setFocus();
    f.left().MoveCaret(QPoint(0, 0));
    // Answers in order: skip the first "foo", replace the second, cancel at the third.
    QList<TReplaceAnswer> answers = {TReplaceAnswer::Skip, TReplaceAnswer::Replace, TReplaceAnswer::Cancel};
    int asked = 0;
    // A prompt shown over any widget other than the left viewport gets Cancel, which ends the run
    // and so fails the counts below.
    f.frame->AskReplacePrompt = [&](QWidget *control, QPoint) {
        if (control != f.left().viewport())
            return TReplaceAnswer::Cancel;
        ++asked;
        return answers.takeFirst();
    };
    TFindInfo info;
    info.FindText = QStringLiteral("foo");
    info.ReplaceText = QStringLiteral("bar");
    info.PromptOnReplace = true;
    info.ReplaceAll = true;
    // ReplaceWith returns how many replacements were made: here 1 out of 3 prompts.
    QCOMPARE(f.frame->ReplaceWith(info), 1);
    QCOMPARE(asked, 3);
    QCOMPARE(texts(f.left()), QStringList({"a foo b bar", "foo"}));

    // "All" replaces the rest without asking again; backwards from the end.
    f.left().MoveCaret(QPoint(3, 1));
    answers = {TReplaceAnswer::All};
    asked = 0;
    info.Forwards = false;
    QCOMPARE(f.frame->ReplaceWith(info), 2);
    QCOMPARE(asked, 1);
    QCOMPARE(texts(f.left()), QStringList({"a bar b bar", "bar"}));
}

void TestFilesFrame::replaceAllWithoutPrompt()
{
    Fixture f;
    f.load("ab ab abc\nab\n", "x\n");
    f.left().setFocus();
    f.left().MoveCaret(QPoint(0, 0));
    TFindInfo info;
    info.FindText = QStringLiteral("ab");
    info.ReplaceText = QStringLiteral("abab");
    info.PromptOnReplace = false;
    info.ReplaceAll = true;
    info.WholeWords = true;
    // Whole words only: the three separate "ab" are replaced and "abc" is left alone. The
    // replacement contains the search text, yet each "abab" is replaced only once, so the search
    // continues after the inserted text.
    QCOMPARE(f.frame->ReplaceWith(info), 3);
    QCOMPARE(texts(f.left()), QStringList({"abab abab abc", "abab"}));
    // One at a time without Replace All.
    f.left().MoveCaret(QPoint(0, 0));
    // Without ReplaceAll, only the first match after the caret is replaced: the first "ab" of
    // "abab", giving "Xab".
    info.ReplaceAll = false;
    info.WholeWords = false;
    info.ReplaceText = QStringLiteral("X");
    QCOMPARE(f.frame->ReplaceWith(info), 1);
    QCOMPARE(f.left().Lines().Get(0), QStringLiteral("Xab abab abc"));
}

void TestFilesFrame::splitHorizontally()
{
    Fixture f;
    f.frame->SetSplitHorizontal(true);
    QVERIFY(f.commands.HorzSplit->isChecked());
    // With a horizontal split, the command labels change from Left/Right to Up/Down.
    QCOMPARE(f.commands.CopyBlockRight->text(), QStringLiteral("Copy Block &Down"));
    // The layout is applied through events, so they are processed before geometry is measured.
    QApplication::processEvents();
    // The bottom edge of the left pane must not lie below the top of the right pane in the frame's
    // coordinates, so the left pane is stacked above.
    QVERIFY(f.left().mapTo(f.frame.get(), QPoint(0, 0)).y() + f.left().height()
            <= f.right().mapTo(f.frame.get(), QPoint(0, 0)).y());
    f.frame->SetSplitHorizontal(false);
    QCOMPARE(f.commands.CopyBlockLeft->text(), QStringLiteral("Copy Block &Left"));
}

// A new line before an edited one is shown as added, the edited line beside its old
// version as modified.
void TestFilesFrame::resemblingLinesArePaired()
{
    Fixture f;
    // The new comment line resembles nothing on the left and is placed against a filler row. The
    // two call lines differ in one digit and are paired on the same row as modified.
    QVERIFY(f.loadAndCompare("start\n    call(first, 1);\nend\n",
                             "start\n// a new comment, unlike anything\n    call(first, 2);\nend\n"));
    QCOMPARE(texts(f.left()), QStringList({"start", QString(), "    call(first, 1);", "end"}));
    QCOMPARE(texts(f.right()), QStringList({"start", "// a new comment, unlike anything", "    call(first, 2);", "end"}));
    QCOMPARE(rowColor(f.left(), 1), f.commands.AddColor);
    QCOMPARE(rowColor(f.left(), 2), f.commands.ModColor);
    QCOMPARE(f.frame->SummaryText(), QStringLiteral("  1 line added, 1 line modified, 0 lines deleted.  "));
}

// UTF-16 is read, compared with UTF-8, reported as UTF-8 and saved back as UTF-16
// with each line's own break.
void TestFilesFrame::wideEncodingsCompareShowAndSave()
{
    // Builds the bytes of a UTF-16LE file: two marker bytes followed by the QString's own 16-bit
    // units. The string mixes CRLF and LF breaks, so the save can show that each line keeps its
    // own break.
    auto utf16le = [](const QString &s) {
        return QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(s.utf16()), s.size() * 2);
    };
    Fixture f;
    QVERIFY(f.loadAndCompare(utf16le(QStringLiteral("alpha\r\nbeta \u00FC\ngamma\r\n")),
                             "alpha\nbeta \xC3\xBC!\ngamma\n"));
    // The encoding is detected from the bytes, and the decoded lines compare with the UTF-8 side:
    // only the middle line differs.
    QCOMPARE(f.frame->File(1).encoding(), TTextEncoding::Utf16LE);
    QCOMPARE(texts(f.left()), QStringList({"alpha", "beta \u00FC", "gamma"}));
    QCOMPARE(f.frame->SummaryText(), QStringLiteral("  0 lines added, 1 line modified, 0 lines deleted.  "));
    // The short wait lets the panes paint before the frame is grabbed for the screenshot.
    QTest::qWait(20);
    QVERIFY(f.frame->grab().save(shotDir() + QStringLiteral("duoscan-utf16-against-utf8.png")));

    const QString report = f.dir.filePath(QStringLiteral("report.txt"));
    QVERIFY(f.frame->WriteReport(report));
    const QByteArray text = TestFiles::read(report);
    // No NUL byte in the report shows it was not written as UTF-16. The removed and added lines
    // appear with "- " and "+ " prefixes and CRLF breaks.
    QVERIFY(!text.contains('\0'));
    QVERIFY(text.contains("- beta \xC3\xBC\r\n+ beta \xC3\xBC!\r\n"));

    f.left().MoveCaret(QPoint(5, 2));
    f.left().InsertText(QStringLiteral("!"));
    f.frame->AskSaveFileName = [](const QString &s) { return s; };
    QVERIFY(f.frame->SaveFile(1));
    QCOMPARE(TestFiles::read(f.frame->FileName(1)), utf16le(QStringLiteral("alpha\r\nbeta \u00FC\ngamma!\r\n")));
}


// Lines Show Diffs Only hides and lines no edit touched are written back with their
// own bytes and line breaks, also after a recompare of the edited texts and after
// the pane leaves the comparison.
void TestFilesFrame::untouchedLinesKeepTheirBytesThroughRecompareAndReload()
{
    Fixture f;
    f.commands.ShowDiffsOnly->setChecked(true);
    // Left uses CRLF on three lines and LF on the last one. With Show Diffs Only, the only row
    // shown is the modified third line.
    QVERIFY(f.loadAndCompare("one\r\ntwo\r\nline three\r\nfour\n", "one\ntwo\nline three?\nfour\n"));
    QCOMPARE(texts(f.left()), QStringList({"line three"}));
    f.left().setFocus();
    f.left().MoveCaret(QPoint(10, 0));
    // The inserted line break splits the shown row into "line three!" and a new line "new".
    f.left().InsertText(QStringLiteral("!\nnew"));
    // The recompare leaves the edited line modified and counts the new line as deleted, since it
    // exists only in file 1.
    QVERIFY(f.frame->RecompareEdited());
    QVERIFY(f.frame->Compared());
    QCOMPARE(texts(f.left()), QStringList({"line three!", "new"}));
    QCOMPARE(texts(f.right()), QStringList({"line three?", QString()}));
    QCOMPARE(f.frame->Rows().modified(), 1);
    QCOMPARE(f.frame->Rows().deleted(), 1);
    QVERIFY(f.frame->CaptionModified(1));
    // Hidden lines keep their bytes: "one" and "two" keep CRLF and "four" keeps LF. Both the
    // edited line and the line split from it are written with CRLF.
    const QByteArray expected("one\r\ntwo\r\nline three!\r\nnew\r\nfour\n");
    // FileLines gives the whole text of the side, including the rows Show Diffs Only hides.
    QCOMPARE(f.frame->FileLines(1), QStringList({"one", "two", "line three!", "new", "four"}));

    // A new file on the other side: this pane shows its whole text again, edits kept.
    QVERIFY(f.frame->LoadFile(f.write(QStringLiteral("other.txt"), "other\n"), false));
    QVERIFY(!f.frame->Compared());
    QCOMPARE(texts(f.left()), QStringList({"one", "two", "line three!", "new", "four"}));
    QVERIFY(f.frame->CaptionModified(1));
    f.frame->AskSaveFileName = [](const QString &s) { return s; };
    QVERIFY(f.frame->SaveFile(1));
    QCOMPARE(TestFiles::read(f.frame->FileName(1)), expected);
}

void TestFilesFrame::screenshots()
{
    const QString pair = textPairs() + QStringLiteral("/005");
    // Skips instead of failing when the shared test pairs are not present.
    if (!QFileInfo::exists(pair + QStringLiteral("/a")))
        QSKIP("shared test data not found");
    Fixture f(QSize(1100, 640));
    QVERIFY(f.frame->LoadFile(pair + QStringLiteral("/a"), true));
    QVERIFY(f.frame->LoadFile(pair + QStringLiteral("/b"), false));
    QVERIFY(f.frame->CompareFiles());
    f.left().setFocus();
    f.left().MoveCaret(QPoint(0, 0));
    // Moves to the first difference, so the screenshot shows a changed region.
    f.frame->NextDiff();
    QApplication::processEvents();
    // Waits until the frame has rows to show, then leaves time for painting before the grab.
    QTRY_VERIFY(!f.frame->Rows().rows().empty());
    QTest::qWait(50);
    QVERIFY(f.frame->grab().save(shotDir() + QStringLiteral("duoscan-files-side-by-side.png")));
    // The same comparison is grabbed again after switching to the horizontal split.
    f.frame->SetSplitHorizontal(true);
    QApplication::processEvents();
    QTest::qWait(50);
    QVERIFY(f.frame->grab().save(shotDir() + QStringLiteral("duoscan-files-split-horizontally.png")));
}

void TestFilesFrame::savingWithShowDiffsOnlyWritesTheWholeFile()
{
    Fixture f;
    f.commands.ShowDiffsOnly->setChecked(true);
    // Only "four old"/"four new" and the filler row opposite "added" are shown.
    QVERIFY(f.loadAndCompare("1\n2\n3\nfour old\n5\n6\n", "1\n2\n3\nfour new\n5\n6\nadded\n"));
    QCOMPARE(texts(f.left()), QStringList({"four old", QString()}));
    // (8, 0) is the end of "four old"; (5, 1) on the right is the end of "added".
    f.left().MoveCaret(QPoint(8, 0));
    f.left().InsertText(QStringLiteral("er"));
    f.right().MoveCaret(QPoint(5, 1));
    f.right().InsertText(QStringLiteral("!"));
    f.frame->AskSaveFileName = [](const QString &s) { return s; };
    // Saving side 1 writes the whole file, hidden lines included, and the filler row is left out.
    QVERIFY(f.frame->SaveFile(1));
    QCOMPARE(TestFiles::read(f.frame->FileName(1)), QByteArray("1\n2\n3\nfour older\n5\n6\n"));
    // Compared again, the other side keeps its edit.
    QVERIFY(f.frame->Compared());
    QCOMPARE(texts(f.right()), QStringList({"four new", "added!"}));
    QCOMPARE(f.frame->FileLines(2), QStringList({"1", "2", "3", "four new", "5", "6", "added!"}));
    QVERIFY(f.frame->SaveFile(2));
    QCOMPARE(TestFiles::read(f.frame->FileName(2)), QByteArray("1\n2\n3\nfour new\n5\n6\nadded!\n"));
}

void TestFilesFrame::fillerRowsNeverBecomeLines_data()
{
    // 0 saves the other side, 1 rewrites it on disk so it is reloaded, 2 drops a file onto it.
    QTest::addColumn<int>("action");
    QTest::newRow("other side saved") << 0;
    QTest::newRow("other side reloaded") << 1;
    QTest::newRow("file dropped on the other side") << 2;
}

void TestFilesFrame::fillerRowsNeverBecomeLines()
{
    QFETCH(int, action);
    Fixture f;
    QVERIFY(f.loadAndCompare("a\nb\nc\n", "a\nc\nd\n"));
    // "b" exists only on the left and "d" only on the right, so the right has a filler at row 1
    // and "d" at row 3.
    QCOMPARE(texts(f.right()), QStringList({"a", QString(), "c", "d"}));
    // "d" becomes "d!", so side 2 is edited before the other side changes.
    f.right().MoveCaret(QPoint(1, 3));
    f.right().InsertText(QStringLiteral("!"));
    f.frame->AskSaveFileName = [](const QString &s) { return s; };
    switch (action) {
    case 0:
        f.left().MoveCaret(QPoint(1, 0));
        f.left().InsertText(QStringLiteral("1"));
        QVERIFY(f.frame->SaveFile(1));
        break;
    case 1:
        TestFiles::write(f.frame->FileName(1), "new\n");
        // The later time makes the rewrite count as newer, so the unedited left pane is reloaded
        // and the comparison ends.
        touchLater(f.frame->FileName(1), 5);
        f.frame->CheckFilesChanged();
        break;
    default:
        dropFile(f.left().viewport(), f.write(QStringLiteral("dropped.txt"), "dropped\n"));
        break;
    }
    // A save keeps the comparison (compared anew); the others end it.
    QCOMPARE(f.frame->Compared(), action == 0);
    QCOMPARE(f.frame->FileLines(2), QStringList({"a", "c", "d!"}));
    if (action != 0) {
        // Once the comparison ends, the filler row is dropped from the pane, leaving three real
        // lines with automatic numbering.
        QCOMPARE(texts(f.right()), QStringList({"a", "c", "d!"}));
        QCOMPARE(f.right().Lines().Count(), 3);
        QVERIFY(f.right().AutoLineNum());
    }
    QVERIFY(f.frame->CaptionModified(2));
    // The saved bytes confirm that no filler row became an empty line.
    QVERIFY(f.frame->SaveFile(2));
    QCOMPARE(TestFiles::read(f.frame->FileName(2)), QByteArray("a\nc\nd!\n"));
}

void TestFilesFrame::emptiedPaneCanBeSaved()
{
    Fixture f;
    QVERIFY(f.loadAndCompare("a\nb\n", "a\nc\n"));
    f.right().setFocus();
    // Deleting everything leaves a pane with zero rows, and it still counts as edited and savable.
    f.right().SelectAll();
    f.right().DeleteSelection();
    QCOMPARE(f.right().Lines().Count(), 0);
    QVERIFY(f.commands.Save2->isEnabled());
    QVERIFY(f.frame->SideEdited(2));
    {
        ScriptedUserInteraction ui;
        ui.confirmations.enqueue(UserInteraction::No);
        QVERIFY(!f.frame->CompareFiles());
        // Here the prompt is recorded among the discard texts, and the No answer keeps the emptied
        // pane.
        QCOMPARE(ui.discardTexts,
                 QStringList({QStringLiteral("Changes will be lost if you proceed with this compare.\nContinue? ...")}));
    }
    f.frame->AskSaveFileName = [](const QString &s) { return s; };
    QVERIFY(f.frame->SaveFile(2));
    // The saved file is empty, and the side no longer counts as edited.
    QCOMPARE(TestFiles::read(f.frame->FileName(2)), QByteArray());
    QVERIFY(!f.frame->SideEdited(2));
}

void TestFilesFrame::replacingAnEditedSideAsksFirst_data()
{
    // Each row opens or drops "other.txt" onto the edited side 2 and answers the save prompt. It
    // then gives the expected bytes of the edited file on disk and the texts the pane shows
    // afterwards.
    QTest::addColumn<bool>("drop");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QByteArray>("onDisk");
    QTest::addColumn<QStringList>("shown");
    // Cancel leaves both the disk and the edited pane as they were.
    QTest::newRow("open, cancel") << false << int(UserInteraction::Cancel) << QByteArray("line b\n")
                                  << QStringList{"line b2"};
    // No discards the edit, so the file on disk is unchanged and the new file is shown.
    QTest::newRow("open, discard") << false << int(UserInteraction::No) << QByteArray("line b\n")
                                   << QStringList{"other"};
    // Yes saves the edit first, then shows the new file.
    QTest::newRow("open, save") << false << int(UserInteraction::Yes) << QByteArray("line b2\n")
                                << QStringList{"other"};
    QTest::newRow("drop, cancel") << true << int(UserInteraction::Cancel) << QByteArray("line b\n")
                                  << QStringList{"line b2"};
    QTest::newRow("drop, save") << true << int(UserInteraction::Yes) << QByteArray("line b2\n")
                                << QStringList{"other"};
}

void TestFilesFrame::replacingAnEditedSideAsksFirst()
{
    QFETCH(bool, drop);
    QFETCH(int, answer);
    QFETCH(QByteArray, onDisk);
    QFETCH(QStringList, shown);
    Fixture f;
    QVERIFY(f.loadAndCompare("line a\n", "line b\n"));
    const QString edited = f.frame->FileName(2);
    f.right().MoveCaret(QPoint(6, 0));
    f.right().InsertText(QStringLiteral("2"));
    const QString other = f.write(QStringLiteral("other.txt"), "other\n");
    ScriptedUserInteraction ui;
    // The answer is stored as an int in the data table and converted back to the enum here.
    ui.confirmations.enqueue(UserInteraction::Answer(answer));
    if (drop) {
        dropFile(f.right().viewport(), other);
        // Polls after the drop because the prompt need not be shown while the drop event is being
        // sent.
        QTRY_COMPARE(ui.confirmTexts.size(), 1);
    } else {
        // The open dialog is replaced by a callback that always picks the other file. Triggering
        // the command follows the same path as the menu.
        f.frame->AskOpenFileName = [&](const QString &, const QString &) { return other; };
        f.commands.Open2->trigger();
    }
    // The prompt names the edited file's full path.
    QCOMPARE(ui.discardTexts, QStringList({QStringLiteral("Save changes to\n") + edited + QStringLiteral(" ?  ")}));
    QCOMPARE(TestFiles::read(edited), onDisk);
    // Polls because the new file may be shown only after the event loop runs.
    QTRY_COMPARE(texts(f.right()), shown);
    QCOMPARE(ui.unexpected, 0);
}

void TestFilesFrame::emptyFileComparesWithNonEmpty()
{
    Fixture f;
    f.load("", "a\nb\n");
    // An empty file can still be compared, and all of the other file's lines count as added.
    QVERIFY(f.commands.Compare->isEnabled());
    QVERIFY(f.frame->CompareFiles());
    QCOMPARE(f.frame->Rows().added(), 2);
    QCOMPARE(tags(f.left()), QList<int>({0, 0}));
    QCOMPARE(tags(f.right()), QList<int>({1, 2}));
    QCOMPARE(f.frame->SummaryText(), QStringLiteral("  2 lines added, 0 lines modified, 0 lines deleted.  "));
    // And the other way round, counted in the singular.
    f.load("a\n", "");
    QVERIFY(f.frame->CompareFiles());
    QCOMPARE(f.frame->SummaryText(), QStringLiteral("  0 lines added, 0 lines modified, 1 line deleted.  "));
}

void TestFilesFrame::currentDifferenceIsMarkedAndScrolledIntoView()
{
    Fixture f(QSize(700, 300));
    QByteArray a, b;
    for (int i = 0; i < 300; ++i) {
        a += "line " + QByteArray::number(i) + '\n';
        b += "line " + QByteArray::number(i) + (i == 40 || i == 41 || i == 250 ? "!\n" : "\n");
    }
    QVERIFY(f.loadAndCompare(a, b));
    // A row is visible when it lies between TopLine and TopLine plus the number of visible lines.
    auto visible = [](const TCodeEdit &pane, int row) {
        return row >= pane.TopLine() && row < pane.TopLine() + pane.VisibleLines();
    };
    // A comparison starts at its first difference, marked in both panes.
    QCOMPARE(f.left().CaretPos().y(), 40);
    // The current block runs from row 40 to 41, and the right pane marks the same rows.
    QCOMPARE(f.frame->CurrentDiffFirst(), 40);
    QCOMPARE(f.frame->CurrentDiffLast(), 41);
    QCOMPARE(f.right().MarkedFirst(), 40);
    QVERIFY(visible(f.left(), 40) && visible(f.left(), 41));
    QVERIFY(visible(f.right(), 41));
    // Moving to the block at 250 scrolls it into view in both panes, and moving back brings 40..41
    // back into view.
    f.frame->NextDiff();
    QCOMPARE(f.frame->CurrentDiffFirst(), 250);
    QCOMPARE(f.right().MarkedLast(), 250);
    QVERIFY(visible(f.left(), 250));
    QVERIFY(visible(f.right(), 250));
    f.frame->PrevDiff();
    QCOMPARE(f.frame->CurrentDiffFirst(), 40);
    QVERIFY(visible(f.left(), 40) && visible(f.left(), 41));
    // Off the differences nothing is marked.
    f.left().MoveCaret(QPoint(0, 100));
    QCOMPARE(f.frame->CurrentDiffFirst(), -1);
    QCOMPARE(f.right().MarkedFirst(), -1);
}

void TestFilesFrame::recompareAfterTypingKeepsCaretAndEdits()
{
    Fixture f;
    QVERIFY(f.loadAndCompare("a\nb1\nc\n", "a\nB1\nc\nd\n"));
    QCOMPARE(f.frame->Rows().modified(), 1);
    // Make the modified line equal: the rows stay, only their colours change.
    f.left().setFocus();
    // Selects the "b" at the start of row 1, then types "B" over it, so the left line equals the
    // right line.
    f.left().Select(f.left().Lines().OffsetOf(QPoint(0, 1)), f.left().Lines().OffsetOf(QPoint(1, 1)));
    f.left().InsertText(QStringLiteral("B"));
    // The recompare after typing is polled. The rows stay as they were, the modified block becomes
    // equal, and the "d" row remains added.
    QTRY_COMPARE(f.frame->Rows().modified(), 0);
    QCOMPARE(f.frame->Rows().added(), 1);
    // The caret stays right after the typed character, and the edit can still be undone.
    QCOMPARE(f.left().CaretPos(), QPoint(1, 1));
    QCOMPARE(rowColor(f.left(), 1), f.left().Color());
    QVERIFY(f.left().CanUndo());
    QVERIFY(f.frame->CaptionModified(1));

    // A new line changes the rows: the caret stays on its line of text.
    f.left().MoveCaret(QPoint(0, 0));
    // Inserting a whole line moves the caret down to the start of the next row.
    f.left().InsertText(QStringLiteral("x\n"));
    QCOMPARE(f.left().CaretPos(), QPoint(0, 1));
    // Now "x" is counted as deleted and paired with a filler on the right, and the filler row for
    // "d" appears on the left. The caret stays on the line "a", in row 1.
    QTRY_COMPARE(f.frame->Rows().deleted(), 1);
    QCOMPARE(texts(f.left()), QStringList({"x", "a", "B1", "c", QString()}));
    QCOMPARE(texts(f.right()), QStringList({QString(), "a", "B1", "c", "d"}));
    QCOMPARE(f.left().CaretPos(), QPoint(0, 1));
    QCOMPARE(f.frame->SummaryText(), QStringLiteral("  1 line added, 0 lines modified, 1 line deleted.  "));
    QVERIFY(f.frame->CaptionModified(1));
    // Only side 1 was edited; rows added or moved on side 2 do not mark it as modified.
    QVERIFY(!f.frame->CaptionModified(2));

    f.frame->AskSaveFileName = [](const QString &s) { return s; };
    QVERIFY(f.frame->SaveFile(1));
    // The save leaves out the filler row at the end of the left pane.
    QCOMPARE(TestFiles::read(f.frame->FileName(1)), QByteArray("x\na\nB1\nc\n"));
}

void TestFilesFrame::goToLine()
{
    Fixture f;
    QVERIFY(f.loadAndCompare("1\n2\n3\n4\n5\n6\n", "1\n4\n5\n6\n"));
    f.frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.frame.get()));
    f.right().setFocus();
    QTRY_VERIFY(f.right().hasFocus());
    ScriptedUserInteraction ui;
    // The queued input answers the prompt that the command shows.
    ui.inputs.enqueue(QStringLiteral("3"));
    f.commands.GoToLineCmd->trigger();
    // The prompt gives the range of real lines in the focused side's file, 1 to 4, not the row
    // count.
    QCOMPARE(ui.prompts, QStringList({QStringLiteral("Line number (1 - 4):")}));
    // Line 3 of file 2 stands in row 4, below the filler rows.
    QCOMPARE(f.right().CaretPos(), QPoint(0, 4));
    QCOMPARE(f.right().Lines().GetLineObj(4).Tag, 3);
    QVERIFY(f.frame->GoToLine(2));
    QCOMPARE(f.right().CaretPos().y(), 3);
    const int beeps = f.frame->BeepCount();
    // A number out of range and a text that is not a number each beep and leave the caret where it
    // was.
    ui.inputs.enqueue(QStringLiteral("99"));
    f.commands.GoToLineCmd->trigger();
    ui.inputs.enqueue(QStringLiteral("two"));
    f.commands.GoToLineCmd->trigger();
    QCOMPARE(f.frame->BeepCount(), beeps + 2);
    QCOMPARE(f.right().CaretPos().y(), 3);
}

void TestFilesFrame::horizontalScrollFollows()
{
    Fixture f(QSize(600, 300));
    // 400 characters make both panes scroll horizontally in a 600-pixel window.
    const QByteArray longLine(400, 'x');
    QVERIFY(f.loadAndCompare(longLine + "\nsame\n", longLine + "y\nsame\n"));
    // Setting either pane's horizontal scroll bar moves the other pane to the same first visible
    // column, in both directions.
    f.left().horizontalScrollBar()->setValue(120);
    QCOMPARE(f.left().LeftCol(), 120);
    QCOMPARE(f.right().LeftCol(), 120);
    f.right().horizontalScrollBar()->setValue(30);
    QCOMPARE(f.left().LeftCol(), 30);
}

// Creates the application object and runs every test slot of TestFilesFrame, in declaration order.
QTEST_MAIN(TestFilesFrame)
#include "tst_filesframe.moc"
