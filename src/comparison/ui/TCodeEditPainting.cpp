// TCodeEdit: painting the rows in view, the gutter, the selection and the caret.
#include "TCodeEdit.h"

#include <QMetaMethod>
#include <QPainter>

#include <algorithm>

namespace {
// Gray draws the gutter's outer edge line and Silver the line just inside it; Silver is also the
// selection background whenever the editor lacks focus.
const QColor Gray(128, 128, 128);
const QColor Silver(192, 192, 192);
} // namespace

// ---------------------------------------------------------------- painting

QString TCodeEdit::expandTabs(const QString &text) const
{
    // Each tab becomes exactly TabWidth spaces, wherever it stands, with no alignment to tab
    // stops: with TabWidth 4, "a\tb" becomes "a    b".
    QString out = text;
    out.replace(QLatin1Char('\t'), QString(TabWidth, QLatin1Char(' ')));
    return out;
}

// Paints back to front: the backgrounds and gutter, then every visible row (background, gutter
// number or custom margin, highlights, text, selection overlay), then the marked band, and the
// caret last. The event's rect is ignored and the whole viewport is repainted.
void TCodeEdit::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    p.setFont(m_paintFont);
    const int w = viewport()->width();
    const int h = viewport()->height();
    const QColor gutterColor = GutterColor();
    const QColor textColor = palette().color(QPalette::Text);
    const bool focused = hasFocus();
    const QColor selBack = focused ? palette().color(QPalette::Active, QPalette::Highlight) : Silver;
    const QColor selText = palette().color(QPalette::Active, QPalette::HighlightedText);

    p.fillRect(QRect(m_gutterWidth, 0, w - m_gutterWidth, h), m_color);
    if (m_gutterWidth > 0) {
        p.fillRect(QRect(0, 0, m_gutterWidth, h), gutterColor);
        p.setPen(Gray);
        p.drawLine(m_gutterWidth - 1, 0, m_gutterWidth - 1, h);
        p.setPen(Silver);
        p.drawLine(m_gutterWidth - 2, 0, m_gutterWidth - 2, h);
    }

    const TLines &lines = *m_lines;
    const int count = lines.Count();
    const int textLeft = m_gutterWidth + LeftMargin;
    const int selStart = SelStart();
    const int selEnd = selStart + SelLength();
    const int firstCol = m_leftCol;
    // Columns that fit right of textLeft, plus two so that a partly visible character at the right
    // edge is still drawn. With width 500, textLeft 40 and char width 8: (460 / 8) = 57, plus 2
    // gives 59.
    const int colsShown = std::max(0, (w - textLeft) / m_charWidth + 2);
    // The custom margin applies only when auto numbering is off, a gutter exists and a receiver is
    // connected to OnPaintLeftMargin; otherwise the gutter rows stay blank.
    const bool customMargin = !m_autoLineNum && m_gutterWidth > 0
                              && isSignalConnected(QMetaMethod::fromSignal(&TCodeEdit::OnPaintLeftMargin));
    // Column m_leftCol lands at textLeft. Columns to its left give x values left of the text area,
    // which the row clip cuts off.
    auto colX = [&](int screenCol) { return textLeft + (screenCol - m_leftCol) * m_charWidth; };
    // A modified line takes m_modifiedLineColor in place of its own colour, so edits show over any
    // comparison colour.
    auto background = [&](const TLineObj &obj) { return obj.Modified ? m_modifiedLineColor : obj.Color; };

    // The loop has no fixed count; it stops at the end of the document or once a row's top passes
    // the viewport bottom.
    for (int i = 0;; ++i) {
        const int line = m_topLine + i;
        const int top = i * m_lineHeight + TopMargin;
        if (line >= count || top >= h)
            break;
        // The TopMargin strip above the first row takes the colour of the row just scrolled out of
        // view, so a coloured block seems to run on upward; at the document top it uses the plain
        // colour.
        if (i == 0) {
            const QColor strip = m_topLine > 0 ? background(lines.GetLineObj(m_topLine - 1)) : m_color;
            p.fillRect(QRect(m_gutterWidth, 0, w - m_gutterWidth, TopMargin), strip);
        }
        const TLineObj &obj = lines.GetLineObj(line);
        const QColor bg = background(obj);
        const QRect rowRect(textLeft, top, w - textLeft, m_lineHeight);
        p.fillRect(rowRect, bg);

        if (m_gutterWidth > 0) {
            if (m_autoLineNum) {
                const QString number = QString::number(line + 1);
                const int tw = number.size() * m_charWidth;
                p.setPen(textColor);
                p.drawText(m_gutterWidth - 4 - tw, top + m_ascent, number);
            } else if (customMargin) {
                // save/restore keep any pen, brush or other state the receiver sets from leaking
                // into the painting of the rows that follow.
                p.save();
                p.setBrush(gutterColor);
                p.setPen(textColor);
                // The rect is 3 pixels narrower than the gutter, so the receiver does not paint
                // over the two separator lines; the line number passed on is 1-based.
                emit OnPaintLeftMargin(&p, QRect(0, top, m_gutterWidth - 3, m_lineHeight), line + 1, obj.Tag);
                p.restore();
                p.setFont(m_paintFont);
            }
        }

        const QString &raw = lines.Get(line);
        const bool hasTabs = raw.contains(QLatin1Char('\t'));
        // Tabs are expanded before slicing, so firstCol and colsShown count screen columns, not
        // characters.
        const QString shown = hasTabs ? expandTabs(raw).mid(firstCol, colsShown) : raw.mid(firstCol, colsShown);
        // Maps a character index to its screen column. Without tabs the two are equal, so the
        // ScreenCol lookup is skipped.
        auto screenCol = [&](int charIndex) {
            if (!hasTabs)
                return charIndex;
            return ScreenCol(line, charIndex);
        };

        p.save();
        // Clipping to the row keeps highlights and text out of the gutter and out of the
        // neighbouring rows.
        p.setClipRect(rowRect);
        if (!obj.Highlights.isEmpty()) {
            const QColor dark = bg.darker(m_highlightDarkness);
            for (const TCharRange &r : obj.Highlights) {
                // Ranges are clamped to [0, Len]: Start 5 with Length 10 on a line of Len 8 gives
                // a=5, b=8. An empty or negative length gives b == a, and nothing is drawn.
                const int a = std::clamp(r.Start, 0, obj.Len);
                const int b = std::clamp(r.Start + r.Length, a, obj.Len);
                if (b > a) {
                    const int c0 = screenCol(a);
                    const int c1 = screenCol(b);
                    p.fillRect(QRect(colX(c0), top, (c1 - c0) * m_charWidth, m_lineHeight), dark);
                }
            }
        }
        p.setPen(textColor);
        // Text always starts at colX(firstCol), which is textLeft, because shown already begins at
        // the first visible column.
        if (!shown.isEmpty())
            p.drawText(colX(firstCol), top + m_ascent, shown);

        // The selected part again, in the highlight colours. A selected line break
        // shows as one highlighted cell after the line's last character.
        const int lineStart = obj.Offset;
        // Offsets count characters across the whole document; lineEnd is the position just past
        // the last character, before the line break.
        const int lineEnd = obj.Offset + obj.Len;
        // The test uses <= and >=, so a selection that only touches this line's edge still enters
        // and can mark the line-break cell. Example: Offset 10, Len 5, selection 12..16 gives a=2,
        // b=5, the break selected (16 > 15), and c1 = screenCol(5) + 1, a span of 4 cells.
        if (selEnd > selStart && selStart <= lineEnd && selEnd >= lineStart) {
            const int a = std::max(selStart - lineStart, 0);
            const int b = std::min(selEnd - lineStart, obj.Len);
            // The last line has no line break, so it never gets the extra cell.
            const bool breakSelected = selEnd > lineEnd && line < count - 1;
            const int c0 = screenCol(a);
            const int c1 = screenCol(std::max(a, b)) + (breakSelected ? 1 : 0);
            if (c1 > c0) {
                const QRect selRect = QRect(colX(c0), top, (c1 - c0) * m_charWidth, m_lineHeight) & rowRect;
                // The same string is drawn again, clipped to the selection, so only the selected
                // cells change to the highlight colours.
                p.setClipRect(selRect);
                p.fillRect(selRect, selBack);
                p.setPen(selText);
                if (!shown.isEmpty())
                    p.drawText(colX(firstCol), top + m_ascent, shown);
            }
        }
        p.restore();
    }

    // The marked band: a frame over the rows and a bar in the gutter.
    if (m_markFirst >= 0 && m_markLast >= m_markFirst && m_markFirst < count) {
        const int last = std::min(m_markLast, count - 1);
        const int top = (m_markFirst - m_topLine) * m_lineHeight + TopMargin;
        const int bottom = (last - m_topLine + 1) * m_lineHeight + TopMargin;
        if (bottom > 0 && top < h) {
            const QColor frame = palette().color(QPalette::Active, QPalette::Highlight).darker(130);
            p.setPen(QPen(frame, 2));
            p.setBrush(Qt::NoBrush);
            // A 2-pixel frame across the full width, shrunk by one pixel so its right and bottom
            // edges stay inside; a 5-pixel bar marks the band at the left edge, over the gutter.
            p.drawRect(QRect(1, top, w - 2, bottom - top).adjusted(0, 0, -1, -1));
            p.fillRect(QRect(0, top, 5, bottom - top), frame);
        }
    }

    // The caret.
    const QPoint caretPt = m_mouseState == msDragging ? m_dragPos : m_caretPos;
    // The caret is drawn only in the blink-on phase, only when its line is not above the top line
    // and its column is not left of the first shown column, and then only when its rect starts
    // right of the gutter. During a drag it follows the drag position.
    if ((m_caretCreated || m_mouseState == msDragging) && m_caretBlinkOn && caretPt.y() >= m_topLine
        && ScreenCol(caretPt.y(), caretPt.x()) >= m_leftCol) {
        const QRect r = caretRect();
        if (r.left() >= m_gutterWidth)
            p.fillRect(r, textColor);
    }
}

void TCodeEdit::SetMarkedRows(int first, int last)
{
    // A negative first clears the mark to (-1, -1) whatever last is. last is not checked against
    // first or the document here; paintEvent ignores last < first and clamps last to the line
    // count.
    if (first < 0)
        first = last = -1;
    // Unchanged values return early, so repeated calls cause no repaint.
    if (first == m_markFirst && last == m_markLast)
        return;
    m_markFirst = first;
    m_markLast = last;
    viewport()->update();
}

