/*
 * Paints every icon of the diagram pages in code, each on a 16 by 16 pixmap, from a few shared
 * colours and helpers for outlined boxes, arrows, alignment bars and magnifiers. actionIcon takes
 * an action id and nodeIcon takes an explorer node image, and both keep each icon they make in a
 * function-static hash, so each picture is painted at most once. layerPixmap keeps no cache and
 * paints the eye, pencil or dotted circle again on every call. Any id or image without a drawing
 * yields an icon or pixmap with nothing painted on it.
 */
#include "WorkflowIcons.h"

#include "TWorkflowActions.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace WorkflowIcons {

namespace {

const QColor kInk(0x33, 0x3D, 0x4A);
const QColor kBlue(0x2B, 0x6C, 0xC4);
const QColor kPaper(0xFF, 0xFF, 0xFF);
const QColor kYellow(0xF2, 0xC1, 0x4E);

QPixmap draw(const std::function<void(QPainter &)> &paint)
{
    // Every picture gets a fresh 16 by 16 pixmap, filled with transparency first because a new
    // QPixmap's pixels are undefined, and drawn with antialiasing by the given callback.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    return pixmap;
}

// The pen is 1 pixel wide, and callers pass half-pixel coordinates so each antialiased edge covers
// one pixel column instead of two half-lit ones: QRectF(1.5, 1.5, 8, 10) outlines pixels 1 to 9
// across and 1 to 11 down.
void box(QPainter &p, const QRectF &r, const QColor &fill, const QColor &line = kInk)
{
    p.setPen(QPen(line, 1));
    p.setBrush(fill);
    p.drawRect(r);
}

// Draws a curved shaft with a triangular head at its upper end; the left arrow mirrors the right
// one about x = 8 (start 13 against 3, end 4 against 12, tip 1 against 15), giving the undo and
// redo pictures.
void arrow(QPainter &p, bool left)
{
    QPainterPath path;
    if (left) {
        path.moveTo(13, 12);
        path.cubicTo(13, 5, 8, 4, 4, 6);
    } else {
        path.moveTo(3, 12);
        path.cubicTo(3, 5, 8, 4, 12, 6);
    }
    p.setPen(QPen(kBlue, 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setBrush(kBlue);
    p.setPen(Qt::NoPen);
    if (left)
        p.drawPolygon(QPolygonF({QPointF(1, 6), QPointF(6, 2.5), QPointF(6, 9.5)}));
    else
        p.drawPolygon(QPolygonF({QPointF(15, 6), QPointF(10, 2.5), QPointF(10, 9.5)}));
}

// Values 0 to 2 draw bars aligned left, centre or right against a vertical guide at x 1, 7.5 or
// 14, and 3 to 5 draw the same turned on their side. For example, 5 gives the vertical layout in
// mode 2, where both bars end at y 14 (7 + 7 and 3 + 11) on the guide at y 14.
void alignBars(QPainter &p, int which)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    const bool vertical = which >= 3;
    const int mode = which % 3;
    if (!vertical) {
        const double x1 = mode == 0 ? 2 : mode == 1 ? 4 : 7;
        const double x2 = mode == 0 ? 2 : mode == 1 ? 2.5 : 3;
        p.drawRect(QRectF(x1, 3, 7, 3));
        p.drawRect(QRectF(x2, 9, mode == 2 ? 11 : 11, 3));
        p.setBrush(kInk);
        const double gx = mode == 0 ? 1 : mode == 1 ? 7.5 : 14;
        p.drawRect(QRectF(gx, 1, 1, 14));
    } else {
        const double y1 = mode == 0 ? 2 : mode == 1 ? 4 : 7;
        const double y2 = mode == 0 ? 2 : mode == 1 ? 2.5 : 3;
        p.drawRect(QRectF(3, y1, 3, 7));
        p.drawRect(QRectF(9, y2, 3, 11));
        p.setBrush(kInk);
        const double gy = mode == 0 ? 1 : mode == 1 ? 7.5 : 14;
        p.drawRect(QRectF(1, gy, 14, 1));
    }
}

// A positive sign draws a plus in the lens, a negative sign a minus and zero a small square; the
// lens is centred at (6, 6), and the handle runs from (9.5, 9.5) to (14, 14).
void magnifier(QPainter &p, int sign)
{
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(kPaper);
    p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    p.setPen(QPen(kInk, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
    p.setPen(QPen(kBlue, 1.5));
    if (sign != 0)
        p.drawLine(QPointF(3.5, 6), QPointF(8.5, 6));
    if (sign > 0)
        p.drawLine(QPointF(6, 3.5), QPointF(6, 8.5));
    if (sign == 0)
        p.drawRect(QRectF(4, 4, 4, 4));
}

} // namespace

QIcon actionIcon(int id)
{
    // The first request for an id paints and stores its icon; later requests return the stored
    // one. An unknown id leaves the pixmap null and stores a null QIcon, so asking again returns
    // it without painting anything.
    static QHash<int, QIcon> cache;
    if (const auto it = cache.constFind(id); it != cache.constEnd())
        return *it;
    QPixmap pixmap;
    using A = TWorkflowActions;
    switch (id) {
    case A::Undo: pixmap = draw([](QPainter &p) { arrow(p, true); }); break;
    case A::Redo: pixmap = draw([](QPainter &p) { arrow(p, false); }); break;
    case A::Cut:
        pixmap = draw([](QPainter &p) {
            p.setPen(QPen(kInk, 1.5));
            p.drawLine(QPointF(4, 1), QPointF(10, 10));
            p.drawLine(QPointF(12, 1), QPointF(6, 10));
            p.setBrush(kPaper);
            p.setPen(QPen(kBlue, 1.5));
            p.drawEllipse(QRectF(2, 10, 4, 4));
            p.drawEllipse(QRectF(10, 10, 4, 4));
        });
        break;
    case A::Copy:
        pixmap = draw([](QPainter &p) {
            box(p, QRectF(1.5, 1.5, 8, 10), kPaper);
            box(p, QRectF(6.5, 4.5, 8, 10), QColor(0xDD, 0xE9, 0xF8));
        });
        break;
    case A::Paste:
        pixmap = draw([](QPainter &p) {
            box(p, QRectF(2.5, 2.5, 10, 12), kYellow);
            box(p, QRectF(5.5, 1.5, 4, 3), kInk);
            box(p, QRectF(6.5, 6.5, 7, 8), kPaper);
        });
        break;
    case A::Delete:
        pixmap = draw([](QPainter &p) {
            p.setPen(QPen(QColor(0xC8, 0x32, 0x32), 2.5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(4, 4), QPointF(12, 12));
            p.drawLine(QPointF(12, 4), QPointF(4, 12));
        });
        break;
    // Both ids share one picture: the blue box is drawn last and lies on top.
    case A::BringToFront:
    case A::BringForward:
        pixmap = draw([](QPainter &p) {
            box(p, QRectF(1.5, 1.5, 8, 8), kPaper);
            box(p, QRectF(6.5, 6.5, 8, 8), kBlue);
        });
        break;
    case A::SendToBack:
    case A::SendBackward:
        // The same two boxes as for bringing forward, drawn in the other order, so the white box
        // now covers the blue one.
        pixmap = draw([](QPainter &p) {
            box(p, QRectF(6.5, 6.5, 8, 8), kBlue);
            box(p, QRectF(1.5, 1.5, 8, 8), kPaper);
        });
        break;
    case A::Group:
        // The two boxes sit inside a dotted frame; Ungroup draws them without the frame, each
        // moved one pixel further out.
        pixmap = draw([](QPainter &p) {
            p.setPen(QPen(kInk, 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(0.5, 0.5, 15, 15));
            box(p, QRectF(2.5, 2.5, 6, 5), kPaper);
            box(p, QRectF(7.5, 8.5, 6, 5), kBlue);
        });
        break;
    case A::Ungroup:
        pixmap = draw([](QPainter &p) {
            box(p, QRectF(1.5, 1.5, 6, 5), kPaper);
            box(p, QRectF(8.5, 9.5, 6, 5), kBlue);
        });
        break;
    case A::AlignLeft: pixmap = draw([](QPainter &p) { alignBars(p, 0); }); break;
    case A::AlignCenter: pixmap = draw([](QPainter &p) { alignBars(p, 1); }); break;
    case A::AlignRight: pixmap = draw([](QPainter &p) { alignBars(p, 2); }); break;
    case A::AlignTop: pixmap = draw([](QPainter &p) { alignBars(p, 3); }); break;
    case A::AlignMiddle: pixmap = draw([](QPainter &p) { alignBars(p, 4); }); break;
    case A::AlignBottom: pixmap = draw([](QPainter &p) { alignBars(p, 5); }); break;
    case A::ZoomIn: pixmap = draw([](QPainter &p) { magnifier(p, 1); }); break;
    case A::ZoomOut: pixmap = draw([](QPainter &p) { magnifier(p, -1); }); break;
    case A::ZoomFit: pixmap = draw([](QPainter &p) { magnifier(p, 0); }); break;
    case A::AddShape:
        // A shape outline with a plus centred at (8, 8).
        pixmap = draw([](QPainter &p) {
            box(p, QRectF(1.5, 3.5, 13, 9), QColor(0xDD, 0xE9, 0xF8), kBlue);
            p.setPen(QPen(kInk, 1.5));
            p.drawLine(QPointF(8, 5.5), QPointF(8, 10.5));
            p.drawLine(QPointF(5.5, 8), QPointF(10.5, 8));
        });
        break;
    case A::FillStyle:
        pixmap = draw([](QPainter &p) {
            // A tipped bucket pouring.
            QPainterPath bucket;
            bucket.moveTo(3, 6);
            bucket.lineTo(8, 1.5);
            bucket.lineTo(13, 6.5);
            bucket.lineTo(8, 11.5);
            bucket.closeSubpath();
            p.setPen(QPen(kInk, 1));
            p.setBrush(kPaper);
            p.drawPath(bucket);
            p.setPen(Qt::NoPen);
            p.setBrush(kBlue);
            // The poured drop sits below the bucket's lower right corner.
            p.drawEllipse(QRectF(11.5, 9.5, 3.5, 5));
        });
        break;
    case A::LineStyle:
        // Three lines of width 1, 2 and 3 from top to bottom.
        pixmap = draw([](QPainter &p) {
            p.setPen(QPen(kInk, 1));
            p.drawLine(QPointF(2, 3.5), QPointF(14, 3.5));
            p.setPen(QPen(kBlue, 2));
            p.drawLine(QPointF(2, 8), QPointF(14, 8));
            p.setPen(QPen(kInk, 3));
            p.drawLine(QPointF(2, 13), QPointF(14, 13));
        });
        break;
    case A::ShadowStyle:
        pixmap = draw([](QPainter &p) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x90, 0x96, 0xA0));
            p.drawRect(QRectF(5, 5, 10, 9));
            box(p, QRectF(1.5, 1.5, 10, 9), QColor(0xDD, 0xE9, 0xF8), kBlue);
        });
        break;
    case A::TextStyle:
        pixmap = draw([](QPainter &p) {
            QFont f = p.font();
            // A bold letter of 14 pixels, centred, above a 2-pixel line at y 15.
            f.setPixelSize(14);
            f.setBold(true);
            p.setFont(f);
            p.setPen(kInk);
            p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("A"));
            p.setPen(QPen(kBlue, 2));
            p.drawLine(QPointF(2, 15), QPointF(14, 15));
        });
        break;
    case A::ParagraphStyle:
        pixmap = draw([](QPainter &p) {
            p.setPen(QPen(kInk, 1.5));
            for (int i = 0; i < 4; ++i)
                p.drawLine(QPointF(i % 2 ? 4 : 2, 2.5 + i * 3.5), QPointF(i % 2 ? 12 : 14, 2.5 + i * 3.5));
        });
        break;
    default: break;
    }
    QIcon icon = pixmap.isNull() ? QIcon() : QIcon(pixmap);
    cache.insert(id, icon);
    return icon;
}

QIcon nodeIcon(NodeImage image)
{
    // Uses the same stored-icon scheme as actionIcon, keyed by the enum value as an int; an image
    // without a drawing stores an icon made from a null pixmap.
    static QHash<int, QIcon> cache;
    if (const auto it = cache.constFind(image); it != cache.constEnd())
        return *it;
    QPixmap pixmap;
    switch (image) {
    case niDrawing:
        pixmap = draw([](QPainter &p) {
            box(p, QRectF(2.5, 1.5, 11, 13), kPaper);
            box(p, QRectF(4.5, 4.5, 4, 3), kBlue, kBlue);
            box(p, QRectF(7.5, 9.5, 4, 3), kYellow);
        });
        break;
    case niFolder:
        pixmap = draw([](QPainter &p) {
            // The folder's tab is drawn first, and the body drawn after it covers the tab's lower
            // part.
            box(p, QRectF(1.5, 3.5, 6, 3), kYellow);
            box(p, QRectF(1.5, 5.5, 13, 8), kYellow);
        });
        break;
    case niStyle:
        pixmap = draw([](QPainter &p) {
            p.setPen(QPen(kInk, 1));
            p.setBrush(QColor(0xF4, 0xE6, 0xC8));
            p.drawEllipse(QRectF(1.5, 2.5, 13, 11));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xD9, 0x3A, 0x3A));
            p.drawEllipse(QRectF(4, 5, 3, 3));
            p.setBrush(kBlue);
            p.drawEllipse(QRectF(8, 4.5, 3, 3));
            p.setBrush(QColor(0x3A, 0xA6, 0x4B));
            p.drawEllipse(QRectF(9, 8.5, 3, 3));
        });
        break;
    case niWorkflow:
        pixmap = draw([](QPainter &p) {
            // Two boxes joined by an elbow line that runs from the first box's bottom edge at x
            // 3.5 down to y 12.5 and then right to the second box's left edge at x 9.5.
            box(p, QRectF(0.5, 1.5, 6, 4), QColor(0xDD, 0xE9, 0xF8), kBlue);
            box(p, QRectF(9.5, 10.5, 6, 4), QColor(0xDD, 0xE9, 0xF8), kBlue);
            p.setPen(QPen(kInk, 1));
            p.drawLine(QPointF(3.5, 5.5), QPointF(3.5, 12.5));
            p.drawLine(QPointF(3.5, 12.5), QPointF(9.5, 12.5));
        });
        break;
    case niLayer:
        pixmap = draw([](QPainter &p) {
            // Three diamonds, each 3 pixels higher than the one before, drawn from the lowest (i =
            // 2) upwards, so the blue top diamond (i = 0) is drawn last and covers the others.
            for (int i = 2; i >= 0; --i) {
                QPolygonF shape({QPointF(8, 2 + i * 3), QPointF(15, 5 + i * 3), QPointF(8, 8 + i * 3),
                                 QPointF(1, 5 + i * 3)});
                p.setPen(QPen(kInk, 1));
                p.setBrush(i == 0 ? kBlue : QColor(0xDD, 0xE9, 0xF8));
                p.drawPolygon(shape);
            }
        });
        break;
    case niGroup:
        pixmap = draw([](QPainter &p) {
            p.setPen(QPen(kInk, 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(0.5, 0.5, 15, 15));
            box(p, QRectF(2.5, 2.5, 6, 5), kPaper);
            box(p, QRectF(7.5, 8.5, 6, 5), kBlue);
        });
        break;
    case niShape:
        pixmap = draw([](QPainter &p) { box(p, QRectF(1.5, 3.5, 13, 9), QColor(0xDD, 0xE9, 0xF8), kBlue); });
        break;
    case niTexture:
        pixmap = draw([](QPainter &p) {
            // A 4 by 4 board of 4-pixel cells where (x + y) % 2 alternates the colours: cell (0,
            // 0) is white and cell (1, 0) blue.
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    p.fillRect(QRectF(x * 4, y * 4, 4, 4), (x + y) % 2 ? kBlue : kPaper);
            p.setPen(QPen(kInk, 1));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(0.5, 0.5, 15, 15));
        });
        break;
    default: break;
    }
    QIcon icon(pixmap);
    cache.insert(image, icon);
    return icon;
}

