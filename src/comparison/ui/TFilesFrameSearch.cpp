// TFilesFrame: find, replace and go to line.
#include "TFilesFrame.h"

#include "TCodeEdit.h"
#include "TReplaceForm.h"
#include "UserInteraction.h"

#include <algorithm>

namespace {

// Only ASCII digits and letters count as word characters, so an underscore or an accented letter
// ends a word.
bool isWordChar(QChar c)
{
    const ushort u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

// A match is a whole word when the characters just before pos and just after pos + length are not
// word characters; the line's ends count as boundaries.
bool wholeWordAt(const QString &line, int pos, int length)
{
    if (pos > 0 && isWordChar(line.at(pos - 1)))
        return false;
    const int end = pos + length;
    return end >= line.size() || !isWordChar(line.at(end));
}

} // namespace

// ---------------------------------------------------------------- search

void TFilesFrame::Find()
{
    if (!AskFind(m_findInfo))
        return;
    m_findGiven = true;
    RepeatFind();
}

void TFilesFrame::RepeatFind(bool forwards)
{
    // With no pattern yet, this opens the Find dialog instead, and Find comes back here once it is
    // confirmed.
    if (!m_findGiven || m_findInfo.FindText.isEmpty()) {
        Find();
        return;
    }
    m_search.SetPattern(m_findInfo.FindText);
    m_search.SetCaseSensitive(!m_findInfo.IgnoreCase);
    // The pane searched is the second one if it has focus, otherwise the last active pane, falling
    // back to the first.
    TCodeEdit *pane = m_pane[1]->hasFocus() ? m_pane[1] : (m_lastActive ? m_lastActive.data() : m_pane[0]);
    const bool found = forwards ? FindForward(pane) : FindBackward(pane);
    if (!found)
        beep();
}

bool TFilesFrame::findInLine(TCodeEdit *pane, int line, int fromCol, int beforeCol, bool last, int &found)
{
    // Read without keeping a copy: a search through a large file must not hold it all.
    const QString text = pane->Lines().LineText(line);
    m_search.SetText(text);
    const int length = int(m_findInfo.FindText.size());
    found = -1;
    // Walks every match on the line in order. A match left of fromCol is skipped, and the walk
    // stops at the first match at or past beforeCol (-1 means no bound). With last false the first
    // match that passes is kept; with last true the walk goes on, so found ends as the rightmost
    // match.
    for (int pos = m_search.FindFirst(); pos >= 0; pos = m_search.FindNext()) {
        if (pos < fromCol)
            continue;
        if (beforeCol >= 0 && pos >= beforeCol)
            break;
        if (m_findInfo.WholeWords && !wholeWordAt(text, pos, length))
            continue;
        found = pos;
        if (!last)
            break;
    }
    return found >= 0;
}

void TFilesFrame::selectMatch(TCodeEdit *pane, int line, int col)
{
    // The line's Offset plus the column gives the absolute text offset, and the selection always
    // spans the pattern's length.
    const int offset = pane->Lines().GetLineObj(line).Offset + col;
    pane->SetSelStart(offset);
    pane->SetSelLength(int(m_findInfo.FindText.size()));
    pane->ScrollCaretIntoView();
}

bool TFilesFrame::FindForward(TCodeEdit *pane)
{
    m_search.SetPattern(m_findInfo.FindText);
    m_search.SetCaseSensitive(!m_findInfo.IgnoreCase);
    const TLines &lines = pane->Lines();
    const QPoint caret = pane->CaretPos();
    if (caret.y() < 0 || caret.y() >= lines.Count())
        return false;
    int col = -1;
    for (int line = caret.y(); line < lines.Count(); ++line) {
        // Only the caret line starts at the caret column. After a match is selected the caret sits
        // after it, so the next search begins past it.
        if (findInLine(pane, line, line == caret.y() ? caret.x() : 0, -1, false, col)) {
            selectMatch(pane, line, col);
            return true;
        }
    }
    return false;
}

bool TFilesFrame::FindBackward(TCodeEdit *pane)
{
    m_search.SetPattern(m_findInfo.FindText);
    m_search.SetCaseSensitive(!m_findInfo.IgnoreCase);
    const TLines &lines = pane->Lines();
    const QPoint caret = pane->CaretPos();
    if (caret.y() < 0 || caret.y() >= lines.Count())
        return false;
    const int length = int(m_findInfo.FindText.size());
    // The current match is selected with the caret after it: skip it.
    const int selStart = pane->SelLength() > 0 ? lines.PointOf(pane->SelStart()).x() : caret.x();
    // When a match is selected, only matches starting before it count. Otherwise a match must end
    // at or before the caret: for caret column 10 and length 3 the bound is 8, so the last match
    // allowed starts at 7 and ends at 10.
    const int before = pane->SelLength() == length ? selStart : caret.x() - length + 1;
    int col = -1;
    // A bound of zero or less leaves nothing on the caret line, so the search goes straight to the
    // lines above.
    if (before > 0 && findInLine(pane, caret.y(), 0, before, true, col)) {
        selectMatch(pane, caret.y(), col);
        return true;
    }
    for (int line = caret.y() - 1; line >= 0; --line) {
        if (findInLine(pane, line, 0, -1, true, col)) {
            selectMatch(pane, line, col);
            return true;
        }
    }
    return false;
}

void TFilesFrame::Replace()
{
    if (!AskReplace(m_findInfo))
        return;
    m_findGiven = true;
    ReplaceWith(m_findInfo);
}

int TFilesFrame::ReplaceWith(const TFindInfo &info)
{
    m_findInfo = info;
    // An empty find text clears m_findGiven, so a later RepeatFind reopens the dialog.
    m_findGiven = !info.FindText.isEmpty();
    if (!m_findGiven)
        return 0;
    TCodeEdit *pane = m_pane[1]->hasFocus() ? m_pane[1] : (m_lastActive ? m_lastActive.data() : m_pane[0]);
    auto next = [&] { return info.Forwards ? FindForward(pane) : FindBackward(pane); };
    auto replaceSelection = [&] {
        pane->InsertText(info.ReplaceText);
        if (!info.Forwards) {
            // Searching backwards goes on from the start of the replaced text.
            const int start = pane->CaretOffset() - int(info.ReplaceText.size());
            pane->SetSelStart(start);
        }
    };
    int count = 0;
    if (info.PromptOnReplace) {
        bool all = false;
        while (next()) {
            // Once All has been answered, the prompt is skipped and each further match is
            // replaced.
            TReplaceAnswer answer = TReplaceAnswer::All;
            if (!all) {
                const QPoint point = pane->TextPosToClient(pane->CaretPos());
                answer = AskReplacePrompt(pane->viewport(), point);
            }
            if (answer == TReplaceAnswer::Cancel)
                break;
            // A skipped match stays selected, and the next search moves past it in either
            // direction.
            if (answer == TReplaceAnswer::Skip)
                continue;
            replaceSelection();
            ++count;
            // A plain yes ends the loop after one replacement unless the request was Replace All.
            if (answer == TReplaceAnswer::All)
                all = true;
            else if (!info.ReplaceAll)
                break;
        }
    } else if (info.ReplaceAll) {
        while (next()) {
            replaceSelection();
            ++count;
        }
    } else if (next()) {
        replaceSelection();
        ++count;
    }
    if (count == 0)
        beep();
    return count;
}
// ---------------------------------------------------------------- go to line

void TFilesFrame::GoToLine()
{
    TCodeEdit *pane = ActivePane();
    // In a compared view the range shown is the source file's line count for the pane's side, not
    // the row count.
    const qsizetype count = m_compared ? sourceCount(side(pane) - 1) : pane->Lines().Count();
    QString value;
    if (!UserInteraction::current().inputBox(QStringLiteral("Go to Line"),
                                             QStringLiteral("Line number (1 - %1):").arg(count), value))
        return;
    bool ok = false;
    const int lineNo = value.trimmed().toInt(&ok);
    // Non-numeric input or a line that cannot be reached only beeps.
    if (!ok || !GoToLine(lineNo))
        beep();
}

bool TFilesFrame::GoToLine(int lineNo)
{
    TCodeEdit *pane = ActivePane();
    const TLines &lines = pane->Lines();
    if (lineNo < 1 || lines.Count() == 0)
        return false;
    int row = -1;
    if (m_compared) {
        // Rows carry their file line numbers; a line Show Diffs Only keeps out of
        // view lands on the next row shown.
        for (int r = 0; r < lines.Count() && row < 0; ++r)
            if (lines.GetLineObj(r).Tag >= lineNo)
                row = r;
    } else if (lineNo <= lines.Count()) {
        row = lineNo - 1;
    }
    if (row < 0)
        return false;
    pane->setFocus();
    // Recording the pane makes a later RepeatFind search here even when focus has moved on.
    m_lastActive = pane;
    pane->MoveCaret(QPoint(0, row));
    // The view scrolls only when the row is off screen, and then puts it mid-view. For 20 visible
    // lines and row 100 the top becomes 90; near the start the top clamps to 0.
    if (row < pane->TopLine() || row >= pane->TopLine() + pane->VisibleLines())
        pane->ScrollToLine(std::max(0, row - pane->VisibleLines() / 2));
    return true;
}
