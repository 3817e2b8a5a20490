/*
 * Runs a Qt Test suite over TCodeEdit in which each slot builds a fresh, shown editor through
 * makeEdit and drives it with synthetic keys, hand-made mouse and drop events, clipboard text and
 * direct calls. Text positions are QPoint(column, line), while selections and the caret also have
 * linear offsets obtained through OffsetOf. Several slots check the text, caret and selection
 * after an edit, then undo and redo to prove that the edit is one step that also restores the
 * caret. The painting tests grab the viewport into an image and read pixels at rows computed from
 * TopMargin and LineHeight, so they depend on that row layout.
 */
#include "TCodeEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <memory>

namespace {
// Shows the editor and waits until it is exposed, so that geometry, VisibleLines and grabs are
// real; text is assigned only afterwards, and an empty list leaves the store with no lines at all.
std::unique_ptr<TCodeEdit> makeEdit(const QStringList &text = {}, QSize size = QSize(400, 300))
{
    auto edit = std::make_unique<TCodeEdit>();
    edit->resize(size);
    edit->show();
    if (!QTest::qWaitForWindowExposed(edit.get()))
        qFatal("window not exposed");
    if (!text.isEmpty())
        edit->Lines().Assign(text);
    return edit;
}

QStringList textOf(const TCodeEdit &edit)
{
    return edit.Lines().ToStringList();
}

QImage viewportImage(TCodeEdit &edit)
{
    return edit.viewport()->grab().toImage();
}

// A pixel in the middle of text row `row` (0-based from the top line), right of the text.
QColor rowBackground(TCodeEdit &edit, int row)
{
    const QImage img = viewportImage(edit);
    // Vertical centre of the row: for row 2 with 15-pixel lines this is TopMargin + 30 + 7.
    const int y = TCodeEdit::TopMargin + row * edit.LineHeight() + edit.LineHeight() / 2;
    return img.pixelColor(img.width() - 20, y);
}
} // namespace

class TestCodeEdit : public QObject
{
    Q_OBJECT
private slots:
    void defaults();
    void emptyStore();
    void typingAtLineBoundaries_data();
    void typingAtLineBoundaries();
    void insertText_data();
    void insertText();
    void selectionWithShiftArrows_data();
    void selectionWithShiftArrows();
    void wordMovesAndHomeEnd();
    void pageKeysMoveCaretAndView();
    void wholeTextSelectionDelete();
    void clipboardCopyCutPaste();
    void readOnlyRefusesEdits();
    void undoRedoRestoreTextAndCaret();
    void undoLimitIsOneHundred();
    void mouseClickAndDoubleClick();
    void dragMovesSelection_data();
    void dragMovesSelection();
    void selectingPastTheEdgeScrolls();
    void droppedFilesSignal();
    void scrollToLineAndScrollBar();
    void wheelScrolls();
    void changeNotifications();
    void keyDownHandlerAndAlt();
    void paintColoursAndGutter();
    void gutterFromTagsOrBlank();
    void colourChangeRecoloursLines();
    void tabsExpandInGeometry();
};

void TestCodeEdit::defaults()
{
    auto edit = makeEdit();
    QCOMPARE(edit->ModifiedLineColor(), QColor(224, 224, 224));
    QVERIFY(edit->AutoLineNum());
    QVERIFY(!edit->ReadOnly());
    QVERIFY(!edit->WantTabs());
    QVERIFY(edit->font().fixedPitch());
    QVERIFY(edit->CharWidth() > 0);
    QVERIFY(edit->LineHeight() > 0);
    // VisibleLines is the number of whole rows below the top margin minus one; for example, 280
    // pixels of 14-pixel rows gives 20 - 1 = 19.
    QCOMPARE(edit->VisibleLines(), (edit->viewport()->height() - TCodeEdit::TopMargin) / edit->LineHeight() - 1);
    // Auto gutter: (digits of the line count + 1) character widths.
    edit->Lines().Assign(QStringList(120, QString("x")));
    // 120 lines have three digits, so the gutter is 3 + 1 = 4 character widths.
    QCOMPARE(edit->GutterWidth(), 4 * edit->CharWidth());
    edit->SetAutoLineNum(false);
    // Once automatic numbering is off, a negative width is clamped to 0.
    edit->SetGutterWidth(-5);
    QCOMPARE(edit->GutterWidth(), 0);
}

void TestCodeEdit::emptyStore()
{
    auto edit = makeEdit();
    const QImage img = viewportImage(*edit);
    // With no lines, the viewport shows only the background Color.
    QCOMPARE(img.pixelColor(img.width() - 5, img.height() / 2), edit->Color());
    // Backspace and Delete on an empty store must change nothing and record no undo step.
    QTest::keyClick(edit.get(), Qt::Key_Backspace);
    QTest::keyClick(edit.get(), Qt::Key_Delete);
    QCOMPARE(edit->Lines().Count(), 0);
    QVERIFY(!edit->CanUndo());
    QTest::keyClick(edit.get(), Qt::Key_Q);
    QCOMPARE(textOf(*edit), QStringList({"q"}));
    QCOMPARE(edit->CaretPos(), QPoint(1, 0));
    edit->Lines().Clear();
    // Return into an empty store creates just one empty line and leaves the caret at its start,
    // not on a second line.
    QTest::keyClick(edit.get(), Qt::Key_Return);
    QCOMPARE(textOf(*edit), QStringList({""}));
    QCOMPARE(edit->CaretPos(), QPoint(0, 0));
}

