/*
 * A scroll-area text editor over a TLines store, laid out on a fixed character grid: rows are
 * m_lineHeight pixels high, columns m_charWidth wide, and each tab takes TabWidth screen columns.
 * Positions are kept both as (column, line) points and as flat offsets from the store, and
 * placeCaret keeps the two in step. The selection is the span between m_selAnchor and
 * m_caretOffset. The store reports back through the Lines* methods; LinesChanged re-clamps the
 * caret and scroll state and batches scroll-bar refreshes through a queued call. m_topLine and
 * m_leftCol mirror the scroll bars, with m_settingScrollBars stopping feedback between them.
 */
#include "TCodeEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaMethod>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyleHints>
#include <QUrl>

#include <algorithm>

namespace {
// GutterColor picks between these by whether the editor has focus.
const QColor GutterFocused(238, 238, 170);
const QColor GutterUnfocused(208, 208, 208);
} // namespace


// Only ASCII digits and letters count, so an underscore or any non-ASCII letter ends a word.
bool TCodeEdit::IsWordChar(QChar c)
{
    const ushort u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

// The store gets this editor as its owner, so its notifications come back to the Lines* methods.
TCodeEdit::TCodeEdit(QWidget *parent)
    : QAbstractScrollArea(parent), m_lines(std::make_unique<TLines>(static_cast<TLinesOwner *>(this))), m_undo(this)
{
    m_color = palette().color(QPalette::Base);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setSingleStep(1);

    QFont f(QStringLiteral("Courier New"));
    f.setPointSize(10);
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    setFont(f);

    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    // The caret toggles every half flash period; a flash time of zero or less falls back to 500
    // ms. Each toggle repaints only the caret rectangle plus a one-pixel margin.
    m_caretTimer.setInterval(flash > 0 ? flash / 2 : 500);
    connect(&m_caretTimer, &QTimer::timeout, this, [this] {
        m_caretBlinkOn = !m_caretBlinkOn;
        viewport()->update(caretRect().adjusted(-1, -1, 1, 1));
    });
    m_autoScrollTimer.setInterval(50);
    connect(&m_autoScrollTimer, &QTimer::timeout, this, &TCodeEdit::autoScrollStep);

    resize(200, 80);
    // Order matters: metrics set the character sizes the gutter uses, and layout and scroll bars
    // read both.
    updateMetrics();
    updateAutoGutter();
    updateLayout(false);
    updateScrollBars();
}

TCodeEdit::~TCodeEdit()
{
    m_destroying = true;
    m_caretTimer.stop();
    m_autoScrollTimer.stop();
}

// ---------------------------------------------------------------- properties

void TCodeEdit::SetColor(const QColor &color)
{
    // Lines still carrying the old default colour take the new one; lines given any other colour
    // keep it.
    const QColor old = m_color;
    m_color = color;
    for (int i = 0; i < m_lines->Count(); ++i) {
        TLineObj &obj = m_lines->GetLineObj(i);
        if (obj.Color == old)
            obj.Color = color;
    }
    viewport()->update();
}

void TCodeEdit::SetModifiedLineColor(const QColor &color)
{
    m_modifiedLineColor = color;
    viewport()->update();
}

void TCodeEdit::SetAutoLineNum(bool value)
{
    m_autoLineNum = value;
    if (value)
        updateAutoGutter();
    viewport()->update();
}

void TCodeEdit::SetGutterWidth(int value)
{
    m_gutterWidth = std::max(0, value);
    updateLayout(true);
    updateScrollBars();
    viewport()->update();
}

void TCodeEdit::SetReadOnly(bool value)
{
    m_readOnly = value;
    // The caret exists only while focused and editable; restartCaretBlink starts or stops the
    // timer to match.
    m_caretCreated = hasFocus() && !m_readOnly;
    restartCaretBlink();
    viewport()->update();
}

void TCodeEdit::SetHighlightDarkness(int factor)
{
    // Factors below 100 are raised to 100.
    m_highlightDarkness = std::max(100, factor);
    viewport()->update();
}

QColor TCodeEdit::GutterColor() const
{
    return hasFocus() ? GutterFocused : GutterUnfocused;
}

// ---------------------------------------------------------------- geometry

void TCodeEdit::updateMetrics()
{
    QFont f = font();
    // Letter spacing is reset before measuring, so spacing set on the widget font does not skew
    // the advance.
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    const QFontMetricsF fmf(f);
    const qreal advance = fmf.horizontalAdvance(QLatin1Char('M'));
    m_charWidth = std::max(1, qRound(advance));
    m_paintFont = f;
    // Every glyph advances exactly CharWidth pixels, so a run of text drawn at once
    // lines up with the caret, the selection and the mouse mapping.
    if (!qFuzzyCompare(advance, qreal(m_charWidth)))
        m_paintFont.setLetterSpacing(QFont::AbsoluteSpacing, m_charWidth - advance);
    const QFontMetrics fm(f);
    // Uses height plus leading, but never less than height when leading is negative, and never
    // below 1.
    m_lineHeight = std::max(1, std::max(fm.height() + fm.leading(), fm.height()));
    m_ascent = fm.ascent();
}

int TCodeEdit::MaxTopLine() const
{
    // Example: 100 lines with 20 visible allows a top line of up to 81.
    return std::max(0, m_lines->Count() - m_visibleLines + 1);
}

int TCodeEdit::MaxLeftCol() const
{
    const int page = (viewport()->width() - m_gutterWidth) / m_charWidth;
    // Columns of the longest line that do not fit, plus three spare columns.
    return std::max(0, m_longestLine - page + 3);
}

void TCodeEdit::updateLayout(bool pageMayHaveGrown)
{
    const QSize size = viewport()->size();
    const int count = m_lines->Count();
    const int oldLines = m_visibleLines;
    const int oldCols = m_visibleCols;
    // Both counts are one less than the full rows or columns that fit, and never negative.
    m_visibleLines = std::max(0, (size.height() - TopMargin) / m_lineHeight - 1);
    m_visibleCols = std::max(0, (size.width() - m_gutterWidth - LeftMargin) / m_charWidth - 1);
    // When the page grows while scrolled near the end, the top is pulled back to fill it. Example:
    // 50 lines, top 40, visible rising from 8 to 15 gives 40 + 15 > 50, so the top becomes 35.
    if (pageMayHaveGrown && m_visibleLines > oldLines && m_topLine > 0 && m_topLine + m_visibleLines > count)
        setTopLine(std::max(0, count - m_visibleLines));
    if (pageMayHaveGrown && m_visibleCols > oldCols && m_leftCol > 0 && m_leftCol + m_visibleCols > m_longestLine)
        setLeftCol(std::max(0, m_longestLine - m_visibleCols));
}

void TCodeEdit::updateScrollBars()
{
    // While the guard is set, scrollContentsBy ignores the value changes these calls cause; the
    // rollback restores the previous flag on exit.
    QScopedValueRollback<bool> guard(m_settingScrollBars, true);
    QScrollBar *v = verticalScrollBar();
    v->setRange(0, MaxTopLine());
    v->setPageStep(std::max(1, (viewport()->height() - TopMargin) / m_lineHeight));
    v->setValue(m_topLine);
    QScrollBar *h = horizontalScrollBar();
    h->setRange(0, MaxLeftCol());
    h->setPageStep(std::max(1, (viewport()->width() - m_gutterWidth) / m_charWidth));
    h->setValue(m_leftCol);
}

void TCodeEdit::updateAutoGutter()
{
    if (!m_autoLineNum)
        return;
    // One column per digit of the line count plus one; example: 1234 lines at 8 px gives 40 px.
    const int digits = int(QString::number(m_lines->Count()).size());
    const int width = (digits + 1) * m_charWidth;
    if (width != m_gutterWidth) {
        m_gutterWidth = width;
        updateLayout(false);
    }
}

void TCodeEdit::setTopLine(int line)
{
    // Clamped to the valid range; an unchanged value returns early, so OnScroll fires only on real
    // movement.
    line = std::clamp(line, 0, MaxTopLine());
    if (line == m_topLine)
        return;
    m_topLine = line;
    {
        QScopedValueRollback<bool> guard(m_settingScrollBars, true);
        verticalScrollBar()->setValue(line);
    }
    viewport()->update();
    emit OnScroll();
}

void TCodeEdit::setLeftCol(int col)
{
    col = std::clamp(col, 0, MaxLeftCol());
    if (col == m_leftCol)
        return;
    m_leftCol = col;
    {
        QScopedValueRollback<bool> guard(m_settingScrollBars, true);
        horizontalScrollBar()->setValue(col);
    }
    viewport()->update();
    emit OnScroll();
}

void TCodeEdit::scrollContentsBy(int, int)
{
    // The pixel deltas are ignored; the bar values are read directly as line and column.
    if (m_settingScrollBars)
        return;
    setTopLine(verticalScrollBar()->value());
    setLeftCol(horizontalScrollBar()->value());
}

void TCodeEdit::ScrollToLine(int line)
{
    setTopLine(line);
}

void TCodeEdit::ScrollCaretIntoView()
{
    // Compares screen columns, so the tabs before the caret are counted.
    const int col = ScreenCol(m_caretPos.y(), m_caretPos.x());
    if (col < m_leftCol)
        setLeftCol(std::max(0, col));
    else if (col > m_leftCol + m_visibleCols)
        setLeftCol(std::max(0, col - m_visibleCols));
    const int line = m_caretPos.y();
    if (line < m_topLine)
        setTopLine(std::max(0, line));
    else if (line > m_topLine + m_visibleLines)
        setTopLine(std::max(0, line - m_visibleLines));
}

// Adds TabWidth - 1 for each tab before the column; columns past the line's end count one each,
// and a line out of range returns the column unchanged. Example: if TabWidth were 4, column 2 of
// "\tab" would be screen column 5.
int TCodeEdit::ScreenCol(int line, int column) const
{
    if (line < 0 || line >= m_lines->Count())
        return column;
    const QString &s = m_lines->Get(line);
    const int n = std::min<int>(column, int(s.size()));
    int tabs = 0;
    for (int i = 0; i < n; ++i)
        if (s.at(i) == QLatin1Char('\t'))
            ++tabs;
    return column + tabs * (TabWidth - 1);
}

// Inverse of ScreenCol. A screen column inside a tab goes to the nearer side, after the tab from
// its middle on. Example: if TabWidth were 4, screen column 2 in a leading tab gives (2 - 0) * 2
// >= 4, so index 1.
int TCodeEdit::CharIndexOfScreenCol(int line, int screenCol) const
{
    if (line < 0 || line >= m_lines->Count())
        return std::max(0, screenCol);
    const QString &s = m_lines->Get(line);
    const int len = int(s.size());
    if (screenCol <= 0)
        return 0;
    if (!s.contains(QLatin1Char('\t')))
        return std::min(screenCol, len);
    int col = 0;
    for (int i = 0; i < len; ++i) {
        const int w = s.at(i) == QLatin1Char('\t') ? TabWidth : 1;
        if (screenCol <= col)
            return i;
        if (screenCol < col + w)
            return (screenCol - col) * 2 >= w ? i + 1 : i;
        col += w;
    }
    return len;
}

QPoint TCodeEdit::TextPosToClient(QPoint point) const
{
    // Clamped to the viewport, so a position scrolled out of view maps to its edge.
    const int x = m_gutterWidth + LeftMargin + (ScreenCol(point.y(), point.x()) - m_leftCol) * m_charWidth;
    const int y = (point.y() - m_topLine) * m_lineHeight + TopMargin;
    const QRect r = viewport()->rect();
    return QPoint(std::clamp(x, r.left(), r.right()), std::clamp(y, r.top(), r.bottom()));
}

QPoint TCodeEdit::ClientToTextPos(QPoint pixel) const
{
    const int count = m_lines->Count();
    if (count == 0)
        return QPoint(0, 0);
    const int line = std::max(0, (pixel.y() - TopMargin) / m_lineHeight + m_topLine);
    // A point below the last line maps to the end of the last line.
    if (line >= count)
        return QPoint(m_lines->GetLineObj(count - 1).Len, count - 1);
    // Round to the nearest character boundary, as a click between two letters expects.
    const int screenCol = std::max(0, (pixel.x() - m_gutterWidth - LeftMargin + m_charWidth / 2) / m_charWidth) + m_leftCol;
    return QPoint(std::min(CharIndexOfScreenCol(line, screenCol), m_lines->GetLineObj(line).Len), line);
}

// ---------------------------------------------------------------- caret and selection

void TCodeEdit::placeCaret(QPoint point)
{
    // Clamps the line and column to the store, then takes the offset from the store; an empty
    // store puts the caret at the origin.
    const int count = m_lines->Count();
    if (count == 0) {
        m_caretPos = QPoint(0, 0);
        m_caretOffset = 0;
        return;
    }
    const int line = std::clamp(point.y(), 0, count - 1);
    const int col = std::clamp(point.x(), 0, m_lines->GetLineObj(line).Len);
    m_caretPos = QPoint(col, line);
    m_caretOffset = m_lines->OffsetOf(m_caretPos);
}

void TCodeEdit::moveCaretTo(QPoint point, bool extend)
{
    placeCaret(point);
    // Without extend the selection collapses to the caret.
    if (!extend)
        collapseSelection();
    restartCaretBlink();
}

void TCodeEdit::SetSelStart(int offset)
{
    placeCaret(m_lines->PointOf(offset));
    collapseSelection();
    viewport()->update();
    notifyChanges();
}

void TCodeEdit::SetSelLength(int length)
{
    // Moves only the caret, to SelStart() + length; the anchor stays.
    placeCaret(m_lines->PointOf(SelStart() + length));
    viewport()->update();
    notifyChanges();
}

void TCodeEdit::Select(int anchor, int caretOffset)
{
    placeCaret(m_lines->PointOf(caretOffset));
    // The anchor is clamped to the range 0 to EndOffset.
    m_selAnchor = std::clamp(anchor, 0, m_lines->EndOffset());
    viewport()->update();
    notifyChanges();
}

void TCodeEdit::SelectAll()
{
    const int count = m_lines->Count();
    if (count == 0)
        return;
    // The anchor goes to offset 0 and the caret to the end of the last line; an empty store
    // changes nothing and signals nothing.
    placeCaret(QPoint(m_lines->GetLineObj(count - 1).Len, count - 1));
    m_selAnchor = 0;
    viewport()->update();
    notifyChanges();
}

void TCodeEdit::MoveCaret(QPoint point)
{
    moveCaretTo(point, false);
    // Vertical moves afterwards start from this new column.
    m_preferredCol = m_caretPos.x();
    ScrollCaretIntoView();
    viewport()->update();
    notifyChanges();
}

void TCodeEdit::notifyChanges()
{
    DoCaretPtChange();
    DoSelectionChange();
}

void TCodeEdit::DoSelectionChange()
{
    // Signals only when the span differs from the last reported one and is not empty both before
    // and after. Example: anchor and caret both 5, then both 7, emits nothing.
    const bool emptyNow = m_selAnchor == m_caretOffset;
    const bool emptyBefore = m_lastSelAnchor == m_lastSelCaret;
    const bool differs = m_selAnchor != m_lastSelAnchor || m_caretOffset != m_lastSelCaret;
    if ((!emptyNow || !emptyBefore) && differs)
        emit OnSelectionChange();
    m_lastSelAnchor = m_selAnchor;
    m_lastSelCaret = m_caretOffset;
}

void TCodeEdit::DoCaretPtChange()
{
    if (m_caretPos != m_lastCaretPt) {
        m_lastCaretPt = m_caretPos;
        emit OnCaretPtChange();
    }
}

QRect TCodeEdit::caretRect() const
{
    // During a drag the caret is drawn at m_dragPos. It is 2 px wide, starts 1 px below the row
    // top and is 2 px shorter than the row.
    const QPoint pos = m_mouseState == msDragging ? m_dragPos : m_caretPos;
    const int col = ScreenCol(pos.y(), pos.x());
    const int x = m_gutterWidth + LeftMargin + (col - m_leftCol) * m_charWidth;
    const int y = m_lineHeight * (pos.y() - m_topLine) + TopMargin + 1;
    return QRect(x, y, 2, std::max(1, m_lineHeight - 2));
}

void TCodeEdit::restartCaretBlink()
{
    m_caretBlinkOn = true;
    if (m_caretCreated)
        m_caretTimer.start();
    else
        m_caretTimer.stop();
}

// ---------------------------------------------------------------- line store notifications

void TCodeEdit::LinesLengthSeen(int length)
{
    // The longest width only grows; LinesCleared resets it.
    m_longestLine = std::max(m_longestLine, length);
}

void TCodeEdit::LinesCleared()
{
    // After a clear the longest line is taken as 60 columns, and the automatic gutter restarts at
    // 20 px.
    m_longestLine = 60;
    if (m_autoLineNum)
        m_gutterWidth = 20;
    setTopLine(0);
    setLeftCol(0);
    m_caretPos = QPoint(0, 0);
    m_selAnchor = 0;
    m_caretOffset = 0;
}

void TCodeEdit::LinesAssigned()
{
    // Newly assigned text starts a fresh undo history.
    m_undo.Clear();
}

void TCodeEdit::LinesChanged(bool bulk)
{
    updateAutoGutter();
    // The text may now be shorter, so the caret, anchor and scroll position are clamped again.
    placeCaret(m_caretPos);
    m_selAnchor = std::clamp(m_selAnchor, 0, m_lines->EndOffset());
    setTopLine(m_topLine);
    setLeftCol(m_leftCol);
    if (bulk) {
        // Bulk changes refresh at once. Single changes queue a refresh, and m_refreshPending keeps
        // further calls from queuing another before it runs.
        refreshAfterChange();
    } else if (!m_refreshPending) {
        // Single changes outside a bracket (a loop of Add calls) share one refresh
        // of the scroll bars: resizing a scroll bar relays out the whole area.
        m_refreshPending = true;
        QMetaObject::invokeMethod(this, &TCodeEdit::refreshAfterChange, Qt::QueuedConnection);
    }
}

void TCodeEdit::refreshAfterChange()
{
    // The flag is cleared first, so a change made after this refresh schedules a new one.
    m_refreshPending = false;
    updateScrollBars();
    viewport()->update();
}

void TCodeEdit::LinesRepaint()
{
    viewport()->update();
}

