/*
 * Draws a snapshot as a read-only, scrollable text surface split into paragraphs, each a run of
 * consecutive lines. Paragraphs with a nonzero Style are drawn as bordered, tinted blocks.
 * relayout computes each paragraph's content y into m_tops, and painting, hit testing, lineTop and
 * checkpoint reporting all read those offsets. So the layout must be rebuilt whenever lines,
 * paragraphs or the font change. Positions are kept as line plus tab-expanded column, and
 * SelectedText maps them back to the original characters.
 */
#include "TReviewView.h"

#include "Painting.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScrollBar>

namespace {
// Space around a block: before and after it, and between its border and its text.
constexpr int BlockSpace = 2;
constexpr int BlockPadding = 2;
// Gap between the gutter edge and the first text column.
constexpr int TextIndent = 6;
// Tabs expand to the next multiple of 4 columns.
constexpr int TabWidth = 4;
} // namespace

TReviewView::TReviewView(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    // A named monospaced font is tried first. If what the system resolves is not fixed pitch, the
    // system fixed font at the same size is used, so columns line up.
    QFont font(QStringLiteral("Bitstream Vera Sans Mono"), 8);
    if (!QFontInfo(font).fixedPitch()) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSize(8);
    }
    font.setStyleHint(QFont::Monospace);
    setFont(font);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    // Sets line height, gutter width and scroll ranges for the empty content.
    relayout();
}

// Style 0 and any unknown style give an invalid QColor; the painting code asks for colours only
// for nonzero styles.
QColor TReviewView::StyleBorder(int style)
{
    switch (style) {
    case 1: return QColor(0, 128, 0);
    case 2: return QColor(0, 0, 255);
    case 3: return QColor(255, 0, 0);
    default: return QColor();
    }
}

QColor TReviewView::StyleBackground(int style)
{
    switch (style) {
    case 1: return ColorFromBgr(0xCCFFCC);
    case 2: return ColorFromBgr(0xFFF5E1);
    case 3: return ColorFromBgr(0xD9D9FF);
    default: return QColor();
    }
}

// Resetting m_lastReported lets the next scroll report a block even if its index matches one from
// the old content. The selection and current block are cleared because they refer to the old
// lines.
void TReviewView::SetContent(const QStringList &snapshot, const QList<TReviewParagraph> &paragraphs)
{
    m_lines = snapshot;
    m_paragraphs = paragraphs;
    m_lastReported = -1;
    m_current = -1;
    m_anchor = m_cursor = TextPos();
    relayout();
}

void TReviewView::Clear()
{
    SetContent({}, {});
}

QString TReviewView::lineText(int line) const
{
    // value() gives an empty string for a line outside the snapshot.
    QString text = m_lines.value(line);
    if (!text.contains(QLatin1Char('\t')))
        return text;
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('\t'))
            out += QString(TabWidth - out.size() % TabWidth, QLatin1Char(' '));
        else
            out += c;
    }
    return out;
}

int TReviewView::paragraphHeight(const TReviewParagraph &p) const
{
    // The range is inclusive: FirstLine 3 to LastLine 5 is 3 lines.
    const int lines = p.LastLine - p.FirstLine + 1;
    if (p.Style == 0)
        return lines * m_lineHeight;
    // A block adds, above and below, its spacing, a 1 px border and its padding. With 14 px lines
    // a 3-line block is 2*(2+1+2)+42 = 52 px.
    return 2 * (BlockSpace + 1 + BlockPadding) + lines * m_lineHeight;
}

void TReviewView::relayout()
{
    const QFontMetrics fm(font());
    // One extra pixel between lines.
    m_lineHeight = fm.height() + 1;
    // The gutter fits at least three digits; 1234 lines make it four. Width is measured with '9's
    // plus a 16 px margin.
    const int digits = qMax(3, int(QString::number(m_lines.size()).size()));
    m_gutterWidth = fm.horizontalAdvance(QString(digits, QLatin1Char('9'))) + 16;
    m_tops.clear();
    // 2 px top margin; the 2 px bottom margin is added after the loop.
    int y = 2;
    int width = 0;
    for (const TReviewParagraph &p : m_paragraphs) {
        m_tops.append(y);
        y += paragraphHeight(p);
        // Width counts only lines that belong to a paragraph, with tabs expanded.
        for (int l = p.FirstLine; l <= p.LastLine; ++l)
            width = qMax(width, fm.horizontalAdvance(lineText(l)));
    }
    m_contentHeight = y + 2;
    // Adds the gutter, the indent on both sides and 8 px, so the widest line can scroll fully into
    // view.
    m_contentWidth = m_gutterWidth + 2 * TextIndent + width + 8;
    updateScrollBars();
    viewport()->update();
}

