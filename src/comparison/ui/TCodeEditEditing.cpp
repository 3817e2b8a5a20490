// TCodeEdit: typing, deleting, inserting, the clipboard and undo.
#include "TCodeEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QScopedValueRollback>

#include <algorithm>

namespace {

// Cuts text at each CR, LF or CRLF pair, so mixed line ends give the same pieces: "a\r\nb\n\nc"
// yields "a", "b", "", "c", and empty text yields no pieces at all.
QStringList splitLines(const QString &text)
{
    QStringList pieces;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            pieces.append(text.mid(start, i - start));
            // A CR directly followed by LF is one break; skipping the LF here keeps it from ending
            // a second, empty piece.
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    // A trailing line break ends the last piece; it does not start an empty one.
    if (start < n)
        pieces.append(text.mid(start));
    return pieces;
}
} // namespace

// ---------------------------------------------------------------- editing

void TCodeEdit::recordTyped(int key, QPoint pointBefore, int offsetBefore)
{
    TUndoItem item;
    item.Kind = ukTyped;
    item.PointBefore = pointBefore;
    item.OffsetBefore = offsetBefore;
    item.AnchorBefore = offsetBefore;
    item.PointAfter = m_caretPos;
    item.EndOffset = m_caretOffset;
    item.AddedText = QString(QChar(key));
    m_undo.Add(item);
}

void TCodeEdit::recordDeleted(int key, QPoint pointAfter, int offsetAfter, const QString &removed)
{
    // Records one Backspace or Delete. Every position is the caret after the removal. RemovedText
    // is the lost character, or "\r" when two lines were joined. AddedText keeps the key code (8
    // or 7) as a one-character string.
    TUndoItem item;
    item.Kind = ukDeleted;
    item.PointBefore = pointAfter;
    item.OffsetBefore = offsetAfter;
    item.AnchorBefore = offsetAfter;
    item.PointAfter = pointAfter;
    item.EndOffset = offsetAfter;
    item.RemovedText = removed;
    item.AddedText = QString(QChar(key));
    m_undo.Add(item);
}

