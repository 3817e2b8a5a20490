// TCodeEdit: keys, the mouse, focus, dropped files and the context menu.
#include "TCodeEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaMethod>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QUrl>

#include <algorithm>

namespace {

// Every code unit up to space, tabs and control characters included, counts as a gap between words
// for Ctrl+Left and Ctrl+Right.
bool isBlank(QChar c)
{
    return c.unicode() <= 32;
}

} // namespace

// ---------------------------------------------------------------- events

bool TCodeEdit::event(QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(e);
        // With WantTabs set, a Tab without Ctrl or Alt goes straight to keyPressEvent, which keeps
        // the base class from using it to move focus; Ctrl+Tab and Alt+Tab still pass through.
        if (m_wantTabs && ke->key() == Qt::Key_Tab && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            keyPressEvent(ke);
            return true;
        }
    } else if (e->type() == QEvent::ShortcutOverride) {
        // Plain editing keys belong to the text, not to a window shortcut.
        auto *ke = static_cast<QKeyEvent *>(e);
        // Shift and keypad flags are masked, so Shift+arrows and keypad Enter count as plain keys.
        const auto mods = ke->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        if (mods == Qt::NoModifier) {
            switch (ke->key()) {
            case Qt::Key_Delete: case Qt::Key_Backspace: case Qt::Key_Home: case Qt::Key_End:
            case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down:
            case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_Return: case Qt::Key_Enter:
                e->accept();
                return true;
            default:
                // Any key that produces printable text is also claimed, so typing a letter is
                // never taken by a single-key shortcut.
                if (!ke->text().isEmpty() && ke->text().at(0).unicode() >= 32) {
                    e->accept();
                    return true;
                }
            }
        }
    }
    return QAbstractScrollArea::event(e);
}

// Moves the caret for the navigation keys, and shift extends the selection. Page keys scroll the
// view and the caret by the same number of lines.
void TCodeEdit::handleNavigation(QKeyEvent *event, bool ctrl, bool shift)
{
    const TLines &lines = *m_lines;
    const int count = lines.Count();
    QPoint p = m_caretPos;
    bool horizontal = false;
    // Length of line y clamped into the store, or 0 for an empty store, so keys at the ends never
    // read outside it.
    auto lineLen = [&](int y) { return count == 0 ? 0 : lines.GetLineObj(std::clamp(y, 0, count - 1)).Len; };

    switch (event->key()) {
    case Qt::Key_PageUp:
        setTopLine(m_topLine - m_visibleLines);
        p.ry() -= m_visibleLines;
        break;
    case Qt::Key_PageDown:
        setTopLine(m_topLine + m_visibleLines);
        p.ry() += m_visibleLines;
        break;
    case Qt::Key_Home:
        p = ctrl ? QPoint(0, 0) : QPoint(0, p.y());
        horizontal = true;
        break;
    case Qt::Key_End:
        p = ctrl ? QPoint(lineLen(count - 1), count - 1) : QPoint(lineLen(p.y()), p.y());
        horizontal = true;
        break;
    // Left at column 0 wraps to the end of the previous line; Right at a line's end wraps to the
    // start of the next.
    case Qt::Key_Left:
        if (ctrl)
            p = wordLeft(p);
        else if (p.x() > 0)
            p.rx() -= 1;
        else if (p.y() > 0)
            p = QPoint(lineLen(p.y() - 1), p.y() - 1);
        horizontal = true;
        break;
    case Qt::Key_Right:
        if (ctrl)
            p = wordRight(p);
        else if (p.x() < lineLen(p.y()))
            p.rx() += 1;
        else if (p.y() < count - 1)
            p = QPoint(0, p.y() + 1);
        horizontal = true;
        break;
    case Qt::Key_Up:
        p.ry() -= 1;
        break;
    case Qt::Key_Down:
        p.ry() += 1;
        break;
    default:
        return;
    }
    // Vertical moves aim for the column remembered from the last horizontal move, so the caret
    // returns to it after passing shorter lines. For example, with the caret at column 10, Down
    // onto a 3-character line goes no further than column 3, but preferredCol stays 10 and the
    // next Down onto a long line aims for 10 again.
    if (!horizontal)
        p.setX(std::max(m_preferredCol, p.x()));
    moveCaretTo(p, shift);
    if (horizontal)
        m_preferredCol = m_caretPos.x();
}

