/*
 * Paints a narrow map beside the file panes and scrolls the left pane when it is clicked or
 * dragged. The left PositionWidth columns mark the middle of the visible page, and the rest
 * stretches the frame's diff marker image over the full height; both scale rows to pixels by
 * height divided by the row count.
 */
#include "TOverviewStrip.h"

#include "TCodeEdit.h"
#include "TFilesFrame.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

TOverviewStrip::TOverviewStrip(TFilesFrame *frame) : QWidget(frame), m_frame(frame)
{
    setFixedWidth(19);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Overview of the differences"));
}

void TOverviewStrip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QColor window = m_frame->LeftPane()->Color();
    p.fillRect(rect(), window);
    const QRect diffRect(PositionWidth, 0, width() - PositionWidth, height());
    if (!m_frame->DiffMarker().isNull())
        p.drawImage(diffRect, m_frame->DiffMarker());
    p.setPen(QColor(Qt::gray));
    p.drawLine(PositionWidth - 1, 0, PositionWidth - 1, height());
    const TCodeEdit *left = m_frame->LeftPane();
    const int rows = left->Lines().Count();
    if (rows > 0) {
        const int page = left->viewport()->height() / left->LineHeight();
        // Marks the middle of the page: with 40 visible rows, TopLine 100, 1000 rows and a height
        // of 500, y = (20+100)*500/1000 = 60; qint64 keeps the product from overflowing on long
        // files.
        const qint64 y = (qint64(page) / 2 + left->TopLine()) * height() / rows;
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(0, int(y), PositionWidth - 2, int(y));
    }
}

void TOverviewStrip::mousePressEvent(QMouseEvent *event)
{
    jump(event->position().y());
}

void TOverviewStrip::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        jump(event->position().y());
}

void TOverviewStrip::jump(qreal y)
{
    TCodeEdit *left = m_frame->LeftPane();
    const int rows = left->Lines().Count();
    // An empty text or a zero height would make the row mapping meaningless, so nothing scrolls.
    if (rows == 0 || height() <= 0)
        return;
    // The clamp pins drags above or below the strip to the first or last row; the chosen row is
    // then scrolled to mid-page.
    const int row = int(std::clamp<qreal>(y / height(), 0, 1) * rows);
    left->ScrollToLine(row - left->VisibleLines() / 2);
}
