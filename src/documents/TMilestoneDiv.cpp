/*
 * Builds and draws the markers that open or close a milestone section. opening() and closing() set
 * the marker's kind and caption, and width() sizes the marker from the caption in the fixed
 * caption font. paint() draws a yellow shape with one pointed end and the caption centred in it.
 * image() renders the same drawing onto a white image of size().
 */
#include "TMilestoneDiv.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

TMilestoneDiv TMilestoneDiv::opening(const QString &milestone, const QString &caption)
{
    TMilestoneDiv d;
    d.DivType = dtOpen;
    d.Milestone = milestone;
    d.Caption = caption;
    return d;
}

TMilestoneDiv TMilestoneDiv::closing()
{
    TMilestoneDiv d;
    d.DivType = dtClose;
    d.Caption = QStringLiteral("END");
    return d;
}

QFont TMilestoneDiv::captionFont()
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(11);
    return f;
}

int TMilestoneDiv::width() const
{
    // The 14 extra pixels cover the pointed end and the frame. For example, a caption 40 pixels
    // wide gives a marker 54 pixels wide.
    return QFontMetrics(captionFont()).horizontalAdvance(Caption) + 14;
}

void TMilestoneDiv::paint(QPainter &painter, const QRect &client, const QColor &windowColor) const
{
    // save() and restore() hand the caller's pen, brush, font and render hints back unchanged.
    painter.save();
    // The whole client area is filled first, so the corners outside the pointed shape show the
    // window colour.
    painter.fillRect(client, windowColor);
    // The one-pixel inset keeps the outline inside the client area. h is half the inner height and
    // is also the length of the point: a height of 16 gives an inner height of 14 and h = 7.
    const QRect r = client.adjusted(1, 1, -1, -1);
    const int h = r.height() / 2;
    const int left = r.left(), top = r.top(), right = r.right(), bottom = r.bottom();
    QPolygon shape;
    QRect captionRect = r;
    // An opening marker points right and a closing marker points left. The caption rectangle loses
    // the point's width on that side, so the text centres in the flat part.
    if (DivType == dtOpen) {
        shape << QPoint(right - h, top) << QPoint(right, top + h) << QPoint(right - h, bottom)
              << QPoint(left, bottom) << QPoint(left, top);
        captionRect.setRight(captionRect.right() - h);
    } else {
        shape << QPoint(left + h, top) << QPoint(left, top + h) << QPoint(left + h, bottom)
              << QPoint(right, bottom) << QPoint(right, top);
        captionRect.setLeft(captionRect.left() + h);
    }
    // Antialiasing is turned off so the one-pixel outline lands on whole pixels.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::yellow);
    painter.drawPolygon(shape);
    painter.setFont(captionFont());
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawText(captionRect, Qt::AlignCenter, Caption);
    painter.restore();
}

QImage TMilestoneDiv::image() const
{
    // The format has no alpha channel, so the image is filled with white before painting.
    QImage img(size(), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    paint(p, img.rect(), Qt::white);
    return img;
}
