/*
 * Draws a ruler above a RichEdit page and lets the mouse move the current paragraph's indents and
 * tab stops. Painting and hit-testing both place markers from the current paragraph style plus the
 * text origin from textLeft, so both follow the page as the editor scrolls. A press picks a marker
 * or adds a left tab, moves keep a snapped offset in m_dragX that paintEvent previews, and the
 * release applies it through changeParaStyle.
 */
#include "RichRuler.h"

#include "RichEdit.h"
#include "RichPage.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

namespace {
constexpr double PxPerCm = 96.0 / 2.54;
constexpr int Height = 30;
// Marker positions snap to a quarter centimetre.
int snap(int px)
{
    const double q = PxPerCm / 4;
    return qRound(qRound(px / q) * q);
}
} // namespace

RichRuler::RichRuler(RichEdit *editor, QWidget *parent) : QWidget(parent), m_editor(editor)
{
    setFixedHeight(Height);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Repaints when the style or cursor changes (another paragraph has other indents) and on
    // horizontal scrolling, which moves textLeft.
    auto refresh = [this] { update(); };
    connect(editor, &RichEdit::stateChanged, this, refresh);
    connect(editor, &QTextEdit::cursorPositionChanged, this, refresh);
    connect(editor->horizontalScrollBar(), &QScrollBar::valueChanged, this, refresh);
}

QSize RichRuler::sizeHint() const
{
    return QSize(RichEdit::PageWidth, Height);
}

ParaStyle RichRuler::current() const
{
    return m_editor->page().styles().paraStyle(m_editor->currentParaStyle());
}

int RichRuler::textLeft() const
{
    // The offset between the editor viewport and this widget, found through their common window,
    // maps viewport x to ruler x; page left plus margin then give the text edge.
    const QPoint origin = m_editor->viewport()->mapTo(window(), QPoint(0, 0)) - mapTo(window(), QPoint(0, 0));
    return origin.x() + m_editor->pageLeft() + RichEdit::PageMargin;
}

int RichRuler::textWidth() const
{
    return RichEdit::PageWidth - 2 * RichEdit::PageMargin;
}

int RichRuler::xOf(int fromTextLeft) const
{
    return textLeft() + fromTextLeft;
}

void RichRuler::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0xc8, 0xcc, 0xd2));
    const int left = textLeft(), width = textWidth();
    const int pageLeft = left - RichEdit::PageMargin;
    const QRect band(pageLeft, 4, RichEdit::PageWidth, Height - 8);
    p.fillRect(band, QColor(0xe4, 0xe7, 0xeb));
    p.fillRect(QRect(left, 4, width, Height - 8), Qt::white);
    p.setPen(QColor(0x9a, 0xa1, 0xab));
    p.drawRect(band.adjusted(0, 0, -1, -1));

    // Scale: centimetres from the left margin.
    QFont f = font();
    f.setPixelSize(9);
    p.setFont(f);
    p.setPen(QColor(0x4a, 0x50, 0x58));
    // Ticks run in quarter centimetres from the page's left edge (negative q, inside the margin)
    // to its right edge; every fourth one draws a centimetre number counting outward from the
    // margin, the others draw half-cm (5 px) or quarter-cm (2 px) ticks.
    const int firstQ = -int(RichEdit::PageMargin / (PxPerCm / 4));
    const int lastQ = int((RichEdit::PageWidth - RichEdit::PageMargin) / (PxPerCm / 4));
    for (int q = firstQ; q <= lastQ; ++q) {
        const int x = left + qRound(q * PxPerCm / 4);
        if (q % 4 == 0) {
            if (q != 0)
                p.drawText(QRect(x - 10, 8, 20, 12), Qt::AlignCenter, QString::number(std::abs(q / 4)));
        } else {
            const int h = q % 2 == 0 ? 5 : 2;
            p.drawLine(x, Height / 2 - h / 2, x, Height / 2 - h / 2 + h);
        }
    }

    const ParaStyle ps = current();
    const int pad = ps.hasBox() ? ps.boxPadding().left : 0;
    // Default tab stops after the last set one.
    int lastTab = 0;
    for (const TabStop &t : ps.tabs)
        lastTab = std::max(lastTab, t.position);
    p.setPen(QColor(0x8a, 0x90, 0x98));
    for (int x = DefaultTab; x < width; x += DefaultTab)
        if (x > ps.leftIndent + pad + lastTab)
            p.drawLine(left + x, Height - 6, left + x, Height - 4);

    p.setRenderHint(QPainter::Antialiasing);
    const QColor markerFill(0xf4, 0xf6, 0xf8), markerLine(0x3a, 0x40, 0x48);
    p.setPen(QPen(markerLine, 1));
    p.setBrush(markerFill);
    auto down = [&](int x) {
        QPainterPath path;
        path.moveTo(x - 5, 2);
        path.lineTo(x + 5, 2);
        path.lineTo(x, 9);
        path.closeSubpath();
        p.drawPath(path);
    };
    auto up = [&](int x, bool box) {
        QPainterPath path;
        path.moveTo(x - 5, Height - 9);
        path.lineTo(x, Height - 15);
        path.lineTo(x + 5, Height - 9);
        path.closeSubpath();
        p.drawPath(path);
        if (box)
            p.drawRect(QRectF(x - 5, Height - 9, 10, 6));
    };
    // While dragging, a marker is drawn at its stored position plus m_dragX; dragging Left moves
    // the first-line marker too, because the first indent is relative to it, and a dashed line
    // marks the dragged marker.
    const bool dragging = m_drag != None && m_drag != Tab;
    const int leftX = left + ps.leftIndent + pad + (m_drag == Left ? m_dragX : 0);
    const int firstX = left + ps.leftIndent + pad + ps.firstIndent + (m_drag == First || m_drag == Left ? m_dragX : 0);
    const int rightX = left + width - ps.rightIndent - (m_drag == Right ? m_dragX : 0);
    down(firstX);
    up(leftX, true);
    up(rightX, false);
    if (dragging) {
        p.setPen(QPen(QColor(0x2f, 0x6f, 0xc6), 1, Qt::DashLine));
        const int x = m_drag == First ? firstX : m_drag == Left ? leftX : rightX;
        p.drawLine(x, 0, x, Height);
    }
    // Tab stops: an L for left, a mirrored L for right, an inverted T for centred.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(0x20, 0x24, 0x2a), 2));
    for (int i = 0; i < ps.tabs.size(); ++i) {
        const TabStop &t = ps.tabs[i];
        int x = left + ps.leftIndent + pad + t.position;
        // A tab dragged off the ruler is hidden, showing that it will be removed on release.
        if (m_drag == Tab && m_dragTab == i) {
            if (m_dragOff)
                continue;
            x += m_dragX;
        }
        const int y = Height - 6;
        p.drawLine(x, y - 6, x, y);
        if (t.align == TabAlignment::Left)
            p.drawLine(x, y, x + 5, y);
        else if (t.align == TabAlignment::Right)
            p.drawLine(x - 5, y, x, y);
        else
            p.drawLine(x - 4, y, x + 4, y);
    }
}