void TestCodeEdit::typingAtLineBoundaries_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QPoint>("caret");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QPoint>("caretAfter");
    const QStringList ab{"ab", "cd"};
    // Each row gives the caret as QPoint(column, line), applies one key, and states the expected
    // text and caret afterwards.
    QTest::newRow("char in middle") << ab << QPoint(1, 0) << int(Qt::Key_X) << QStringList{"axb", "cd"} << QPoint(2, 0);
    QTest::newRow("enter at column 0") << ab << QPoint(0, 1) << int(Qt::Key_Return) << QStringList{"ab", "", "cd"} << QPoint(0, 2);
    QTest::newRow("enter at end") << ab << QPoint(2, 0) << int(Qt::Key_Return) << QStringList{"ab", "", "cd"} << QPoint(0, 1);
    // Key_Enter behaves like Key_Return: splitting "cd" at column 1 leaves "c" and puts the caret
    // at the start of "d".
    QTest::newRow("enter splits") << ab << QPoint(1, 1) << int(Qt::Key_Enter) << QStringList{"ab", "c", "d"} << QPoint(0, 2);
    QTest::newRow("backspace in line") << ab << QPoint(2, 1) << int(Qt::Key_Backspace) << QStringList{"ab", "c"} << QPoint(1, 1);
    // Backspace at column 0 appends the line to the one above, and the caret lands at the old end
    // of that line, column 2.
    QTest::newRow("backspace joins") << ab << QPoint(0, 1) << int(Qt::Key_Backspace) << QStringList{"abcd"} << QPoint(2, 0);
    QTest::newRow("backspace removes empty previous") << QStringList{"", "cd"} << QPoint(0, 1) << int(Qt::Key_Backspace) << QStringList{"cd"} << QPoint(0, 0);
    // These boundary rows change nothing, and the test then expects no undo step at all.
    QTest::newRow("backspace at start") << ab << QPoint(0, 0) << int(Qt::Key_Backspace) << ab << QPoint(0, 0);
    QTest::newRow("delete joins next") << ab << QPoint(2, 0) << int(Qt::Key_Delete) << QStringList{"abcd"} << QPoint(2, 0);
    QTest::newRow("delete in line") << ab << QPoint(0, 1) << int(Qt::Key_Delete) << QStringList{"ab", "d"} << QPoint(0, 1);
    QTest::newRow("delete at very end") << ab << QPoint(2, 1) << int(Qt::Key_Delete) << ab << QPoint(2, 1);
}

void TestCodeEdit::typingAtLineBoundaries()
{
    QFETCH(QStringList, before);
    QFETCH(QPoint, caret);
    QFETCH(int, key);
    QFETCH(QStringList, after);
    QFETCH(QPoint, caretAfter);
    auto edit = makeEdit(before);
    edit->MoveCaret(caret);
    QTest::keyClick(edit.get(), Qt::Key(key));
    QCOMPARE(textOf(*edit), after);
    QCOMPARE(edit->CaretPos(), caretAfter);
    // The linear caret offset must stay in step with the point form of the caret.
    QCOMPARE(edit->CaretOffset(), edit->Lines().OffsetOf(caretAfter));
    QCOMPARE(edit->SelLength(), 0);
    // One undo step gives the text and the caret back.
    if (after != before) {
        edit->Undo();
        QCOMPARE(textOf(*edit), before);
        QCOMPARE(edit->CaretPos(), caret);
        edit->Redo();
        QCOMPARE(textOf(*edit), after);
        QCOMPARE(edit->CaretPos(), caretAfter);
    } else {
        // A key that changed nothing must not leave an undo step behind.
        QVERIFY(!edit->CanUndo());
    }
}

void TestCodeEdit::insertText_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QPoint>("caret");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QPoint>("caretAfter");
    // CRLF, LF and a lone CR each count as one break; the rest of the split line follows the last
    // inserted piece.
    QTest::newRow("two lines into a line") << QStringList{"xy"} << QPoint(1, 0) << "a\r\nb" << QStringList{"xa", "by"} << QPoint(1, 1);
    QTest::newRow("lf and cr breaks") << QStringList{"xy"} << QPoint(1, 0) << "a\nb\rc" << QStringList{"xa", "b", "cy"} << QPoint(1, 2);
    // A trailing break leaves the caret at column 0 of the split-off remainder "y".
    QTest::newRow("trailing break mid line") << QStringList{"xy"} << QPoint(1, 0) << "a\r\n" << QStringList{"xa", "y"} << QPoint(0, 1);
    QTest::newRow("lines at column 0") << QStringList{"xy"} << QPoint(0, 0) << "a\r\nb\r\n" << QStringList{"a", "b", "xy"} << QPoint(0, 2);
    // "a" becomes its own line and "bc" is put in front of "xy", so the caret ends after "bc" at
    // column 2.
    QTest::newRow("column 0 no break") << QStringList{"xy"} << QPoint(0, 0) << "a\r\nbc" << QStringList{"a", "bcxy"} << QPoint(2, 1);
    QTest::newRow("into empty store") << QStringList{} << QPoint(0, 0) << "hello" << QStringList{"hello"} << QPoint(5, 0);
    QTest::newRow("single line") << QStringList{"xy"} << QPoint(2, 0) << "zz" << QStringList{"xyzz"} << QPoint(4, 0);
}

