/*
 * Draws every icon in code. Each glyph is a lambda that paints on a 16x16 coordinate grid; render
 * paints it into pixmaps of several sizes and pixel ratios, and the public lookups cache the
 * resulting QIcon per index. Helpers such as folderShape, page and person draw the pieces.
 * structureGlyph and actionGlyph combine them, often a folder with a smaller glyph scaled into its
 * lower right. An unknown index yields an empty glyph, which renders, and is cached, as an empty
 * QIcon.
 */
#include "TarnwellIcons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace TarnwellIcons {
namespace {

// All glyphs are drawn on a 16x16 grid and scaled, so every size stays crisp.
using Glyph = std::function<void(QPainter &)>;

const QColor ink(0x37, 0x47, 0x4f);
const QColor blue(0x1e, 0x88, 0xe5);
const QColor green(0x43, 0xa0, 0x47);
const QColor orange(0xfb, 0x8c, 0x00);
const QColor red(0xe5, 0x39, 0x35);
const QColor purple(0x8e, 0x24, 0xaa);
const QColor teal(0x00, 0x89, 0x7b);
const QColor amber(0xff, 0xc1, 0x07);
const QColor grey(0x78, 0x90, 0x9c);

// Round caps and joins for every stroke. The width is in grid units, so it scales with the icon.
QPen pen(const QColor &c, qreal w = 1.2)
{
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A folder with a tab from x 1.5 to 6, outlined darker than its fill, and a lighter line at y 7
// for the flap.
void folderShape(QPainter &p, const QColor &c)
{
    QPainterPath path;
    path.moveTo(1.5, 4);
    path.lineTo(6, 4);
    path.lineTo(7.5, 5.5);
    path.lineTo(14.5, 5.5);
    path.lineTo(14.5, 13.5);
    path.lineTo(1.5, 13.5);
    path.closeSubpath();
    p.setPen(pen(c.darker(140), 1));
    p.setBrush(c);
    p.drawPath(path);
    p.setPen(pen(c.lighter(130), 1));
    p.drawLine(QPointF(2.5, 7), QPointF(13.5, 7));
}

// A sheet with its top-right corner cut from (10,1.5) to (13,4.5). The cut triangle and the three
// optional text lines at y 7, 9.5 and 12 use fold.
void page(QPainter &p, const QColor &fold, bool lines = true)
{
    QPainterPath path;
    path.moveTo(3, 1.5);
    path.lineTo(10, 1.5);
    path.lineTo(13, 4.5);
    path.lineTo(13, 14.5);
    path.lineTo(3, 14.5);
    path.closeSubpath();
    p.setPen(pen(ink, 1));
    p.setBrush(Qt::white);
    p.drawPath(path);
    p.setBrush(fold);
    p.drawPolygon(QPolygonF({QPointF(10, 1.5), QPointF(10, 4.5), QPointF(13, 4.5)}));
    if (lines) {
        p.setPen(pen(fold, 1));
        for (qreal y : {7.0, 9.5, 12.0})
            p.drawLine(QPointF(5, y), QPointF(11, y));
    }
}

// Scales around the grid centre (8,8) and then shifts by dx, so a point lands at dx + 8 + scale*(x
// - 8). With scale 0.8, x 3 maps to 4, and dx -3 moves it to 1. save and restore keep the
// transform out of later drawing.
void person(QPainter &p, const QColor &c, qreal dx = 0, qreal scale = 1)
{
    p.save();
    p.translate(dx, 0);
    p.translate(8, 8);
    p.scale(scale, scale);
    p.translate(-8, -8);
    p.setPen(pen(c.darker(140), 1));
    p.setBrush(c);
    p.drawEllipse(QRectF(5.5, 2, 5, 5));
    QPainterPath body;
    body.moveTo(3, 14.5);
    body.cubicTo(3, 9, 13, 9, 13, 14.5);
    body.closeSubpath();
    p.drawPath(body);
    p.restore();
}

// The pole runs almost the full height at x 3.5; the cloth is a wavy band between about y 2 and y
// 8.
void flag(QPainter &p, const QColor &c)
{
    p.setPen(pen(ink, 1.3));
    p.drawLine(QPointF(3.5, 1.5), QPointF(3.5, 14.5));
    QPainterPath f;
    f.moveTo(4, 2);
    f.cubicTo(7, 0.5, 9, 4, 13.5, 2.5);
    f.lineTo(13.5, 8.5);
    f.cubicTo(9, 10, 7, 6.5, 4, 8);
    f.closeSubpath();
    p.setPen(pen(c.darker(140), 1));
    p.setBrush(c);
    p.drawPath(f);
}

// An 8x8 circle in the lower-right quadrant with bold 7-pixel text; the pixel size is in grid
// units too, so the text scales with the icon.
void badge(QPainter &p, const QColor &c, const QString &text)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QRectF(8, 8, 8, 8));
    QFont f = p.font();
    f.setPixelSize(7);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(8, 8, 8, 8), Qt::AlignCenter, text);
}

