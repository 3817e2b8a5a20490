/*
 * Draws merge buttons on the splitter handle between the two file panes and turns clicks on them
 * into block copies. Buttons() rebuilds the button list from the frame's visible blocks on every
 * paint, hit test, press and tooltip, so the buttons follow the current scroll position without
 * any stored layout. The hover state is an index into that list. Presses away from a button, and
 * every drag, go on to QSplitterHandle, so the gutter still resizes the panes. TPaneSplitter
 * installs this class as its handle.
 */
#include "TMergeGutter.h"

#include "TCodeEdit.h"
#include "TFilesFrame.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

TMergeGutter::TMergeGutter(Qt::Orientation orientation, QSplitter *parent, TFilesFrame *frame)
    : QSplitterHandle(orientation, parent), m_frame(frame)
{
    // Mouse tracking delivers moves while no button is pressed, which mouseMoveEvent needs in
    // order to follow the hover.
    setMouseTracking(true);
}

QList<TMergeGutter::Button> TMergeGutter::Buttons() const
{
    QList<Button> out;
    // With no comparison there are no blocks, so nothing is drawn and every hit test misses.
    if (!m_frame->Compared())
        return out;
    const TCodeEdit *left = m_frame->LeftPane();
    const int size = 12;
    // A Qt::Horizontal splitter places the panes left to right, so the handle is an upright strip
    // and every visible block gets a pair of buttons level with its row; otherwise only the
    // current block gets a pair, centred in the strip.
    const bool vertical = orientation() == Qt::Horizontal; // panes side by side, the gutter upright
    for (const TFilesFrame::Block &block : m_frame->VisibleBlocks()) {
        if (!vertical && !block.Current)
            continue;
        if (vertical) {
            // Level with the block's first row (or the top of the pane when it starts above).
            const int row = std::max(block.First, left->TopLine());
            // Maps the row's pixel position from the left pane's viewport through global
            // coordinates into the gutter: with TopLine 40, row 43 and LineHeight 16, the viewport
            // y is 48 plus TopMargin.
            const QPoint top = mapFromGlobal(left->viewport()->mapToGlobal(
                QPoint(0, (row - left->TopLine()) * left->LineHeight() + TCodeEdit::TopMargin)));
            // Centres the 12-pixel button on its line, so with LineHeight 16 it starts 2 pixels
            // below the row's top.
            const int y = top.y() + (left->LineHeight() - size) / 2;
            // Buttons lying wholly above or below the gutter are dropped, so painting and hit
            // tests see only ones that can be reached.
            if (y + size < 0 || y > height())
                continue;
            // The left button (ToRight) copies the block toward the right pane and the button at
            // the right edge copies it toward the left; both carry the block's full row range.
            out.append({block.First, block.Last, true, block.Current, QRect(2, y, size, size)});
            out.append({block.First, block.Last, false, block.Current, QRect(width() - size - 2, y, size, size)});
        } else {
            const int x = width() / 2;
            // In the lying strip the pair sits 4 pixels either side of the centre: the first
            // copies down (ToRight) and the second copies up, as the tooltips name them.
            out.append({block.First, block.Last, true, true, QRect(x - size - 4, (height() - size) / 2, size, size)});
            out.append({block.First, block.Last, false, true, QRect(x + 4, (height() - size) / 2, size, size)});
        }
    }
    return out;
}

int TMergeGutter::buttonAt(const QPoint &pos) const
{
    const QList<Button> buttons = Buttons();
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons.at(i).Rect.adjusted(-2, -2, 2, 2).contains(pos))
            return i;
    return -1;
}