void TestCodeEdit::insertText()
{
    QFETCH(QStringList, before);
    QFETCH(QPoint, caret);
    QFETCH(QString, text);
    QFETCH(QStringList, after);
    QFETCH(QPoint, caretAfter);
    auto edit = makeEdit(before);
    edit->MoveCaret(caret);
    edit->InsertText(text);
    QCOMPARE(textOf(*edit), after);
    QCOMPARE(edit->CaretPos(), caretAfter);
    // Pasting the same text through the clipboard and Ctrl+V gives the same result.
    auto pasted = makeEdit(before);
    pasted->MoveCaret(caret);
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(pasted.get(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(textOf(*pasted), after);
    QCOMPARE(pasted->CaretPos(), caretAfter);
    // InsertText is a single undo step.
    edit->Undo();
    QCOMPARE(textOf(*edit), before);
}

void TestCodeEdit::selectionWithShiftArrows_data()
{
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QPoint>("caret");
    // Every row starts on the text "one two", "two three", "x" and extends the selection with
    // Shift held.
    QTest::newRow("right x3") << QPoint(0, 0) << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right} << "one" << QPoint(3, 0);
    // Three steps from column 6 take "o", the line break and "t": the break is one caret step but
    // appears as "\r\n" in the selected text.
    QTest::newRow("right over line end") << QPoint(6, 0) << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right} << "o\r\nt" << QPoint(1, 1);
    QTest::newRow("left over line start") << QPoint(1, 1) << QList<int>{Qt::Key_Left, Qt::Key_Left} << "\r\nt" << QPoint(7, 0);
    QTest::newRow("down") << QPoint(4, 0) << QList<int>{Qt::Key_Down} << "two\r\ntwo " << QPoint(4, 1);
    QTest::newRow("end") << QPoint(4, 1) << QList<int>{Qt::Key_End} << "three" << QPoint(9, 1);
    QTest::newRow("up keeps preferred column") << QPoint(9, 1) << QList<int>{Qt::Key_Up} << "\r\ntwo three" << QPoint(7, 0);
}

void TestCodeEdit::selectionWithShiftArrows()
{
    QFETCH(QPoint, start);
    QFETCH(QList<int>, keys);
    QFETCH(QString, selected);
    QFETCH(QPoint, caret);
    auto edit = makeEdit({"one two", "two three", "x"});
    edit->MoveCaret(start);
    for (int key : keys)
        QTest::keyClick(edit.get(), Qt::Key(key), Qt::ShiftModifier);
    QCOMPARE(edit->GetSelText(), selected);
    QCOMPARE(edit->CaretPos(), caret);
    // The anchor stays where the selection began, whichever way the selection grew.
    QCOMPARE(edit->SelAnchor(), edit->Lines().OffsetOf(start));
    // A move without Shift collapses the selection.
    QTest::keyClick(edit.get(), Qt::Key_Left);
    QCOMPARE(edit->SelLength(), 0);
}