// Three ticked rows at y 4.5, 8 and 11.5, each a check mark in c followed by a grey line.
void checklist(QPainter &p, const QColor &c)
{
    p.setPen(pen(ink, 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(2, 1.5, 12, 13), 1.5, 1.5);
    for (int i = 0; i < 3; ++i) {
        const qreal y = 4.5 + i * 3.5;
        p.setPen(pen(c, 1.3));
        p.drawPolyline(QPolygonF({QPointF(4, y), QPointF(5, y + 1), QPointF(6.8, y - 1)}));
        p.setPen(pen(grey, 1));
        p.drawLine(QPointF(8, y), QPointF(12.5, y));
    }
}

// Three legs per side at y 6, 9 and 12, drawn before the body so the body covers their inner ends.
void bug(QPainter &p, const QColor &c)
{
    p.setPen(pen(ink, 1));
    for (qreal y : {6.0, 9.0, 12.0}) {
        p.drawLine(QPointF(2, y - 1), QPointF(5, y));
        p.drawLine(QPointF(14, y - 1), QPointF(11, y));
    }
    p.setBrush(c);
    p.drawEllipse(QRectF(4.5, 4.5, 7, 10));
    p.setBrush(ink);
    p.drawEllipse(QRectF(6, 1.5, 4, 4));
    p.setPen(pen(c.lighter(150), 1));
    p.drawLine(QPointF(8, 5.5), QPointF(8, 14));
}

// A folded map with two crease lines and a red route across it.
void mapGlyph(QPainter &p, const QColor &c)
{
    QPolygonF poly({QPointF(1.5, 3), QPointF(5.5, 1.5), QPointF(10.5, 3), QPointF(14.5, 1.5), QPointF(14.5, 13),
                    QPointF(10.5, 14.5), QPointF(5.5, 13), QPointF(1.5, 14.5)});
    p.setPen(pen(c.darker(150), 1));
    p.setBrush(c.lighter(160));
    p.drawPolygon(poly);
    p.drawLine(QPointF(5.5, 1.5), QPointF(5.5, 13));
    p.drawLine(QPointF(10.5, 3), QPointF(10.5, 14.5));
    p.setPen(pen(red, 1.4));
    p.drawPolyline(QPolygonF({QPointF(3, 11), QPointF(7, 7), QPointF(9, 9), QPointF(13, 4.5)}));
}

void code(QPainter &p, const QColor &c)
{
    p.setPen(pen(c, 1.6));
    p.drawPolyline(QPolygonF({QPointF(5.5, 4), QPointF(2, 8), QPointF(5.5, 12)}));
    p.drawPolyline(QPolygonF({QPointF(10.5, 4), QPointF(14, 8), QPointF(10.5, 12)}));
    p.setPen(pen(ink, 1.3));
    p.drawLine(QPointF(9, 3), QPointF(7, 13));
}

// Eight 3x3 teeth at 45-degree steps around (8,8), each from 7 to 4 units out. The body circle
// drawn after them covers their inner ends, and a white circle makes the hole.
void gear(QPainter &p, const QColor &c)
{
    p.setPen(pen(c.darker(140), 1));
    p.setBrush(c);
    QPainterPath path;
    for (int i = 0; i < 8; ++i) {
        p.save();
        p.translate(8, 8);
        p.rotate(i * 45);
        p.drawRect(QRectF(-1.5, -7, 3, 3));
        p.restore();
    }
    p.drawEllipse(QRectF(3, 3, 10, 10));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(6, 6, 4, 4));
}