// Takes the codes the key handler sends: 13 Enter, 9 Tab, 8 Backspace, 7 Delete, and any code from
// 32 to 0xFFFF except 127 as a printable character; everything else is dropped. All changes happen
// inside one TLinesUpdate bracket, and the closing placeCaret re-clamps and resyncs the offset
// after whichever branch ran.
void TCodeEdit::InsertChar(int key)
{
    if (m_readOnly)
        return;
    const bool isChar = key >= 32 && key != 127 && key <= 0xFFFF;
    if (!(key == 7 || key == 8 || key == 9 || key == 13 || isChar))
        return;
    TLines &lines = *m_lines;
    {
        TLinesUpdate bracket(lines);
        // An empty store has no line to edit: Backspace and Delete do nothing, and every other key
        // first creates one empty line.
        if (lines.Count() == 0) {
            if (key == 7 || key == 8)
                return;
            lines.Add(QString());
            placeCaret(QPoint(0, 0));
            collapseSelection();
            // On an empty store Enter only creates that first line, so a single Enter yields one
            // empty line, not two.
            if (key == 13) {
                m_preferredCol = 0;
                restartCaretBlink();
                ScrollCaretIntoView();
                notifyChanges();
                return;
            }
        }

        QPoint newPos = m_caretPos;
        // Replacing the whole text leaves an empty store; typing starts a line again.
        auto deleteSelectionKeepLine = [&] {
            DeleteSelection();
            if (lines.Count() == 0) {
                lines.Add(QString());
                placeCaret(QPoint(0, 0));
                collapseSelection();
            }
        };
        if (key == 13) {
            deleteSelectionKeepLine();
            const QPoint before = m_caretPos;
            const int offsetBefore = m_caretOffset;
            const QString s = lines.Get(before.y());
            // Splitting at column 0 inserts an empty line above, and at or past the end inserts
            // one below, so the caret line is only rewritten when it is really cut; for example
            // "abcd" with the caret at 2 becomes "ab" and "cd". In every case the caret goes to
            // column 0 of the next line.
            if (before.x() == 0)
                lines.Insert(before.y(), QString());
            else if (before.x() >= s.size())
                lines.Insert(before.y() + 1, QString());
            else {
                lines.Put(before.y(), s.left(before.x()));
                lines.Insert(before.y() + 1, s.mid(before.x()));
            }
            newPos = QPoint(0, before.y() + 1);
            placeCaret(newPos);
            recordTyped(key, before, offsetBefore);
        } else if (key == 9 || isChar) {
            // A typed character or tab replaces any selection first, then goes in at the caret
            // column, and the caret moves one to the right.
            deleteSelectionKeepLine();
            const QPoint before = m_caretPos;
            const int offsetBefore = m_caretOffset;
            QString s = lines.Get(before.y());
            s.insert(before.x(), QChar(key));
            lines.Put(before.y(), s);
            newPos = QPoint(before.x() + 1, before.y());
            placeCaret(newPos);
            recordTyped(key, before, offsetBefore);
        } else if (key == 8) {
            // Backspace with a selection deletes just the selection.
            if (SelLength() > 0) {
                DeleteSelection();
                newPos = m_caretPos;
            } else if (m_caretPos.x() > 0) {
                QString s = lines.Get(m_caretPos.y());
                const QString removed = s.mid(m_caretPos.x() - 1, 1);
                s.remove(m_caretPos.x() - 1, 1);
                lines.Put(m_caretPos.y(), s);
                newPos = QPoint(m_caretPos.x() - 1, m_caretPos.y());
                placeCaret(newPos);
                recordDeleted(key, newPos, m_caretOffset, removed);
            } else if (m_caretPos.y() > 0) {
                // At column 0 Backspace joins this line onto the previous one; when the previous
                // line is empty it is simply removed, which leaves the same text. The caret lands
                // at the old end of the previous line, for example column 2 after "ab".
                const int line = m_caretPos.y();
                const QString prev = lines.Get(line - 1);
                if (prev.isEmpty()) {
                    lines.Delete(line - 1);
                } else {
                    lines.Put(line - 1, prev + lines.Get(line));
                    lines.Delete(line);
                }
                newPos = QPoint(int(prev.size()), line - 1);
                placeCaret(newPos);
                recordDeleted(key, newPos, m_caretOffset, QStringLiteral("\r"));
            }
        } else if (key == 7) {
            // Delete at the end of any line but the last pulls the next line up; inside a line it
            // removes the character right of the caret; at the end of the last line it does
            // nothing. newPos still holds the caret, since forward deletion does not move it.
            const int count = lines.Count();
            const int len = lines.GetLineObj(m_caretPos.y()).Len;
            if (SelLength() > 0) {
                DeleteSelection();
                newPos = m_caretPos;
            } else if (m_caretPos.x() >= len && m_caretPos.y() < count - 1) {
                const int line = m_caretPos.y();
                lines.Put(line, lines.Get(line) + lines.Get(line + 1));
                lines.Delete(line + 1);
                placeCaret(newPos);
                recordDeleted(key, newPos, m_caretOffset, QStringLiteral("\r"));
            } else if (m_caretPos.x() < len) {
                QString s = lines.Get(m_caretPos.y());
                const QString removed = s.mid(m_caretPos.x(), 1);
                s.remove(m_caretPos.x(), 1);
                lines.Put(m_caretPos.y(), s);
                placeCaret(newPos);
                recordDeleted(key, newPos, m_caretOffset, removed);
            }
        }
        placeCaret(newPos);
        // Every edit resets the column that Up and Down aim for to where the caret now is.
        m_preferredCol = m_caretPos.x();
        collapseSelection();
        restartCaretBlink();
        ScrollCaretIntoView();
    }
    viewport()->update();
    notifyChanges();
}