// Skips blanks to the left, then the word before them, landing on that word's first character. If
// only blanks lie between the caret and column 0, it jumps to the end of the previous line. For
// example, "foo  bar" from column 5 goes to 0.
QPoint TCodeEdit::wordLeft(QPoint p) const
{
    if (m_lines->Count() == 0)
        return p;
    const QString &s = m_lines->Get(p.y());
    int c = std::min<int>(p.x(), int(s.size()));
    while (c > 0 && isBlank(s.at(c - 1)))
        --c;
    if (c == 0)
        return p.y() > 0 ? QPoint(m_lines->GetLineObj(p.y() - 1).Len, p.y() - 1) : QPoint(0, 0);
    while (c > 0 && !isBlank(s.at(c - 1)))
        --c;
    return QPoint(c, p.y());
}

// Skips the rest of the current word, then the blanks after it, landing on the next word's start:
// "foo  bar" from 0 goes to 5. At or past a line's end it moves to the next line's start, or stays
// at the end of the last line.
QPoint TCodeEdit::wordRight(QPoint p) const
{
    const int count = m_lines->Count();
    if (count == 0)
        return p;
    const QString &s = m_lines->Get(p.y());
    const int len = int(s.size());
    if (p.x() >= len)
        return p.y() < count - 1 ? QPoint(0, p.y() + 1) : QPoint(len, p.y());
    int c = p.x();
    while (c < len && !isBlank(s.at(c)))
        ++c;
    while (c < len && isBlank(s.at(c)))
        ++c;
    return QPoint(c, p.y());
}

void TCodeEdit::keyPressEvent(QKeyEvent *event)
{
    bool handled = false;
    // Listeners see every key first and can stop the control's own handling.
    emit OnKeyDown(event, handled);
    if (handled) {
        event->accept();
        return;
    }
    const auto mods = event->modifiers();
    // Alt combinations are ignored, so they propagate to the parent.
    if (mods & Qt::AltModifier) {
        event->ignore();
        return;
    }
    const bool ctrl = mods & Qt::ControlModifier;
    const bool shift = mods & Qt::ShiftModifier;
    const int key = event->key();
    // The key is accepted here; only the default branch hands it back, when it typed nothing.
    event->accept();

    if (ctrl && key == Qt::Key_A) {
        SelectAll();
    } else if (ctrl && (key == Qt::Key_C || key == Qt::Key_Insert)) {
        CopyToClipboard();
    } else if ((ctrl && key == Qt::Key_V) || (shift && !ctrl && key == Qt::Key_Insert)) {
        PasteFromClipboard();
    } else if ((ctrl && key == Qt::Key_X) || (shift && !ctrl && key == Qt::Key_Delete)) {
        // On a read-only control a cut only copies.
        if (m_readOnly)
            CopyToClipboard();
        else
            CutToClipboard();
    } else if (ctrl && key == Qt::Key_Z) {
        if (shift)
            Redo();
        else
            Undo();
    } else if (ctrl && key == Qt::Key_Y) {
        Redo();
    } else {
        switch (key) {
        case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_Home: case Qt::Key_End:
        case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down:
            handleNavigation(event, ctrl, shift);
            ScrollCaretIntoView();
            break;
        // Delete, Backspace and Enter become InsertChar codes 7, 8 and 13; with Ctrl held they do
        // nothing.
        case Qt::Key_Delete:
            if (!ctrl)
                InsertChar(7);
            break;
        case Qt::Key_Backspace:
            if (!ctrl)
                InsertChar(8);
            break;
        case Qt::Key_Return: case Qt::Key_Enter:
            if (!ctrl)
                InsertChar(13);
            break;
        case Qt::Key_Tab:
            if (!ctrl && m_wantTabs)
                InsertChar(9);
            break;
        default: {
            const QString text = event->text();
            bool used = false;
            if (!ctrl) {
                // Each printable character of the key's text is typed in turn through InsertChar.
                for (QChar c : text) {
                    if (c.unicode() >= 32 && c.unicode() != 127) {
                        InsertChar(c.unicode());
                        used = true;
                    }
                }
            }
            if (!used)
                event->ignore();
            break;
        }
        }
    }
    viewport()->update();
    notifyChanges();
}