void TMergeGutter::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.setRenderHint(QPainter::Antialiasing);
    const QList<Button> buttons = Buttons();
    const bool vertical = orientation() == Qt::Horizontal;
    for (int i = 0; i < buttons.size(); ++i) {
        const Button &b = buttons.at(i);
        // The half-pixel inset lays the 1-pixel antialiased border on whole pixels.
        const QRectF r = QRectF(b.Rect).adjusted(0.5, 0.5, -0.5, -0.5);
        const QColor base = b.Current ? QColor(60, 110, 190) : QColor(120, 120, 120);
        p.setPen(QPen(base.darker(120), 1));
        // Hover lightens the fill, the current block's buttons are filled blue, and the others are
        // light grey.
        p.setBrush(i == m_hover ? base.lighter(150) : (b.Current ? base : QColor(235, 235, 235)));
        p.drawRoundedRect(r, 2, 2);
        // The arrow points the way the block goes.
        QPainterPath arrow;
        const QPointF c = r.center();
        const qreal s = 3.5;
        if (vertical) {
            // d flips the triangle: its tip sits d*s from the centre along the copy's axis, so d =
            // 1 points right (or down).
            const qreal d = b.ToRight ? 1 : -1;
            arrow.moveTo(c.x() + d * s, c.y());
            arrow.lineTo(c.x() - d * s, c.y() - s);
            arrow.lineTo(c.x() - d * s, c.y() + s);
        } else {
            const qreal d = b.ToRight ? 1 : -1;
            arrow.moveTo(c.x(), c.y() + d * s);
            arrow.lineTo(c.x() - s, c.y() - d * s);
            arrow.lineTo(c.x() + s, c.y() - d * s);
        }
        arrow.closeSubpath();
        p.setPen(Qt::NoPen);
        // The arrow is white on filled buttons and dark on light grey ones.
        p.setBrush(b.Current || i == m_hover ? QColor(Qt::white) : QColor(60, 60, 60));
        p.drawPath(arrow);
    }
}

void TMergeGutter::mousePressEvent(QMouseEvent *event)
{
    // Only a left press on a button merges; anything else goes to QSplitterHandle so the gutter
    // can still be dragged.
    const int i = event->button() == Qt::LeftButton ? buttonAt(event->position().toPoint()) : -1;
    if (i < 0) {
        QSplitterHandle::mousePressEvent(event);
        return;
    }
    // The list is built again here and matches the one buttonAt just searched, because nothing
    // changed in between.
    const Button b = Buttons().at(i);
    // Accepting the event keeps the splitter from starting a drag.
    m_frame->MergeBlock(b.First, b.ToRight);
    event->accept();
}

void TMergeGutter::mouseMoveEvent(QMouseEvent *event)
{
    // While any mouse button is held, for example during a splitter drag, hover is cleared so no
    // button lights up.
    const int i = event->buttons() == Qt::NoButton ? buttonAt(event->position().toPoint()) : -1;
    if (i != m_hover) {
        m_hover = i;
        if (i >= 0)
            setCursor(Qt::PointingHandCursor);
        else
            setCursor(orientation() == Qt::Horizontal ? Qt::SplitHCursor : Qt::SplitVCursor);
        update();
    }
    // The base class still sees every move, so dragging the splitter keeps working.
    QSplitterHandle::mouseMoveEvent(event);
}

void TMergeGutter::leaveEvent(QEvent *event)
{
    // Leaving the gutter clears the hover so no button stays lit.
    if (m_hover >= 0) {
        m_hover = -1;
        update();
    }
    QSplitterHandle::leaveEvent(event);
}

bool TMergeGutter::event(QEvent *event)
{
    // The tooltip text is chosen per button from the strip's direction and the copy's direction.
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int i = buttonAt(help->pos());
        if (i >= 0) {
            const bool vertical = orientation() == Qt::Horizontal;
            const bool right = Buttons().at(i).ToRight;
            QToolTip::showText(help->globalPos(),
                               vertical ? (right ? QStringLiteral("Copy this block to the right (Ctrl+Alt+R)")
                                                 : QStringLiteral("Copy this block to the left (Ctrl+Alt+L)"))
                                        : (right ? QStringLiteral("Copy this block down (Ctrl+Alt+D)")
                                                 : QStringLiteral("Copy this block up (Ctrl+Alt+U)")),
                               this);
        } else {
            QToolTip::hideText();
        }
        // The event is consumed in both cases; away from a button, any tip already showing is
        // hidden.
        return true;
    }
    return QSplitterHandle::event(event);
}

TPaneSplitter::TPaneSplitter(Qt::Orientation orientation, TFilesFrame *frame, QWidget *parent)
    : QSplitter(orientation, parent), m_frame(frame)
{
}

TMergeGutter *TPaneSplitter::Gutter() const
{
    // A QSplitter never shows handle 0, so the gutter between the first two widgets is handle(1);
    // with fewer than two widgets there is none.
    return count() > 1 ? static_cast<TMergeGutter *>(handle(1)) : nullptr;
}

QSplitterHandle *TPaneSplitter::createHandle()
{
    // Every handle comes from here, which is what the static_cast in Gutter() relies on.
    return new TMergeGutter(orientation(), this, m_frame);
}