void TCodeEdit::DeleteSelection()
{
    // Nothing happens when there is no selection or the control is read-only. The undo item is
    // written before the store changes, while GetSelText can still read the text being removed.
    if (SelLength() == 0 || m_readOnly)
        return;
    TLines &lines = *m_lines;
    const int start = SelStart();
    const int end = start + SelLength();
    const QPoint ps = lines.PointOf(start);
    const QPoint pe = lines.PointOf(end);

    TUndoItem item;
    item.Kind = ukSelDeleted;
    item.PointBefore = m_caretPos;
    item.OffsetBefore = m_caretOffset;
    item.AnchorBefore = m_selAnchor;
    item.PointAfter = ps;
    item.OffsetAfter = start;
    item.EndOffset = start;
    item.RemovedText = GetSelText();
    m_undo.Add(item);

    const int last = lines.Count() - 1;
    // A selection from (0,0) to the end of the last line covers everything, and the store is
    // cleared to no lines at all rather than one empty line; callers that type afterwards add a
    // line back.
    if (ps == QPoint(0, 0) && pe == QPoint(lines.GetLineObj(last).Len, last)) {
        lines.Clear();
    } else {
        TLinesUpdate bracket(lines);
        // Otherwise the head of the first line and the tail of the last are joined into the first
        // line and the lines between are removed: selecting from (2,0) to (1,2) over "abc", "de",
        // "fg" leaves the single line "abg".
        lines.Put(ps.y(), lines.Get(ps.y()).left(ps.x()) + lines.Get(pe.y()).mid(pe.x()));
        lines.DeleteLines(ps.y() + 1, pe.y() - ps.y());
        placeCaret(ps);
        collapseSelection();
    }
    placeCaret(ps);
    collapseSelection();
    viewport()->update();
}

// Rebuilds the selected text with "\r\n" between lines, matching the two characters an offset
// counts per break, so the result has exactly SelLength characters.
QString TCodeEdit::GetSelText() const
{
    if (SelLength() == 0)
        return QString();
    const TLines &lines = *m_lines;
    const QPoint ps = lines.PointOf(SelStart());
    const QPoint pe = lines.PointOf(SelStart() + SelLength());
    if (ps.y() == pe.y())
        return lines.Get(ps.y()).mid(ps.x(), pe.x() - ps.x());
    QString out;
    out.reserve(SelLength());
    out += QStringView(lines.Get(ps.y())).mid(ps.x());
    for (int y = ps.y() + 1; y < pe.y(); ++y) {
        out += QLatin1String("\r\n");
        out += lines.Get(y);
    }
    out += QLatin1String("\r\n");
    out += QStringView(lines.Get(pe.y())).left(pe.x());
    return out;
}