void TCodeEdit::inputMethodEvent(QInputMethodEvent *event)
{
    // Only committed input-method text is typed; the preedit string is not shown.
    for (QChar c : event->commitString())
        if (c.unicode() >= 32 && c.unicode() != 127)
            InsertChar(c.unicode());
    event->accept();
}

QVariant TCodeEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        // Input methods are switched off while read-only.
        return !m_readOnly;
    case Qt::ImCursorRectangle:
        // Shifted by the viewport's position within the widget, for which the query is made.
        return caretRect().translated(viewport()->pos());
    case Qt::ImFont:
        return font();
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void TCodeEdit::mousePressEvent(QMouseEvent *event)
{
    // OnMouseDown fires for every button and even over the gutter, before any filtering.
    emit OnMouseDown(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pixel = event->position().toPoint();
    if (pixel.x() < m_gutterWidth)
        return;
    setFocus(Qt::MouseFocusReason);
    const QPoint tp = ClientToTextPos(pixel);
    const int offset = m_lines->OffsetOf(tp);
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    m_pressPixel = pixel;
    m_lastMousePixel = pixel;
    // A press inside the selection without Shift may start moving the selected text. The caret
    // stays put until the release shows whether it was a drag. A press exactly at the selection's
    // end counts as outside.
    if (!shift && SelLength() > 0 && offset >= SelStart() && offset < SelStart() + SelLength()) {
        m_mouseState = msDragging;
        m_dragPos = tp;
        m_dragMoved = false;
        viewport()->setCursor(Qt::DragMoveCursor);
    } else {
        m_mouseState = msSelecting;
        // Shift+click extends the selection from its anchor.
        moveCaretTo(tp, shift);
        m_preferredCol = m_caretPos.x();
    }
    viewport()->update();
    notifyChanges();
}

// Scrolls by one line or one column when the pointer is within a line height of the top or bottom,
// or a character width of either text edge. The caret or the drop point then follows the pointer.
// m_autoScrollTimer runs only while the pointer is near an edge and is stopped once the mouse is
// idle.
void TCodeEdit::autoScrollStep()
{
    if (m_mouseState == msIdle) {
        m_autoScrollTimer.stop();
        return;
    }
    const QPoint pixel = m_lastMousePixel;
    const int w = viewport()->width();
    const int h = viewport()->height();
    bool nearEdge = false;
    if (pixel.y() < m_lineHeight) {
        setTopLine(m_topLine - 1);
        nearEdge = true;
    } else if (pixel.y() > h - m_lineHeight) {
        setTopLine(m_topLine + 1);
        nearEdge = true;
    }
    if (pixel.x() < m_gutterWidth + LeftMargin + m_charWidth) {
        setLeftCol(m_leftCol - 1);
        nearEdge = true;
    } else if (pixel.x() > w - m_charWidth) {
        setLeftCol(m_leftCol + 1);
        nearEdge = true;
    }
    const QPoint tp = ClientToTextPos(pixel);
    if (m_mouseState == msDragging) {
        m_dragPos = tp;
    } else {
        moveCaretTo(tp, true);
        m_preferredCol = m_caretPos.x();
    }
    if (nearEdge && !m_autoScrollTimer.isActive())
        m_autoScrollTimer.start();
    else if (!nearEdge)
        m_autoScrollTimer.stop();
    viewport()->update();
    notifyChanges();
}

void TCodeEdit::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton) || m_mouseState == msIdle)
        return;
    m_lastMousePixel = event->position().toPoint();
    // A drag counts as moved only after the pointer has gone the platform's start-drag distance
    // from the press; shorter jitter is still a click.
    if (m_mouseState == msDragging
        && (m_lastMousePixel - m_pressPixel).manhattanLength() >= QApplication::startDragDistance())
        m_dragMoved = true;
    // One step per move; the timer keeps scrolling while the pointer rests at an edge.
    const QPoint pixel = m_lastMousePixel;
    const int w = viewport()->width();
    const int h = viewport()->height();
    const bool nearEdge = pixel.y() < m_lineHeight || pixel.y() > h - m_lineHeight
                          || pixel.x() < m_gutterWidth + LeftMargin + m_charWidth || pixel.x() > w - m_charWidth;
    if (nearEdge) {
        autoScrollStep();
    } else {
        m_autoScrollTimer.stop();
        const QPoint tp = ClientToTextPos(pixel);
        if (m_mouseState == msDragging) {
            m_dragPos = tp;
        } else {
            moveCaretTo(tp, true);
            m_preferredCol = m_caretPos.x();
        }
        viewport()->update();
        notifyChanges();
    }
}