void TestCodeEdit::wordMovesAndHomeEnd()
{
    auto edit = makeEdit({"int  value = 1;", "  next"});
    edit->MoveCaret(QPoint(0, 0));
    // In "int  value = 1;", Ctrl+Right skips the word and its blanks to column 5, then skips
    // "value" and one blank to the "=" at column 11.
    QTest::keyClick(edit.get(), Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(edit->CaretPos(), QPoint(5, 0));
    QTest::keyClick(edit.get(), Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(edit->CaretPos(), QPoint(11, 0));
    QTest::keyClick(edit.get(), Qt::Key_End);
    // From the end of a line, the word move goes to column 0 of the next line and does not skip
    // that line's leading blanks.
    QTest::keyClick(edit.get(), Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(edit->CaretPos(), QPoint(0, 1));
    QTest::keyClick(edit.get(), Qt::Key_End);
    QTest::keyClick(edit.get(), Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(edit->CaretPos(), QPoint(2, 1));
    // Blanks back to column 0 lead to the end of the previous line.
    QTest::keyClick(edit.get(), Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(edit->CaretPos(), QPoint(15, 0));
    QTest::keyClick(edit.get(), Qt::Key_Home);
    QCOMPARE(edit->CaretPos(), QPoint(0, 0));
    QTest::keyClick(edit.get(), Qt::Key_End, Qt::ControlModifier);
    // Ctrl+End goes to the end of the last line, "  next", which is column 6.
    QCOMPARE(edit->CaretPos(), QPoint(6, 1));
    QTest::keyClick(edit.get(), Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(edit->CaretPos(), QPoint(0, 0));
    // Ctrl+Shift+Home selects from the caret back to the start of the text.
    QCOMPARE(edit->GetSelText(), QString("int  value = 1;\r\n  next"));
    QTest::keyClick(edit.get(), Qt::Key_A, Qt::ControlModifier);
    // Ctrl+A selects everything, so the selection length equals the end offset.
    QCOMPARE(edit->SelLength(), edit->Lines().EndOffset());
}

void TestCodeEdit::pageKeysMoveCaretAndView()
{
    QStringList text;
    for (int i = 0; i < 500; ++i)
        text << QString("line %1").arg(i);
    auto edit = makeEdit(text);
    // VisibleLines is the page size used by PageDown and PageUp.
    const int page = edit->VisibleLines();
    QVERIFY(page > 2);
    QTest::keyClick(edit.get(), Qt::Key_PageDown);
    // Starting from 0, PageDown moves both the caret and the top line down by one page.
    QCOMPARE(edit->CaretPos().y(), page);
    QCOMPARE(edit->TopLine(), page);
    QTest::keyClick(edit.get(), Qt::Key_PageDown);
    QTest::keyClick(edit.get(), Qt::Key_PageUp);
    QCOMPARE(edit->CaretPos().y(), page);
    QTest::keyClick(edit.get(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(edit->CaretPos().y(), 499);
    QVERIFY(edit->TopLine() <= 499 && edit->TopLine() + edit->VisibleLines() >= 499);
    QTest::keyClick(edit.get(), Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(edit->TopLine(), 0);
    QCOMPARE(edit->CaretPos(), QPoint(0, 0));
}

void TestCodeEdit::wholeTextSelectionDelete()
{
    auto edit = makeEdit({"first", "second", "third"});
    // Scrolling first lets the test check that deleting everything also resets TopLine to 0.
    edit->ScrollToLine(1);
    edit->SelectAll();
    QTest::keyClick(edit.get(), Qt::Key_Delete);
    QCOMPARE(edit->Lines().Count(), 0);
    QCOMPARE(edit->CaretPos(), QPoint(0, 0));
    QCOMPARE(edit->TopLine(), 0);
    edit->Undo();
    QCOMPARE(textOf(*edit), QStringList({"first", "second", "third"}));
    // Undo restores the deleted selection as well as the text.
    QCOMPARE(edit->GetSelText(), QString("first\r\nsecond\r\nthird"));
    // Typing over the whole text starts a fresh line.
    edit->SelectAll();
    QTest::keyClick(edit.get(), Qt::Key_N);
    QCOMPARE(textOf(*edit), QStringList({"n"}));
    edit->SelectAll();
    QTest::keyClick(edit.get(), Qt::Key_Return);
    // Return over the whole text leaves two empty lines, with the caret on the second.
    QCOMPARE(textOf(*edit), QStringList({"", ""}));
    QCOMPARE(edit->CaretPos(), QPoint(0, 1));
    // Four undos unwind both replacements; the test checks only that the original text is back.
    edit->Undo();
    edit->Undo();
    edit->Undo();
    edit->Undo();
    QCOMPARE(textOf(*edit), QStringList({"first", "second", "third"}));
    // A partial multi-line selection joins its first and last lines.
    edit->Select(2, edit->Lines().OffsetOf(QPoint(3, 2)));
    QTest::keyClick(edit.get(), Qt::Key_Backspace);
    QCOMPARE(textOf(*edit), QStringList({"fird"}));
    QCOMPARE(edit->CaretPos(), QPoint(2, 0));
}

void TestCodeEdit::clipboardCopyCutPaste()
{
    auto edit = makeEdit({"alpha beta", "gamma"});
    QClipboard *clip = QGuiApplication::clipboard();
    clip->setText("unchanged");
    edit->CopyToClipboard(); // empty selection: clipboard untouched
    QCOMPARE(clip->text(), QString("unchanged"));
    edit->Select(6, edit->Lines().OffsetOf(QPoint(2, 1)));
    QTest::keyClick(edit.get(), Qt::Key_C, Qt::ControlModifier);
    // The clipboard receives an LF break, although GetSelText reports "\r\n".
    QCOMPARE(clip->text(), QString("beta\nga"));
    QTest::keyClick(edit.get(), Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(textOf(*edit), QStringList({"alpha mma"}));
    // Cut leaves the caret where the selection started.
    QCOMPARE(edit->CaretPos(), QPoint(6, 0));
    QTest::keyClick(edit.get(), Qt::Key_End);
    QTest::keyClick(edit.get(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(textOf(*edit), QStringList({"alpha mmabeta", "ga"}));
    // Pasting "beta\nga" at the end of "alpha mma" splits it into two lines and leaves the caret
    // after "ga".
    QCOMPARE(edit->CaretPos(), QPoint(2, 1));
    // Pasting over a selection replaces it; one undo brings the selection back.
    edit->Select(0, 5);
    clip->setText("ALPHA");
    edit->PasteFromClipboard();
    QCOMPARE(textOf(*edit), QStringList({"ALPHA mmabeta", "ga"}));
    edit->Undo();
    QCOMPARE(textOf(*edit), QStringList({"alpha mmabeta", "ga"}));
    QCOMPARE(edit->GetSelText(), QString("alpha"));
}

void TestCodeEdit::readOnlyRefusesEdits()
{
    auto edit = makeEdit({"keep"});
    // In read-only mode every editing path must be refused: typed keys, cut, paste and InsertText.
    edit->SetReadOnly(true);
    edit->SelectAll();
    QTest::keyClick(edit.get(), Qt::Key_X, Qt::ControlModifier);
    // Cut still copies the selection even though it cannot remove it.
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("keep"));
    QTest::keyClick(edit.get(), Qt::Key_Delete);
    QTest::keyClick(edit.get(), Qt::Key_Z);
    QTest::keyClick(edit.get(), Qt::Key_V, Qt::ControlModifier);
    edit->InsertText("more");
    QCOMPARE(textOf(*edit), QStringList({"keep"}));
    // Refused edits leave no undo step.
    QVERIFY(!edit->CanUndo());
}

void TestCodeEdit::undoRedoRestoreTextAndCaret()
{
    auto edit = makeEdit({"abc", "def"});
    // Records the text and caret around each action, so that undo and redo can be checked against
    // them one step at a time.
    struct Step
    {
        QStringList textBefore;
        QPoint caretBefore;
        QStringList textAfter;
        QPoint caretAfter;
    };
    QList<Step> steps;
    // Moves the caret first, so caretBefore is the point that undo must restore.
    auto step = [&](QPoint caret, auto &&action) {
        edit->MoveCaret(caret);
        Step s{textOf(*edit), edit->CaretPos(), {}, {}};
        action();
        s.textAfter = textOf(*edit);
        s.caretAfter = edit->CaretPos();
        steps.append(s);
    };
    // Trace from "abc","def": typing gives "axbc"; Return splits it into "ax","bc"; Backspace
    // rejoins "axbc"; Delete removes "c" to leave "axb"; Delete at the line end joins to "axbdef";
    // the insert gives "axbZ","def".
    step(QPoint(1, 0), [&] { QTest::keyClick(edit.get(), Qt::Key_X); });
    step(QPoint(2, 0), [&] { QTest::keyClick(edit.get(), Qt::Key_Return); });
    step(QPoint(0, 1), [&] { QTest::keyClick(edit.get(), Qt::Key_Backspace); });
    step(QPoint(3, 0), [&] { QTest::keyClick(edit.get(), Qt::Key_Delete); });
    step(QPoint(3, 0), [&] { QTest::keyClick(edit.get(), Qt::Key_Delete); });
    step(QPoint(3, 0), [&] { edit->InsertText("Z\r\n"); });
    QCOMPARE(steps.last().textAfter, QStringList({"axbZ", "def"}));
    // Each of the six actions, including the join and the two-line insert, is one undo entry.
    QCOMPARE(edit->UndoStore().Count(), 6);

    // Undo runs newest first, and each step must give back both the text and the caret recorded
    // before that action.
    for (int i = steps.size() - 1; i >= 0; --i) {
        QVERIFY(edit->CanUndo());
        edit->Undo();
        QCOMPARE(textOf(*edit), steps[i].textBefore);
        QCOMPARE(edit->CaretPos(), steps[i].caretBefore);
    }
    QVERIFY(!edit->CanUndo());
    // Redo in the original order replays each recorded after-state.
    for (const Step &s : steps) {
        QVERIFY(edit->CanRedo());
        edit->Redo();
        QCOMPARE(textOf(*edit), s.textAfter);
        QCOMPARE(edit->CaretPos(), s.caretAfter);
    }
    QVERIFY(!edit->CanRedo());
    // A replacement is one step, and undoing it brings the replaced selection back.
    edit->Select(0, 3);
    edit->InsertText("Q");
    QCOMPARE(textOf(*edit), QStringList({"QZ", "def"}));
    edit->Undo();
    QCOMPARE(textOf(*edit), QStringList({"axbZ", "def"}));
    QCOMPARE(edit->GetSelText(), QString("axb"));
    // A new edit after undo drops the redo steps.
    QTest::keyClick(edit.get(), Qt::Key_Q);
    QVERIFY(!edit->CanRedo());
}

void TestCodeEdit::undoLimitIsOneHundred()
{
    auto edit = makeEdit({""});
    // Types 101 characters, one more than the history holds.
    for (int i = 0; i < 101; ++i)
        QTest::keyClick(edit.get(), Qt::Key_A);
    QCOMPARE(edit->Lines()[0].size(), 101);
    int undone = 0;
    while (edit->CanUndo()) {
        edit->Undo();
        ++undone;
    }
    // The oldest step, the first "a", is dropped, so undo stops at one "a" with the caret after
    // it.
    QCOMPARE(undone, 100);
    QCOMPARE(textOf(*edit), QStringList({"a"}));
    QCOMPARE(edit->CaretPos(), QPoint(1, 0));
}

void TestCodeEdit::mouseClickAndDoubleClick()
{
    auto edit = makeEdit({"alpha beta_gamma", "x"});
    const int cw = edit->CharWidth();
    const int lh = edit->LineHeight();
    // Returns the pixel at the left edge of column col and the vertical middle of row line.
    auto at = [&](int col, int line) {
        return QPoint(edit->GutterWidth() + TCodeEdit::LeftMargin + col * cw, TCodeEdit::TopMargin + line * lh + lh / 2);
    };
    QCOMPARE(edit->TextPosToClient(QPoint(3, 1)), QPoint(at(3, 1).x(), TCodeEdit::TopMargin + lh));
    QCOMPARE(edit->ClientToTextPos(at(3, 0)), QPoint(3, 0));
    // Column 40 clamps to the end of "alpha beta_gamma", which is column 16.
    QCOMPARE(edit->ClientToTextPos(at(40, 0)), QPoint(16, 0));
    QCOMPARE(edit->ClientToTextPos(QPoint(50, 250)), QPoint(1, 1)); // below the text: end of the last line
    QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, at(3, 0));
    QCOMPARE(edit->CaretPos(), QPoint(3, 0));
    QTest::mouseClick(edit->viewport(), Qt::LeftButton, Qt::ShiftModifier, at(1, 1));
    // Shift+click extends the selection from the caret at (3,0) to (1,1).
    QCOMPARE(edit->GetSelText(), QString("ha beta_gamma\r\nx"));
    QSignalSpy dbl(edit.get(), &TCodeEdit::OnDblClick);
    // Half a character right of column 7 lands inside "beta"; the double-click emits OnDblClick
    // once and selects only "beta", so the test expects "_" to end the word.
    QTest::mouseDClick(edit->viewport(), Qt::LeftButton, {}, at(7, 0) + QPoint(cw / 2, 0));
    QCOMPARE(dbl.count(), 1);
    QCOMPARE(edit->GetSelText(), QString("beta"));
    // A click in the gutter does not move the caret.
    QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, QPoint(2, at(0, 1).y()));
    QCOMPARE(edit->GetSelText(), QString("beta"));
}

void TestCodeEdit::dragMovesSelection_data()
{
    QTest::addColumn<int>("dropCol");
    QTest::addColumn<int>("dropLine");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("selected");
    // Every row drags "hello" from the start of "hello world"; the rows give the drop column and
    // line.
    QTest::newRow("after the selection") << 11 << 0 << QStringList{" worldhello", "next"} << "hello";
    QTest::newRow("to the next line") << 2 << 1 << QStringList{" world", "nehelloxt"} << "hello";
    // Dropping inside the dragged selection leaves the text unchanged and keeps the selection.
    QTest::newRow("dropped inside the selection") << 4 << 0 << QStringList{"hello world", "next"} << "hello";
    // Releasing at the press point counts as a click: nothing moves and the selection collapses.
    QTest::newRow("click inside the selection") << 2 << 0 << QStringList{"hello world", "next"} << "";
}

void TestCodeEdit::dragMovesSelection()
{
    QFETCH(int, dropCol);
    QFETCH(int, dropLine);
    QFETCH(QStringList, after);
    QFETCH(QString, selected);
    auto edit = makeEdit({"hello world", "next"});
    edit->Select(0, 5);
    const int cw = edit->CharWidth();
    const int lh = edit->LineHeight();
    auto at = [&](int col, int line) {
        return QPoint(edit->GutterWidth() + TCodeEdit::LeftMargin + col * cw, TCodeEdit::TopMargin + line * lh + lh / 2);
    };
    QWidget *vp = edit->viewport();
    const QPoint from = at(2, 0);
    const QPoint to = at(dropCol, dropLine);
    // The events are built by hand so that the move carries the held left button in its buttons
    // state.
    QMouseEvent press(QEvent::MouseButtonPress, from, vp->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(vp, &press);
    QCOMPARE(edit->GetSelText(), QString("hello")); // pressing inside keeps the selection
    QMouseEvent move(QEvent::MouseMove, to, vp->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(vp, &move);
    QCOMPARE(edit->GetSelText(), QString("hello"));
    QMouseEvent release(QEvent::MouseButtonRelease, to, vp->mapToGlobal(to), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(vp, &release);
    QCOMPARE(textOf(*edit), after);
    QCOMPARE(edit->GetSelText(), selected);
    // Only the rows that moved text have an undo step, and one undo and one redo cover the whole
    // move.
    if (after.first() != "hello world") {
        edit->Undo();
        QCOMPARE(textOf(*edit), QStringList({"hello world", "next"}));
        edit->Redo();
        QCOMPARE(textOf(*edit), after);
    }
}

void TestCodeEdit::selectingPastTheEdgeScrolls()
{
    auto edit = makeEdit(QStringList(200, QString("text")));
    QWidget *vp = edit->viewport();
    // Presses on row 2, then holds the mouse two pixels above the viewport's bottom edge.
    const QPoint from(edit->GutterWidth() + 20, TCodeEdit::TopMargin + edit->LineHeight() * 2);
    const QPoint bottom(from.x(), vp->height() - 2);
    QMouseEvent press(QEvent::MouseButtonPress, from, vp->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(vp, &press);
    QMouseEvent move(QEvent::MouseMove, bottom, vp->mapToGlobal(bottom), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(vp, &move);
    // The move alone scrolls the view by one line.
    QCOMPARE(edit->TopLine(), 1);
    // Resting at the edge keeps scrolling and extending the selection.
    QTRY_VERIFY(edit->TopLine() >= 4);
    QMouseEvent release(QEvent::MouseButtonRelease, bottom, vp->mapToGlobal(bottom), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(vp, &release);
    const int top = edit->TopLine();
    // The caret follows the scrolling selection down to the last visible rows.
    QVERIFY(edit->CaretPos().y() >= top + edit->VisibleLines() - 1);
    QCOMPARE(edit->SelAnchor(), edit->Lines().OffsetOf(QPoint(2, 2)));
    // After release, no further scrolling may happen.
    QTest::qWait(150);
    QCOMPARE(edit->TopLine(), top);
}

void TestCodeEdit::droppedFilesSignal()
{
    auto edit = makeEdit({"x"});
    QWidget *vp = edit->viewport();
    // Sends a drag-enter event and then a drop event, and returns false if either one is refused.
    auto drop = [&](const QList<QUrl> &urls) {
        QMimeData mime;
        mime.setUrls(urls);
        QDragEnterEvent enter(QPoint(50, 20), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(vp, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropEvent(QPointF(50, 20), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(vp, &dropEvent);
        return dropEvent.isAccepted();
    };
    const QList<QUrl> files{QUrl::fromLocalFile("/tmp/one file.txt"), QUrl::fromLocalFile("/tmp/two.txt")};
    // With no OnDropFiles receiver, the viewport does not accept drops.
    QVERIFY(!edit->acceptDrops());
    QVERIFY(!drop(files));

    QStringList names;
    bool accept = false;
    // The receiver gets each name with accepted set to false and decides through the reference.
    auto connection = connect(edit.get(), &TCodeEdit::OnDropFiles, this, [&](const QString &name, bool &accepted) {
        names << name;
        QVERIFY(!accepted);
        accepted = accept;
    });
    // Connecting a receiver turns drop acceptance on, and disconnecting it below turns it off
    // again.
    QVERIFY(edit->acceptDrops());
    QVERIFY(!drop(files));
    accept = true;
    QVERIFY(drop(files));
    // The test expects one name per drop, the first file's local path, whether the receiver
    // accepts it or not.
    QCOMPARE(names, QStringList({"/tmp/one file.txt", "/tmp/one file.txt"}));
    // A non-local URL is refused.
    QVERIFY(!drop({QUrl("https://example.org/x.txt")}));
    disconnect(connection);
    QVERIFY(!edit->acceptDrops());
}

void TestCodeEdit::scrollToLineAndScrollBar()
{
    QStringList text;
    text.reserve(100000);
    for (int i = 0; i < 100000; ++i)
        text << QString::number(i);
    auto edit = makeEdit(text);
    QSignalSpy scrolled(edit.get(), &TCodeEdit::OnScroll);
    QScrollBar *bar = edit->verticalScrollBar();
    // The scroll bar's range matches MaxTopLine.
    QCOMPARE(bar->maximum(), edit->MaxTopLine());
    // MaxTopLine is count - VisibleLines + 1; with 20 visible lines that is 99981.
    QCOMPARE(edit->MaxTopLine(), 100000 - edit->VisibleLines() + 1);
    edit->ScrollToLine(54321);
    QCOMPARE(edit->TopLine(), 54321);
    QCOMPARE(bar->value(), 54321);
    // Each change of the top line emits OnScroll once, whether it comes from ScrollToLine or from
    // the bar.
    QCOMPARE(scrolled.count(), 1);
    bar->setValue(777);
    QCOMPARE(edit->TopLine(), 777);
    QCOMPARE(scrolled.count(), 2);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // A page step of the bar is the whole-row count, which is one more than VisibleLines.
    QCOMPARE(edit->TopLine(), 777 + (edit->viewport()->height() - TCodeEdit::TopMargin) / edit->LineHeight());
    edit->ScrollToLine(1000000);
    // ScrollToLine clamps its argument to the range 0 to MaxTopLine.
    QCOMPARE(edit->TopLine(), edit->MaxTopLine());
    edit->ScrollToLine(-3);
    QCOMPARE(edit->TopLine(), 0);
    // Scrolling does not move the caret; the caret line can then be brought into view.
    edit->MoveCaret(QPoint(0, 90000));
    QCOMPARE(edit->TopLine(), 90000 - edit->VisibleLines());
    edit->ScrollToLine(10);
    QCOMPARE(edit->CaretPos(), QPoint(0, 90000));
    QCOMPARE(viewportImage(*edit).isNull(), false);

    // Lines added one at a time outside a bracket share one scroll-bar refresh.
    edit->Lines().Clear();
    for (int i = 0; i < 500; ++i)
        edit->Lines().Add(QString::number(i));
    // The refresh is deferred, so the test waits for the maximum to catch up.
    QTRY_COMPARE(bar->maximum(), edit->MaxTopLine());
    QCOMPARE(edit->MaxTopLine(), 500 - edit->VisibleLines() + 1);
}

void TestCodeEdit::wheelScrolls()
{
    QStringList text(300, QString("w"));
    auto edit = makeEdit(text);
    QWidget *vp = edit->viewport();
    // An angle delta of -120 is one wheel notch towards the end of the text.
    QWheelEvent wheel(QPointF(50, 50), vp->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(vp, &wheel);
    QVERIFY(edit->TopLine() > 0);
    // Wheel scrolling keeps the scroll bar in step with TopLine.
    QCOMPARE(edit->TopLine(), edit->verticalScrollBar()->value());
}

void TestCodeEdit::changeNotifications()
{
    auto edit = makeEdit({"abc", "def"});
    QSignalSpy caret(edit.get(), &TCodeEdit::OnCaretPtChange);
    QSignalSpy selection(edit.get(), &TCodeEdit::OnSelectionChange);
    QSignalSpy changed(&edit->Lines(), &TLines::OnChange);
    QTest::keyClick(edit.get(), Qt::Key_Right);
    // A plain move emits only the caret signal, because the selection was empty both before and
    // after.
    QCOMPARE(caret.count(), 1);
    QCOMPARE(selection.count(), 0);
    QTest::keyClick(edit.get(), Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(caret.count(), 2);
    QCOMPARE(selection.count(), 1);
    QTest::keyClick(edit.get(), Qt::Key_Left); // collapses: empty now, not empty before
    QCOMPARE(selection.count(), 2);
    QTest::keyClick(edit.get(), Qt::Key_Up); // caret stays on (1, 0)
    // OnCaretPtChange fires even when the position does not change.
    QCOMPARE(caret.count(), 3);
    // Caret and selection changes never emit the store's OnChange.
    QCOMPARE(changed.count(), 0);
    QTest::keyClick(edit.get(), Qt::Key_Z);
    QCOMPARE(changed.count(), 1);
    QTest::keyClick(edit.get(), Qt::Key_Delete, Qt::ControlModifier); // does nothing
    QCOMPARE(changed.count(), 1);
}

void TestCodeEdit::keyDownHandlerAndAlt()
{
    auto edit = makeEdit({"ab"});
    QList<int> seen;
    // The handler sees every key before the editor does; setting handled stops the editor's own
    // action for that key.
    connect(edit.get(), &TCodeEdit::OnKeyDown, this, [&](QKeyEvent *event, bool &handled) {
        seen << event->key();
        handled = event->key() == Qt::Key_X;
    });
    QTest::keyClick(edit.get(), Qt::Key_X);
    QTest::keyClick(edit.get(), Qt::Key_Right, Qt::AltModifier);
    // X was handled and Alt+Right is ignored by the editor, so the text and the caret are
    // unchanged.
    QCOMPARE(textOf(*edit), QStringList({"ab"}));
    QCOMPARE(edit->CaretPos(), QPoint(0, 0));
    QTest::keyClick(edit.get(), Qt::Key_Y);
    // Y is not handled, so it is typed at the caret, column 0.
    QCOMPARE(textOf(*edit), QStringList({"yab"}));
    seen.removeAll(Qt::Key_Alt); // QTest presses the modifier key first
    QCOMPARE(seen, (QList<int>{Qt::Key_X, Qt::Key_Right, Qt::Key_Y}));
}

void TestCodeEdit::paintColoursAndGutter()
{
    auto edit = makeEdit({"plain", "coloured", "edited", "after"});
    // Row 1 gets an explicit colour, row 2 is edited by Put, and row 3 gets an explicit colour
    // plus a highlight over its first three characters.
    edit->Lines().SetLineColor(1, QColor(255, 255, 160));
    edit->Lines().Put(2, "edited!");
    const QColor add(192, 255, 192);
    edit->Lines().SetLineColor(3, add);
    edit->Lines().SetHighlights(3, {{0, 3}});
    QCOMPARE(rowBackground(*edit, 0), edit->Color());
    QCOMPARE(rowBackground(*edit, 1), QColor(255, 255, 160));
    // A line changed by Put is painted with ModifiedLineColor.
    QCOMPARE(rowBackground(*edit, 2), edit->ModifiedLineColor());
    QCOMPARE(rowBackground(*edit, 3), add);
    const QImage img = viewportImage(*edit);
    const int textLeft = edit->GutterWidth() + TCodeEdit::LeftMargin;
    // One pixel below the top of row 3, inside the highlighted span.
    const int y3 = TCodeEdit::TopMargin + 3 * edit->LineHeight() + 1;
    // Highlighted characters use the line colour darkened by HighlightDarkness; past the three
    // highlighted characters the plain line colour shows.
    QCOMPARE(img.pixelColor(textLeft + 1, y3).rgb(), add.darker(edit->HighlightDarkness()).rgb());
    QCOMPARE(img.pixelColor(textLeft + 3 * edit->CharWidth() + 1, y3), add);
    // The gutter: its colour (unfocused here) and the two dividing lines.
    const QColor gutter = edit->hasFocus() ? QColor(238, 238, 170) : QColor(208, 208, 208);
    QCOMPARE(img.pixelColor(1, img.height() - 2), gutter);
    // A dark line lies on the gutter's last pixel column, with a light line just inside it.
    QCOMPARE(img.pixelColor(edit->GutterWidth() - 1, 1), QColor(128, 128, 128));
    QCOMPARE(img.pixelColor(edit->GutterWidth() - 2, 1), QColor(192, 192, 192));
    // A selection paints the highlight colour behind its characters.
    edit->Select(0, 3);
    const QImage sel = viewportImage(*edit);
    const QColor selColour = sel.pixelColor(textLeft + 1, TCodeEdit::TopMargin + 1);
    // The test checks only that the selection colour differs from the background.
    QVERIFY(selColour != edit->Color());
}

void TestCodeEdit::gutterFromTagsOrBlank()
{
    auto edit = makeEdit({"a", "b", "c"});
    edit->SetAutoLineNum(false);
    edit->SetGutterWidth(40);
    edit->Lines().SetLineTag(0, 7);
    edit->Lines().SetLineTag(2, 9);
    // No handler: the gutter stays blank.
    const QImage blank = viewportImage(*edit);
    const QColor gutter = blank.pixelColor(1, 1);
    // Every second pixel row of the gutter, up to 3 pixels short of its 40-pixel width, must be a
    // single colour.
    for (int y = 0; y < blank.height(); y += 2)
        for (int x = 0; x < 37; ++x)
            QCOMPARE(blank.pixelColor(x, y), gutter);
    QList<QPair<int, int>> cells;
    QList<QRect> rects;
    connect(edit.get(), &TCodeEdit::OnPaintLeftMargin, this,
            [&](QPainter *p, const QRect &r, int lineNo, int tag) {
                // The handler is called with the painter's brush already set to GutterColor.
                QCOMPARE(p->brush().color(), edit->GutterColor());
                cells.append({lineNo, tag});
                rects.append(r);
            });
    // Grabbing repaints the viewport, which calls the handler once per line.
    viewportImage(*edit);
    // Line numbers are 1-based, and an untagged line passes tag 0.
    QCOMPARE(cells, (QList<QPair<int, int>>{{1, 7}, {2, 0}, {3, 9}}));
    // Each cell is 3 pixels narrower than the gutter and one row high.
    QCOMPARE(rects.at(1), QRect(0, TCodeEdit::TopMargin + edit->LineHeight(), 37, edit->LineHeight()));
}

void TestCodeEdit::colourChangeRecoloursLines()
{
    auto edit = makeEdit({"a", "b"});
    const QColor old = edit->Color();
    edit->Lines().SetLineColor(1, Qt::red);
    edit->SetColor(QColor(250, 250, 240));
    // Changing Color recolours the lines that had the old default but leaves explicitly coloured
    // lines alone.
    QCOMPARE(edit->Lines().GetLineObj(0).Color, QColor(250, 250, 240));
    QCOMPARE(edit->Lines().GetLineObj(1).Color, QColor(Qt::red));
    QVERIFY(old != edit->Color());
    edit->Lines().Add("c");
    // Lines added later take the new Color.
    QCOMPARE(edit->Lines().GetLineObj(2).Color, QColor(250, 250, 240));
}

void TestCodeEdit::tabsExpandInGeometry()
{
    auto edit = makeEdit({"\tx\ty"});
    edit->SetWantTabs(true);
    // Each tab takes TabWidth columns wherever it starts: in "\tx\ty", x sits at TabWidth and y at
    // TabWidth + 1 + TabWidth.
    QCOMPARE(edit->ScreenCol(0, 1), TCodeEdit::TabWidth);
    QCOMPARE(edit->ScreenCol(0, 3), 2 * TCodeEdit::TabWidth + 1);
    // Screen column TabWidth + 1 is the start of the second tab, which is character 2.
    QCOMPARE(edit->CharIndexOfScreenCol(0, TCodeEdit::TabWidth + 1), 2);
    const int cw = edit->CharWidth();
    const QPoint pixel(edit->GutterWidth() + TCodeEdit::LeftMargin + (TCodeEdit::TabWidth + 1) * cw,
                       TCodeEdit::TopMargin + 2);
    QCOMPARE(edit->ClientToTextPos(pixel), QPoint(2, 0));
    edit->MoveCaret(QPoint(0, 0));
    // With WantTabs on, Tab inserts a tab character instead of moving focus.
    QTest::keyClick(edit.get(), Qt::Key_Tab);
    QCOMPARE(edit->Lines()[0], QString("\t\tx\ty"));
}

QTEST_MAIN(TestCodeEdit)
#include "tst_codeedit.moc"