void TReviewView::updateScrollBars()
{
    const QSize size = viewport()->size();
    verticalScrollBar()->setPageStep(size.height());
    verticalScrollBar()->setSingleStep(m_lineHeight);
    // Range is content minus viewport height, never negative, so content shorter than the view
    // does not scroll.
    verticalScrollBar()->setRange(0, qMax(0, m_contentHeight - size.height()));
    horizontalScrollBar()->setPageStep(size.width());
    horizontalScrollBar()->setSingleStep(fontMetrics().averageCharWidth() * 4);
    horizontalScrollBar()->setRange(0, qMax(0, m_contentWidth - size.width()));
}

QRect TReviewView::ParagraphRect(int paragraph) const
{
    if (paragraph < 0 || paragraph >= m_paragraphs.size())
        return {};
    // Content y minus the scroll offset gives viewport coordinates.
    const int top = m_tops.at(paragraph) - verticalScrollBar()->value();
    return QRect(0, top, viewport()->width(), paragraphHeight(m_paragraphs.at(paragraph)));
}

void TReviewView::SetCurrentParagraph(int paragraph)
{
    // Skips the repaint when the current block is unchanged.
    if (paragraph == m_current)
        return;
    m_current = paragraph;
    viewport()->update();
}

void TReviewView::ScrollToCheckpoint(int paragraph)
{
    if (paragraph < 0 || paragraph >= m_paragraphs.size())
        return;
    // m_quiet stops scrollContentsBy from reporting during this scroll. Setting m_lastReported
    // keeps a later user scroll from reporting this same block again.
    m_quiet = true;
    m_lastReported = paragraph;
    // The 2 matches relayout's top margin, so the first paragraph scrolls to value 0.
    verticalScrollBar()->setValue(m_tops.at(paragraph) - 2);
    m_quiet = false;
}

void TReviewView::scrollContentsBy(int dx, int dy)
{
    // Repaints the whole viewport, since paintEvent positions everything from the scroll values.
    viewport()->update();
    // Horizontal scrolling never reports a checkpoint.
    if (dy != 0 && !m_quiet)
        reportVisibleCheckpoint();
}

void TReviewView::reportVisibleCheckpoint()
{
    // The first review block that is at least half in view counts as reached.
    const int top = verticalScrollBar()->value();
    const int bottom = top + viewport()->height();
    for (int i = 0; i < m_paragraphs.size(); ++i) {
        // Paragraphs with Review < 0 are plain text and never count as checkpoints.
        if (m_paragraphs.at(i).Review < 0)
            continue;
        const int y = m_tops.at(i);
        const int h = paragraphHeight(m_paragraphs.at(i));
        // A block whose middle is above the view top counts as passed. Top 100, height 40, scroll
        // 121: 100+20 < 121, so it is skipped.
        if (y + h / 2 < top)
            continue;
        // Paragraphs lie in ascending y, so once one starts below the view, no later one can be
        // visible.
        if (y >= bottom)
            break;
        // Emits only when the first visible block changes, not again while it stays first.
        if (i != m_lastReported) {
            m_lastReported = i;
            emit checkpointVisible(i);
        }
        return;
    }
}

// ---- selection -------------------------------------------------------------------

int TReviewView::lastLine() const
{
    // -1 when there are no paragraphs; callers use it to detect empty content.
    return m_paragraphs.isEmpty() ? -1 : m_paragraphs.last().LastLine;
}