// An isometric cube: the top face in c, the left face darker by 115 and the right face by 130, for
// a fixed light direction.
void box(QPainter &p, const QColor &c)
{
    p.setPen(pen(c.darker(150), 1));
    p.setBrush(c);
    p.drawPolygon(QPolygonF({QPointF(8, 1.5), QPointF(14.5, 4.5), QPointF(8, 7.5), QPointF(1.5, 4.5)}));
    p.setBrush(c.darker(115));
    p.drawPolygon(QPolygonF({QPointF(1.5, 4.5), QPointF(8, 7.5), QPointF(8, 14.5), QPointF(1.5, 11.5)}));
    p.setBrush(c.darker(130));
    p.drawPolygon(QPolygonF({QPointF(14.5, 4.5), QPointF(8, 7.5), QPointF(8, 14.5), QPointF(14.5, 11.5)}));
}

void flow(QPainter &p, const QColor &c)
{
    p.setPen(pen(ink, 1));
    p.drawLine(QPointF(5, 5), QPointF(5, 11));
    p.drawLine(QPointF(5, 11), QPointF(10, 11));
    p.setBrush(c);
    p.drawRoundedRect(QRectF(1.5, 1.5, 7, 4), 1, 1);
    p.setBrush(c.lighter(140));
    p.drawRoundedRect(QRectF(8.5, 9, 6, 5), 1, 1);
}

// A page with a semi-transparent magnifier lens over its lower right and a handle reaching the
// corner.
void review(QPainter &p)
{
    page(p, teal);
    p.setPen(pen(ink, 1.4));
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(QRectF(7.5, 7.5, 5.5, 5.5));
    p.drawLine(QPointF(12.2, 12.2), QPointF(15, 15));
}

// Three books at x 2, 6 and 10. The middle one starts 1 lower and is 1 shorter, so all three share
// the bottom edge at 14.5.
void books(QPainter &p, const QColor &c)
{
    const QColor colors[] = {c, c.darker(130), c.lighter(130)};
    for (int i = 0; i < 3; ++i) {
        p.setPen(pen(ink, 0.8));
        p.setBrush(colors[i]);
        p.drawRect(QRectF(2 + i * 4, 2 + (i == 1 ? 1 : 0), 3.5, 12.5 - (i == 1 ? 1 : 0)));
    }
}

// A plus in the same lower-right circle that badge uses.
void plus(QPainter &p, const QColor &c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QRectF(8, 8, 8, 8));
    p.setPen(pen(Qt::white, 1.5));
    p.drawLine(QPointF(12, 9.8), QPointF(12, 14.2));
    p.drawLine(QPointF(9.8, 12), QPointF(14.2, 12));
}

void disk(QPainter &p, const QColor &c, qreal dx = 0, qreal dy = 0)
{
    p.save();
    p.translate(dx, dy);
    p.setPen(pen(c.darker(150), 1));
    p.setBrush(c);
    p.drawRoundedRect(QRectF(2, 2, 12, 12), 1.5, 1.5);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 2, 7, 4.5));
    p.setBrush(c.darker(130));
    p.drawRect(QRectF(4.5, 9, 7, 5));
    p.restore();
}

