/*
 * Builds the task-list icons by painting vector shapes in 16-unit coordinates onto pixmaps at
 * scales 1 and 2, so each icon renders sharply on standard and high-density screens. Each public
 * function keeps its icons in function-local statics, drawn once on the first call and returned by
 * value afterwards. The done and priority functions pick from prebuilt arrays by the value passed
 * in, with the priority clamped into range.
 */
#include "TaskListGlyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace {

// The callback always draws in a 16x16 space; the painter's scale stretches that space to 32
// pixels in the 2x pixmap.
QIcon drawn(const std::function<void(QPainter &)> &paint)
{
    QIcon icon;
    for (int scale : {1, 2}) {
        QPixmap pm(16 * scale, 16 * scale);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        paint(p);
        // The painter must finish with the pixmap before it is added to the icon.
        p.end();
        // Marks the 32-pixel copy as a 2x image, so QIcon chooses it on screens with a device
        // pixel ratio of 2.
        pm.setDevicePixelRatio(scale);
        icon.addPixmap(pm);
    }
    return icon;
}

} // namespace

namespace TaskListGlyphs {

QIcon doneIcon(bool done)
{
    // Built on the first call, which must therefore come after the application object exists, as
    // QPixmap requires.
    static const QIcon icons[2] = {
        drawn([](QPainter &p) {
            p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
            p.setBrush(Qt::white);
            // The 2.5 offsets put the 1-pixel pen on pixel centers, so the box edges stay crisp.
            p.drawRoundedRect(QRectF(2.5, 2.5, 11, 11), 2, 2);
        }),
        drawn([](QPainter &p) {
            p.setPen(QPen(QColor(0x2e, 0x7d, 0x32), 1));
            p.setBrush(QColor(0xe8, 0xf5, 0xe9));
            p.drawRoundedRect(QRectF(2.5, 2.5, 11, 11), 2, 2);
            p.setPen(QPen(QColor(0x2e, 0x7d, 0x32), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            QPainterPath tick;
            tick.moveTo(4.5, 8);
            tick.lineTo(7, 10.5);
            tick.lineTo(11.5, 5);
            p.setBrush(Qt::NoBrush);
            p.drawPath(tick);
        })};
    // Index 0 is the empty box and index 1 the ticked one.
    return icons[done ? 1 : 0];
}

QIcon priorityIcon(int priority)
{
    // Ordered from lowest to highest, matching the priority values the model stores.
    static const QIcon icons[5] = {
        // Lowest and low point down, medium is a dot, high and highest point up.
        drawn([](QPainter &p) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x42, 0x85, 0xf4));
            p.drawPolygon(QPolygonF({QPointF(3, 3), QPointF(13, 3), QPointF(8, 8)}));
            p.drawPolygon(QPolygonF({QPointF(3, 8), QPointF(13, 8), QPointF(8, 13)}));
        }),
        drawn([](QPainter &p) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x64, 0xa0, 0xf0));
            p.drawPolygon(QPolygonF({QPointF(3, 5), QPointF(13, 5), QPointF(8, 11)}));
        }),
        drawn([](QPainter &p) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x9e, 0x9e, 0x9e));
            p.drawEllipse(QRectF(5, 5, 6, 6));
        }),
        drawn([](QPainter &p) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xf0, 0x8c, 0x00));
            p.drawPolygon(QPolygonF({QPointF(3, 11), QPointF(13, 11), QPointF(8, 5)}));
        }),
        drawn([](QPainter &p) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xd3, 0x2f, 0x2f));
            p.drawPolygon(QPolygonF({QPointF(3, 8), QPointF(13, 8), QPointF(8, 3)}));
            p.drawPolygon(QPolygonF({QPointF(3, 13), QPointF(13, 13), QPointF(8, 8)}));
        })};
    // Out-of-range values are clamped, so -1 shows the lowest glyph and 9 the highest.
    return icons[qBound(0, priority, 4)];
}

QIcon addIcon()
{
    static const QIcon icon = drawn([](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2e, 0x7d, 0x32));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 4.5), QPointF(8, 11.5));
        p.drawLine(QPointF(4.5, 8), QPointF(11.5, 8));
    });
    return icon;
}

QIcon editIcon()
{
    static const QIcon icon = drawn([](QPainter &p) {
        p.setPen(QPen(QColor(0x5d, 0x40, 0x37), 1));
        p.setBrush(QColor(0xff, 0xc1, 0x07));
        p.drawPolygon(QPolygonF({QPointF(3, 13), QPointF(4, 10), QPointF(11, 3), QPointF(13, 5), QPointF(6, 12)}));
        p.setBrush(QColor(0x5d, 0x40, 0x37));
        // Redraws the triangle shared with the outline in the darker color, over the filled body.
        p.drawPolygon(QPolygonF({QPointF(3, 13), QPointF(4, 10), QPointF(6, 12)}));
    });
    return icon;
}

QIcon removeIcon()
{
    static const QIcon icon = drawn([](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xc6, 0x28, 0x28));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5, 5), QPointF(11, 11));
        p.drawLine(QPointF(11, 5), QPointF(5, 11));
    });
    return icon;
}

QIcon filterIcon()
{
    static const QIcon icon = drawn([](QPainter &p) {
        p.setPen(QPen(QColor(0x37, 0x47, 0x4f), 1));
        p.setBrush(QColor(0x90, 0xa4, 0xae));
        p.drawPolygon(QPolygonF({QPointF(2, 3), QPointF(14, 3), QPointF(9.5, 8.5), QPointF(9.5, 13),
                                 QPointF(6.5, 11.5), QPointF(6.5, 8.5)}));
    });
    return icon;
}

} // namespace TaskListGlyphs