int TReviewView::paragraphOfLine(int line) const
{
    int lo = 0, hi = int(m_paragraphs.size()) - 1, found = -1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (m_paragraphs.at(mid).FirstLine <= line) {
            found = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return found;
}

int TReviewView::lineTop(int line) const
{
    const int i = paragraphOfLine(line);
    // A line before every paragraph maps to content y 0.
    if (i < 0)
        return 0;
    const TReviewParagraph &p = m_paragraphs.at(i);
    // Skips the block's spacing, border and padding when the paragraph is a block.
    return m_tops.at(i) + (p.Style != 0 ? BlockSpace + 1 + BlockPadding : 0) + (line - p.FirstLine) * m_lineHeight;
}

int TReviewView::columnAt(const QString &text, int x) const
{
    const QFontMetrics fm(font());
    int left = 0;
    for (int c = 0; c < text.size(); ++c) {
        // Column c is chosen when x lies left of the midpoint of character c. With 7 px
        // characters, x = 9 is past the first midpoint (3) but before the second (10), so it gives
        // column 1.
        const int right = fm.horizontalAdvance(text.left(c + 1));
        if (x < (left + right) / 2)
            return c;
        left = right;
    }
    // Past the last midpoint, the position is after the last character.
    return int(text.size());
}

TReviewView::TextPos TReviewView::PosAt(const QPoint &point) const
{
    if (m_paragraphs.isEmpty())
        return {};
    const int y = point.y() + verticalScrollBar()->value();
    // The paragraph under y; above the first or below the last clamps.
    int i = 0;
    // Linear scan for the last paragraph whose top is at or above y. A y above the first top stays
    // on paragraph 0; a y below the content lands on the last paragraph.
    while (i + 1 < m_tops.size() && m_tops.at(i + 1) <= y)
        ++i;
    const TReviewParagraph &p = m_paragraphs.at(i);
    const int inner = y - m_tops.at(i) - (p.Style != 0 ? BlockSpace + 1 + BlockPadding : 0);
    // Clamped to the paragraph's lines, so a point in a block's border or padding picks its first
    // or last line.
    const int line = qBound(p.FirstLine, p.FirstLine + (inner < 0 ? 0 : inner / m_lineHeight), p.LastLine);
    // x is relative to the start of the text; a negative x, such as a point in the gutter, gives
    // column 0.
    const int x = point.x() + horizontalScrollBar()->value() - (m_gutterWidth + TextIndent);
    return {line, columnAt(lineText(line), x)};
}

// Maps an expanded column back to an index in the original line. For "\tx" and column 4, the tab
// carries the expanded count from 0 to 4, so index 1 (the x) is returned.
int TReviewView::expandedToIndex(const QString &original, int column) const
{
    int expanded = 0;
    for (int i = 0; i < original.size(); ++i) {
        if (expanded >= column)
            return i;
        expanded += original.at(i) == QLatin1Char('\t') ? TabWidth - expanded % TabWidth : 1;
    }
    return int(original.size());
}

QString TReviewView::SelectedText() const
{
    if (!HasSelection())
        return QString();
    // The anchor may come after the cursor; TextPos::operator< puts the earlier one in from.
    const TextPos from = qMin(m_anchor, m_cursor);
    const TextPos to = qMax(m_anchor, m_cursor);
    QStringList out;
    for (int line = from.line; line <= to.line; ++line) {
        const QString original = m_lines.value(line);
        const int start = line == from.line ? expandedToIndex(original, from.column) : 0;
        // Every line but the last is taken to its end.
        const int end = line == to.line ? expandedToIndex(original, to.column) : int(original.size());
        // qMax keeps an inverted range from giving a negative length.
        out.append(original.mid(start, qMax(0, end - start)));
    }
    // Each crossed line boundary becomes "\n"; there is no trailing newline.
    return out.join(QLatin1Char('\n'));
}

void TReviewView::Select(TextPos anchor, TextPos cursor)
{
    m_anchor = anchor;
    m_cursor = cursor;
    viewport()->update();
}

void TReviewView::SelectAll()
{
    const int last = lastLine();
    if (last < 0)
        return;
    // Runs from column 0 of the first paragraph's first line to the expanded end of the last line.
    Select({m_paragraphs.first().FirstLine, 0}, {last, int(lineText(last).size())});
}

void TReviewView::Copy() const
{
    if (HasSelection())
        QGuiApplication::clipboard()->setText(SelectedText());
}

void TReviewView::moveCursor(TextPos pos, bool extend)
{
    const int last = lastLine();
    if (last < 0)
        return;
    // Clamped to the shown lines and to the line's expanded length, so keys and drags stop at the
    // content edge.
    pos.line = qBound(m_paragraphs.first().FirstLine, pos.line, last);
    pos.column = qBound(0, pos.column, int(lineText(pos.line).size()));
    m_cursor = pos;
    // Without extend the anchor follows the cursor, which collapses the selection.
    if (!extend)
        m_anchor = pos;
    ensureCursorVisible();
    viewport()->update();
}

void TReviewView::ensureCursorVisible()
{
    const int top = lineTop(m_cursor.line);
    QScrollBar *v = verticalScrollBar();
    // Scrolls as little as needed: up so the line is at the top, or down so its bottom meets the
    // viewport bottom.
    if (top < v->value())
        v->setValue(top);
    else if (top + m_lineHeight > v->value() + viewport()->height())
        v->setValue(top + m_lineHeight - viewport()->height());
    const QFontMetrics fm(font());
    const int x = m_gutterWidth + TextIndent + fm.horizontalAdvance(lineText(m_cursor.line).left(m_cursor.column));
    QScrollBar *h = horizontalScrollBar();
    // Compares in text coordinates; the 8 px margin keeps the cursor off the right edge.
    if (x - m_gutterWidth - TextIndent < h->value())
        h->setValue(x - m_gutterWidth - TextIndent);
    else if (x + 8 > h->value() + viewport()->width())
        h->setValue(x + 8 - viewport()->width());
}

void TReviewView::keyPressEvent(QKeyEvent *event)
{
    // Copy and Select All are checked before movement keys, so their shortcuts are never treated
    // as navigation.
    if (event->matches(QKeySequence::Copy)) {
        Copy();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        SelectAll();
        return;
    }
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    // A page is one line fewer than fit, and at least 1. A 300 px viewport with 15 px lines moves
    // 19 lines.
    const int page = qMax(1, viewport()->height() / qMax(1, m_lineHeight) - 1);
    TextPos pos = m_cursor;
    switch (event->key()) {
    case Qt::Key_Left:
        if (pos.column > 0)
            --pos.column;
        else if (pos.line > 0)
            pos = {pos.line - 1, int(lineText(pos.line - 1).size())};
        break;
    case Qt::Key_Right:
        if (pos.column < lineText(pos.line).size())
            ++pos.column;
        else if (pos.line < lastLine())
            pos = {pos.line + 1, 0};
        break;
    // Up and Down keep the column; moveCursor clamps the line to the content and the column to
    // that line's length.
    case Qt::Key_Up: --pos.line; break;
    case Qt::Key_Down: ++pos.line; break;
    case Qt::Key_PageUp: pos.line -= page; break;
    case Qt::Key_PageDown: pos.line += page; break;
    case Qt::Key_Home: pos = (event->modifiers() & Qt::ControlModifier) ? TextPos{0, 0} : TextPos{pos.line, 0}; break;
    case Qt::Key_End:
        pos = (event->modifiers() & Qt::ControlModifier) ? TextPos{lastLine(), int(lineText(lastLine()).size())}
                                                         : TextPos{pos.line, int(lineText(pos.line).size())};
        break;
    default:
        // Unhandled keys go to the base class and leave the cursor alone.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    moveCursor(pos, extend);
}

void TReviewView::mouseMoveEvent(QMouseEvent *event)
{
    // Dragging with the left button moves the cursor and keeps the anchor set on press, extending
    // the selection.
    if (event->buttons() & Qt::LeftButton)
        moveCursor(PosAt(event->position().toPoint()), true);
    QAbstractScrollArea::mouseMoveEvent(event);
}

void TReviewView::mousePressEvent(QMouseEvent *event)
{
    // After the base class, a left click to the right of the gutter places the cursor, extending
    // the selection when Shift is held.
    QAbstractScrollArea::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && event->position().x() >= m_gutterWidth)
        moveCursor(PosAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
    // A press on a review block, including its gutter part, emits blockClicked for the first
    // matching paragraph. x = 1 only tests the vertical span, since ParagraphRect spans the full
    // width.
    const int y = event->position().toPoint().y();
    for (int i = 0; i < m_paragraphs.size(); ++i) {
        if (m_paragraphs.at(i).Review >= 0 && ParagraphRect(i).contains(QPoint(1, y))) {
            emit blockClicked(i);
            return;
        }
    }
}

void TReviewView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Page steps and ranges depend on the viewport size.
    updateScrollBars();
}

void TReviewView::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    // Line height, gutter width and paragraph offsets all come from font metrics, so a font change
    // lays everything out again.
    if (event->type() == QEvent::FontChange)
        relayout();
}