Glyph structureGlyph(int index)
{
    switch (index) {
    case Folder: return [](QPainter &p) { folderShape(p, amber); };
    case Root: return [](QPainter &p) { box(p, blue); };
    // Two figures: a lighter, smaller one shifted left behind a larger one shifted right.
    case Participants: return [](QPainter &p) { person(p, teal.lighter(130), -3, 0.8); person(p, teal, 2, 0.9); };
    case Participant: return [](QPainter &p) { person(p, teal); };
    case Milestones: return [](QPainter &p) { folderShape(p, amber); flag(p, green); };
    case Milestone: return [](QPainter &p) { flag(p, green); };
    case SubMilestone: return [](QPainter &p) { flag(p, green.lighter(140)); };
    // After the folder, scale 0.75 and translate(5,5) map grid x to 0.75*(x + 5), so the inner
    // 0..16 grid lands on 3.75..15.75 in the folder's lower right.
    case Roadmaps: return [](QPainter &p) { folderShape(p, amber); p.scale(0.75, 0.75); p.translate(5, 5); mapGlyph(p, orange); };
    case Roadmap: return [](QPainter &p) { mapGlyph(p, orange); };
    case Development: return [](QPainter &p) { gear(p, grey); };
    case Specification: return [](QPainter &p) { books(p, blue); };
    case Document: return [](QPainter &p) { page(p, blue); };
    case Procedures: return [](QPainter &p) { folderShape(p, amber); p.scale(0.75, 0.75); p.translate(5, 5); flow(p, purple); };
    case Procedure: return [](QPainter &p) { flow(p, purple); };
    // scale 0.7 with translate(6,7) maps x 0..16 to 4.2..15.4 and y 0..16 to 4.9..16.1, placing
    // the code marks low on the folder.
    case CodeResources: return [](QPainter &p) { folderShape(p, grey.lighter(130)); p.scale(0.7, 0.7); p.translate(6, 7); code(p, blue); };
    case CodeReviews: return [](QPainter &p) { folderShape(p, amber); p.scale(0.75, 0.75); p.translate(5, 5); review(p); };
    case CodeReview: return [](QPainter &p) { review(p); };
    case Documentation: return [](QPainter &p) { books(p, purple); };
    case Packages: return [](QPainter &p) { folderShape(p, amber); p.scale(0.75, 0.75); p.translate(5, 5); box(p, orange); };
    case Package: return [](QPainter &p) { box(p, orange); };
    case TaskLists: return [](QPainter &p) { folderShape(p, amber); p.scale(0.75, 0.75); p.translate(5, 5); checklist(p, green); };
    case TaskList: return [](QPainter &p) { checklist(p, green); };
    case IssueLists: return [](QPainter &p) { folderShape(p, amber); p.scale(0.75, 0.75); p.translate(5, 5); bug(p, red); };
    case IssueList: return [](QPainter &p) { bug(p, red); };
    default: return {};
    }
}