void RichRuler::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_editor->isEnabled() || m_editor->isReadOnly())
        return;
    const ParaStyle ps = current();
    const int pad = ps.hasBox() ? ps.boxPadding().left : 0;
    const int x = qRound(event->position().x()), y = qRound(event->position().y());
    const int left = textLeft();
    const int leftX = left + ps.leftIndent + pad, firstX = leftX + ps.firstIndent;
    const int rightX = left + textWidth() - ps.rightIndent;
    m_dragX = 0;
    m_dragOff = false;
    m_dragStart = x;
    // First-line triangle is hit in the top half, left and right markers in the bottom half, each
    // within 6 px; tab stops are then tried within 5 px.
    if (y < Height / 2 && std::abs(x - firstX) <= 6)
        m_drag = First;
    else if (y >= Height / 2 && std::abs(x - leftX) <= 6)
        m_drag = Left;
    else if (y >= Height / 2 && std::abs(x - rightX) <= 6)
        m_drag = Right;
    else {
        for (int i = 0; i < ps.tabs.size(); ++i)
            if (std::abs(x - (leftX + ps.tabs[i].position)) <= 5) {
                m_drag = Tab;
                m_dragTab = i;
                break;
            }
        // A bottom-half click between the indents that hits no marker adds a snapped left stop at
        // once, unless one exists at that position; m_drag stays None, so no drag follows.
        if (m_drag == None && y >= Height / 2 && x > leftX && x < rightX) {
            // A new left tab stop where the ruler was clicked.
            const int pos = snap(x - leftX);
            m_editor->changeParaStyle([pos](ParaStyle &s) {
                for (const TabStop &t : std::as_const(s.tabs))
                    if (t.position == pos)
                        return;
                s.tabs.append(TabStop{pos, TabAlignment::Left, QString()});
                std::sort(s.tabs.begin(), s.tabs.end(), [](const TabStop &a, const TabStop &b) { return a.position < b.position; });
            });
        }
    }
    update();
}

void RichRuler::mouseMoveEvent(QMouseEvent *event)
{
    const int x = qRound(event->position().x());
    if (m_drag == None) {
        setCursor(Qt::ArrowCursor);
        return;
    }
    // Offsets are snapped; for Right the sign is flipped because rightIndent grows as the marker
    // moves left.
    m_dragX = snap(m_drag == Right ? m_dragStart - x : x - m_dragStart);
    // A tab counts as dragged off when the pointer is more than 12 px above or below the ruler.
    m_dragOff = m_drag == Tab && (event->position().y() > Height + 12 || event->position().y() < -12);
    update();
}

void RichRuler::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_drag == None)
        return;
    // Runs the move handler once more so the drop point sets the final offset, then copies the
    // drag state before clearing it.
    mouseMoveEvent(event);
    const Drag drag = m_drag;
    const int dx = m_dragX, tab = m_dragTab;
    const bool off = m_dragOff;
    m_drag = None;
    m_dragX = 0;
    const int width = textWidth();
    m_editor->changeParaStyle([&](ParaStyle &s) {
        switch (drag) {
        // Limits keep at least 20 px of line: with width 600 and both indents 0, firstIndent is
        // clamped to [0, 580].
        case First: s.firstIndent = std::clamp(s.firstIndent + dx, -s.leftIndent, width - s.leftIndent - s.rightIndent - 20); break;
        case Left: {
            // The left marker keeps the first line where it is relative to the paragraph.
            s.leftIndent = std::clamp(s.leftIndent + dx, 0, width - s.rightIndent - 20);
            // A smaller left indent pulls a negative first indent up so the first line never
            // starts left of the text edge.
            s.firstIndent = std::max(s.firstIndent, -s.leftIndent);
            break;
        }
        case Right: s.rightIndent = std::clamp(s.rightIndent + dx, 0, width - s.leftIndent - 20); break;
        case Tab:
            // The tab index from the press is bounds-checked against the style being changed.
            if (tab < 0 || tab >= s.tabs.size())
                break;
            if (off) {
                s.tabs.removeAt(tab);
            } else {
                s.tabs[tab].position = std::max(0, s.tabs[tab].position + dx);
                std::sort(s.tabs.begin(), s.tabs.end(), [](const TabStop &a, const TabStop &b) { return a.position < b.position; });
            }
            break;
        default: break;
        }
    });
    update();
}