void TReviewView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QPalette &pal = palette();
    const QRect area = event->rect();
    const int scrollY = verticalScrollBar()->value();
    const int scrollX = horizontalScrollBar()->value();
    const int width = viewport()->width();
    const QFontMetrics fm(font());
    const int ascent = fm.ascent();

    // Gutter background and its edge.
    const QColor gutterColor = BlendColor(pal.color(QPalette::Window), pal.color(QPalette::Base), 64);
    // Fills only the exposed strip of the gutter.
    painter.fillRect(QRect(0, area.top(), m_gutterWidth, area.height()), gutterColor);
    painter.setPen(pal.color(QPalette::Mid));
    painter.drawLine(m_gutterWidth - 1, area.top(), m_gutterWidth - 1, area.bottom());

    const int textLeft = m_gutterWidth + TextIndent - scrollX;
    const bool selecting = HasSelection();
    const TextPos selFrom = qMin(m_anchor, m_cursor);
    const TextPos selTo = qMax(m_anchor, m_cursor);
    // Uses the inactive highlight when the view lacks focus, made translucent so the text stays
    // readable under it.
    QColor selection = pal.color(hasFocus() ? QPalette::Active : QPalette::Inactive, QPalette::Highlight);
    selection.setAlpha(110);
    for (int i = 0; i < m_paragraphs.size(); ++i) {
        const TReviewParagraph &p = m_paragraphs.at(i);
        const int top = m_tops.at(i) - scrollY;
        const int height = paragraphHeight(p);
        // Paragraphs lie in y order, so painting stops at the first one below the exposed area and
        // skips those above it.
        if (top > area.bottom())
            break;
        if (top + height < area.top())
            continue;
        int y = top;
        if (p.Style != 0) {
            const QColor border = StyleBorder(p.Style);
            // The block starts 3 px right of the gutter and moves with horizontal scrolling. It is
            // as wide as the wider of viewport and content, and leaves BlockSpace above and below.
            const QRect block(m_gutterWidth + 3 - scrollX, top + BlockSpace,
                              qMax(width, m_contentWidth) - m_gutterWidth - 7,
                              height - 2 * BlockSpace - 1);
            painter.fillRect(block, StyleBackground(p.Style));
            // The current block gets a 2 px border; the others get 1 px.
            if (i == m_current) {
                painter.setPen(QPen(border, 2));
                painter.drawRect(QRectF(block).adjusted(0.5, 0.5, 0, 0));
            } else {
                painter.setPen(border);
                painter.drawRect(block);
            }
            // The reviewed lines' mark in the gutter.
            painter.fillRect(QRect(m_gutterWidth - 5, top + BlockSpace, 4, height - 2 * BlockSpace), border);
            // Block text starts below spacing, border and padding, matching paragraphHeight and
            // lineTop.
            y += BlockSpace + 1 + BlockPadding;
        }
        for (int line = p.FirstLine; line <= p.LastLine; ++line, y += m_lineHeight) {
            // Lines outside the exposed area are skipped, but y still advances for them.
            if (y + m_lineHeight < area.top() || y > area.bottom())
                continue;
            // Line numbers are shown 1-based: in the block's border colour inside blocks, and the
            // placeholder text colour elsewhere.
            painter.setPen(p.Style != 0 ? StyleBorder(p.Style) : pal.color(QPalette::PlaceholderText));
            painter.drawText(QRect(0, y, m_gutterWidth - 8, m_lineHeight), Qt::AlignRight | Qt::AlignVCenter,
                             QString::number(line + 1));
            painter.setPen(pal.color(QPalette::Text));
            painter.save();
            // The clip keeps horizontally scrolled text and selection out of the gutter.
            painter.setClipRect(QRect(m_gutterWidth, 0, width - m_gutterWidth, viewport()->height()));
            const QString text = lineText(line);
            if (selecting && line >= selFrom.line && line <= selTo.line) {
                const int from = line == selFrom.line ? fm.horizontalAdvance(text.left(selFrom.column)) : 0;
                // A selected line break shows as a little room after the text.
                const int to = line == selTo.line ? fm.horizontalAdvance(text.left(selTo.column))
                                                  : fm.horizontalAdvance(text) + fm.averageCharWidth();
                // Selection columns are expanded columns, like lineText, so prefix advances give
                // the pixel span.
                painter.fillRect(QRect(textLeft + from, y, to - from, m_lineHeight), selection);
            }
            // Text is drawn with its baseline at the line's top plus the font ascent.
            painter.drawText(textLeft, y + ascent, text);
            painter.restore();
        }
    }
}