void TCodeEdit::finishDrag(QPoint dropPos)
{
    // Dropping inside the selection or on either edge changes nothing. Otherwise the text is
    // removed and put back at the drop offset, which shrinks by the removed length when it lay
    // after the selection. For example, selection 2..5 dropped at 10 is reinserted at 7 and
    // selected as 7..10, caret at 10.
    int drop = m_lines->OffsetOf(dropPos);
    const int start = SelStart();
    const int end = start + SelLength();
    if (m_readOnly || (drop >= start && drop <= end))
        return;
    const QString text = GetSelText();
    const int length = int(text.size());
    {
        TLinesUpdate bracket(*m_lines);
        DeleteSelection();
        if (drop > end)
            drop -= length;
        placeCaret(m_lines->PointOf(drop));
        collapseSelection();
        InsertText(text);
        placeCaret(m_lines->PointOf(drop + length));
        m_selAnchor = drop;
    }
    ScrollCaretIntoView();
}

void TCodeEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_autoScrollTimer.stop();
    if (m_mouseState == msDragging) {
        const QPoint drop = m_dragPos;
        m_mouseState = msIdle;
        if (m_dragMoved) {
            finishDrag(drop);
        } else {
            // A click inside the selection without moving just places the caret.
            moveCaretTo(drop, false);
            m_preferredCol = m_caretPos.x();
        }
        // Restores the cursor that was changed when the drag began.
        viewport()->setCursor(Qt::IBeamCursor);
    }
    m_mouseState = msIdle;
    viewport()->update();
    notifyChanges();
}

void TCodeEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    // OnDblClick fires for every button.
    emit OnDblClick();
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pixel = event->position().toPoint();
    if (pixel.x() < m_gutterWidth || m_lines->Count() == 0)
        return;
    m_mouseState = msIdle;
    // Use the character under the pointer, not the nearest boundary.
    const QPoint tp = ClientToTextPos(pixel - QPoint(m_charWidth / 2, 0));
    const QString &s = m_lines->Get(tp.y());
    int a = tp.x();
    int b = tp.x();
    // Only a word character under the pointer is expanded in both directions; on anything else a
    // equals b, so nothing is selected and the caret lands there.
    if (b < s.size() && IsWordChar(s.at(b))) {
        while (a > 0 && IsWordChar(s.at(a - 1)))
            --a;
        while (b < s.size() && IsWordChar(s.at(b)))
            ++b;
    }
    const int lineOffset = m_lines->GetLineObj(tp.y()).Offset;
    Select(lineOffset + a, lineOffset + b);
    m_preferredCol = m_caretPos.x();
}

void TCodeEdit::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    // The caret is drawn only while focused and editable.
    m_caretCreated = !m_readOnly;
    restartCaretBlink();
    viewport()->update();
    emit OnEnter();
}

void TCodeEdit::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    m_caretCreated = false;
    restartCaretBlink();
    viewport()->update();
    emit OnExit();
}

void TCodeEdit::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Passes true because a resize can make the page larger.
    updateLayout(true);
    updateScrollBars();
}

void TCodeEdit::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // Character metrics are refreshed before the gutter, layout and scroll bars are
        // recomputed.
        updateMetrics();
        updateAutoGutter();
        updateLayout(true);
        updateScrollBars();
        restartCaretBlink();
        viewport()->update();
    }
}