// Replaces any selection by text, which may hold CR, LF or CRLF breaks, and leaves the caret just
// after the inserted text. An empty text still deletes the selection.
void TCodeEdit::InsertText(const QString &text)
{
    if (m_readOnly)
        return;
    TLines &lines = *m_lines;
    {
        TLinesUpdate bracket(lines);
        DeleteSelection();
        if (text.isEmpty())
            return;
        if (lines.Count() == 0) {
            lines.Add(QString());
            placeCaret(QPoint(0, 0));
            collapseSelection();
        }
        const QPoint before = m_caretPos;
        const int offsetBefore = m_caretOffset;
        const QString line = lines.Get(before.y());
        const QString head = line.left(before.x());
        const QString tail = line.mid(before.x());
        QStringList pieces = splitLines(text);
        const bool endsWithBreak = text.endsWith(QLatin1Char('\r')) || text.endsWith(QLatin1Char('\n'));

        QPoint caret;
        // With the caret inside a line, the line is cut into head and tail: the first piece joins
        // the head and the tail joins the last piece. For example "abcd" with the caret at 2 and
        // text "X\nY" gives "abX" and "Ycd", caret at (1, y+1). A trailing break adds an empty
        // last piece so the tail starts its own line.
        if (before.x() > 0) {
            if (endsWithBreak)
                pieces.append(QString());
            const int lastLine = before.y() + int(pieces.size()) - 1;
            const int lastCol = pieces.size() == 1 ? before.x() + int(pieces.first().size()) : int(pieces.last().size());
            QString lastText = pieces.size() == 1 ? head + pieces.first() : pieces.last();
            lastText += tail;
            if (pieces.size() == 1) {
                lines.Put(before.y(), lastText);
            } else {
                lines.Put(before.y(), head + pieces.first());
                QStringList rest = pieces.mid(1);
                rest.last() = lastText;
                lines.InsertLines(before.y() + 1, rest);
            }
            caret = QPoint(lastCol, lastLine);
        } else if (endsWithBreak) {
            lines.InsertLines(before.y(), pieces);
            caret = QPoint(0, before.y() + int(pieces.size()));
        } else {
            // Otherwise all but the last piece become lines above, and the last piece is prefixed
            // to the caret line: "A\nB" at (0,y) gives "A", then "B" plus the old line, caret at
            // (1, y+1).
            const QString lastPiece = pieces.takeLast();
            lines.InsertLines(before.y(), pieces);
            const int lastLine = before.y() + int(pieces.size());
            lines.Put(lastLine, lastPiece + lines.Get(lastLine));
            caret = QPoint(int(lastPiece.size()), lastLine);
        }
        placeCaret(caret);
        collapseSelection();
        m_preferredCol = m_caretPos.x();

        // One ukInserted item covers the whole text; a replaced selection was already recorded by
        // DeleteSelection.
        TUndoItem item;
        item.Kind = ukInserted;
        item.PointBefore = before;
        item.OffsetBefore = offsetBefore;
        item.AnchorBefore = offsetBefore;
        item.PointAfter = m_caretPos;
        item.EndOffset = m_caretOffset;
        item.AddedText = text;
        m_undo.Add(item);
        restartCaretBlink();
        ScrollCaretIntoView();
    }
    viewport()->update();
    notifyChanges();
}

void TCodeEdit::CopyToClipboard()
{
    QString text = GetSelText();
    if (text.isEmpty())
        return;
    // Other programs on this desktop expect LF line ends on the clipboard.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QGuiApplication::clipboard()->setText(text);
}

void TCodeEdit::CutToClipboard()
{
    // DeleteSelection does nothing while read-only, so a cut then only copies.
    CopyToClipboard();
    DeleteSelection();
    ScrollCaretIntoView();
    notifyChanges();
}

void TCodeEdit::PasteFromClipboard()
{
    if (m_readOnly)
        return;
    // The clipboard text goes in as it is; splitLines treats LF, CR and CRLF breaks alike.
    InsertText(QGuiApplication::clipboard()->text());
    notifyChanges();
}

void TCodeEdit::Undo()
{
    m_undo.Undo();
}

void TCodeEdit::Redo()
{
    m_undo.Redo();
}

void TCodeEdit::UndoMoveCaret(QPoint point)
{
    placeCaret(point);
    collapseSelection();
}

void TCodeEdit::UndoSelect(int anchor, int caretOffset)
{
    placeCaret(m_lines->PointOf(caretOffset));
    // The caret goes through placeCaret, which clamps it, but the anchor is set directly, so it is
    // clamped here to the store's offsets.
    m_selAnchor = std::clamp(anchor, 0, m_lines->EndOffset());
}

void TCodeEdit::UndoReplayed()
{
    // After a replay the caret may be anywhere, so the vertical target column, caret blink, view
    // and listeners are all brought up to date.
    m_preferredCol = m_caretPos.x();
    restartCaretBlink();
    ScrollCaretIntoView();
    viewport()->update();
    notifyChanges();
}