QPixmap layerPixmap(LayerImage image)
{
    // Nothing is stored here, so every call paints a new pixmap; the layer list calls this twice
    // per row on each repaint.
    switch (image) {
    case liVisible:
        return draw([](QPainter &p) {
            QPainterPath eye;
            eye.moveTo(1, 8);
            eye.quadTo(8, 1, 15, 8);
            eye.quadTo(8, 15, 1, 8);
            p.setPen(QPen(kInk, 1.2));
            p.setBrush(kPaper);
            p.drawPath(eye);
            p.setPen(Qt::NoPen);
            p.setBrush(kBlue);
            p.drawEllipse(QRectF(5.5, 5.5, 5, 5));
        });
    case liEdit:
        return draw([](QPainter &p) {
            // The pencil is drawn upright around the origin, with its body from y -7 to 3 and its
            // tip reaching 7, and is then turned 45 degrees about the pixmap's centre (8, 8).
            p.translate(8, 8);
            p.rotate(45);
            p.setPen(QPen(kInk, 1));
            p.setBrush(kYellow);
            p.drawRect(QRectF(-2, -7, 4, 10));
            p.setBrush(kInk);
            p.drawPolygon(QPolygonF({QPointF(-2, 3), QPointF(2, 3), QPointF(0, 7)}));
        });
    case liNone:
        return draw([](QPainter &p) {
            // The dotted circle is the "off" picture for both switches.
            p.setPen(QPen(QColor(0xB0, 0xB0, 0xB0), 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(3.5, 3.5, 9, 9));
        });
    }
    // Any value other than the three handled above gets a null pixmap.
    return QPixmap();
}

} // namespace WorkflowIcons