// ---------------------------------------------------------------- dropped files

void TCodeEdit::connectNotify(const QMetaMethod &signal)
{
    if (signal == QMetaMethod::fromSignal(&TCodeEdit::OnDropFiles)) {
        // Counting connections lets drops be enabled only while a listener exists.
        ++m_dropFilesConnections;
        updateDropAcceptance();
    }
}

void TCodeEdit::disconnectNotify(const QMetaMethod &signal)
{
    // Called with the connection lock held: count instead of asking isSignalConnected().
    if (signal == QMetaMethod::fromSignal(&TCodeEdit::OnDropFiles)) {
        // Never goes below zero, even for a disconnect that was never counted.
        m_dropFilesConnections = std::max(0, m_dropFilesConnections - 1);
        updateDropAcceptance();
    } else if (!signal.isValid()) {
        // A disconnect of everything: look again once the lock is released.
        QMetaObject::invokeMethod(this, [this] {
            m_dropFilesConnections = isSignalConnected(QMetaMethod::fromSignal(&TCodeEdit::OnDropFiles)) ? 1 : 0;
            updateDropAcceptance();
        }, Qt::QueuedConnection);
    }
}

void TCodeEdit::updateDropAcceptance()
{
    // Both the widget and its viewport must accept drops, since the viewport is the widget under
    // the pointer.
    m_dropFilesConnected = m_dropFilesConnections > 0;
    setAcceptDrops(m_dropFilesConnected);
    viewport()->setAcceptDrops(m_dropFilesConnected);
}

namespace {
// Returns the first local-file path among the dragged URLs, skipping any other URLs, or an empty
// string when there is none.
QString firstLocalFile(const QMimeData *mime)
{
    if (!mime || !mime->hasUrls())
        return QString();
    for (const QUrl &url : mime->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return QString();
}
} // namespace

void TCodeEdit::dragEnterEvent(QDragEnterEvent *event)
{
    // A drag is offered only while OnDropFiles has a listener and the drag carries a local file.
    if (m_dropFilesConnected && !firstLocalFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TCodeEdit::dragMoveEvent(QDragMoveEvent *event)
{
    if (m_dropFilesConnected && !firstLocalFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TCodeEdit::dropEvent(QDropEvent *event)
{
    const QString name = firstLocalFile(event->mimeData());
    // Checked again at drop time, since the listener may have disconnected during the drag.
    if (!m_dropFilesConnected || name.isEmpty()) {
        event->ignore();
        return;
    }
    bool accepted = false;
    // The listener decides; the drop is refused unless it sets accepted.
    emit OnDropFiles(name, accepted);
    if (accepted)
        event->acceptProposedAction();
    else
        event->ignore();
}

// ---------------------------------------------------------------- context menu

void TCodeEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu is built anew each time, so each item's enabled state reflects the moment of
    // opening. Paste needs clipboard text and Select All needs at least one line.
    QMenu menu(this);
    const bool hasSel = SelLength() > 0;
    menu.addAction(tr("&Undo"), this, &TCodeEdit::Undo)->setEnabled(CanUndo() && !m_readOnly);
    menu.addAction(tr("&Redo"), this, &TCodeEdit::Redo)->setEnabled(CanRedo() && !m_readOnly);
    menu.addSeparator();
    menu.addAction(tr("Cu&t"), this, &TCodeEdit::CutToClipboard)->setEnabled(hasSel && !m_readOnly);
    menu.addAction(tr("&Copy"), this, &TCodeEdit::CopyToClipboard)->setEnabled(hasSel);
    menu.addAction(tr("&Paste"), this, &TCodeEdit::PasteFromClipboard)
        ->setEnabled(!m_readOnly && !QGuiApplication::clipboard()->text().isEmpty());
    menu.addSeparator();
    menu.addAction(tr("Select &All"), this, &TCodeEdit::SelectAll)->setEnabled(m_lines->Count() > 0);
    // exec blocks until the menu closes, and the chosen slot runs before it returns.
    menu.exec(event->globalPos());
}