Glyph actionGlyph(int index)
{
    switch (index) {
    case ActNew: return [](QPainter &p) { page(p, blue, false); plus(p, green); };
    case ActOpen: return [](QPainter &p) { folderShape(p, amber); };
    // Two disks offset by 1.5 units each way along the diagonal; the lighter one is drawn first,
    // so it sits behind.
    case ActSaveAll: return [](QPainter &p) { disk(p, blue.lighter(130), -1.5, -1.5); disk(p, blue, 1.5, 1.5); };
    case ActProperties: return [](QPainter &p) { box(p, blue); gear(p, grey); };
    case ActAdd: return [](QPainter &p) { page(p, grey, true); plus(p, green); };
    case ActItemProperties: return [](QPainter &p) { page(p, grey); badge(p, blue, QStringLiteral("i")); };
    case ActSave: return [](QPainter &p) { disk(p, blue); };
    case ActCreateFolder: return [](QPainter &p) { folderShape(p, amber); plus(p, green); };
    // After scale(2,2) and translate(-8,-8), a grid point maps to 2*(x - 8), so the badge's 8..16
    // square fills the whole 0..16 icon.
    case ActAbout: return [](QPainter &p) { badge(p, blue, QString()); p.scale(2, 2); p.translate(-8, -8); badge(p, blue, QStringLiteral("i")); };
    case ActQuit: return [](QPainter &p) {
        p.setPen(pen(red, 1.8));
        // Angles are in sixteenths of a degree. The arc starts at 120 degrees and spans 300,
        // ending at 60, which leaves a gap at the top for the vertical stroke.
        p.drawArc(QRectF(2.5, 3, 11, 11), 120 * 16, 300 * 16);
        p.drawLine(QPointF(8, 1.5), QPointF(8, 7.5));
    };
    case ActPublish: return [](QPainter &p) {
        p.setPen(pen(blue.darker(130), 1));
        p.setBrush(blue.lighter(150));
        // A globe: the outer circle, a narrow ellipse for a meridian and a line for the equator.
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setPen(pen(blue.darker(130), 0.9));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(5, 1.5, 6, 13));
        p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
    };
    case ActDelete: return [](QPainter &p) {
        p.setPen(pen(red, 2.2));
        p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    };
    // Same mapping as ActAbout: the badge is scaled to fill the icon.
    case ActHelp: return [](QPainter &p) { p.scale(2, 2); p.translate(-8, -8); badge(p, green, QStringLiteral("?")); };
    default: return {};
    }
}

QIcon render(const Glyph &glyph)
{
    QIcon icon;
    if (!glyph)
        return icon;
    // Eight pixmaps: sizes 16, 24, 32 and 48 at pixel ratios 1 and 2. With the ratio set, painting
    // is in logical pixels, so one scale of size/16 fits the grid; size 24 at ratio 2 is a 48x48
    // pixmap drawn at scale 1.5.
    for (int size : {16, 24, 32, 48}) {
        for (qreal dpr : {1.0, 2.0}) {
            QPixmap pm(int(size * dpr), int(size * dpr));
            pm.setDevicePixelRatio(dpr);
            // Transparent fill, so only the glyph shows; a new QPixmap's pixels are not
            // initialised.
            pm.fill(Qt::transparent);
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::TextAntialiasing);
            p.scale(size / 16.0, size / 16.0);
            glyph(p);
            // The painter is ended before the pixmap is added to the icon.
            p.end();
            icon.addPixmap(pm);
        }
    }
    return icon;
}

QIcon cached(QHash<int, QIcon> &cache, int index, const std::function<Glyph(int)> &make)
{
    auto it = cache.find(index);
    // Rendered once per index, on first request; later calls return the cached icon, including the
    // empty one for an unknown index.
    if (it == cache.end())
        it = cache.insert(index, render(make(index)));
    return it.value();
}

} // namespace

QIcon structureIcon(int index)
{
    // Separate caches keep a structure index and an action index with the same number apart.
    static QHash<int, QIcon> cache;
    return cached(cache, index, structureGlyph);
}

QIcon actionIcon(int index)
{
    static QHash<int, QIcon> cache;
    return cached(cache, index, actionGlyph);
}

QIcon applicationIcon()
{
    // Rendered once, on the first call, through a function-local static.
    static const QIcon icon = render([](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x15, 0x65, 0xc0));
        p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
        p.setPen(pen(Qt::white, 1.8));
        p.drawLine(QPointF(4, 4.5), QPointF(12, 4.5));
        p.drawLine(QPointF(8, 4.5), QPointF(8, 12.5));
        p.setPen(pen(amber, 1.4));
        p.drawLine(QPointF(4, 12.5), QPointF(6, 12.5));
        p.drawLine(QPointF(10, 12.5), QPointF(12, 12.5));
    });
    return icon;
}

} // namespace TarnwellIcons
