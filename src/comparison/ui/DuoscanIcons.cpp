/*
 * Draws the tool-bar glyphs and the program icon in code on 32x32 transparent pixmaps. canvas
 * supplies the blank pixmap, and page draws a framed white sheet with coloured stripes. numbered,
 * twoPages, compareGlyph and replaceGlyph build on these or on style icons. DuoscanGlyph maps an
 * index to one of them, and DuoscanAppIcon renders the side-by-side pages at several sizes.
 */
#include "DuoscanIcons.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>

namespace {

// A new QPixmap's contents are undefined, so it is filled transparent before drawing.
QPixmap canvas()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    return pm;
}

// Takes the icon from the current application style, so it needs a QApplication to exist.
QIcon standard(QStyle::StandardPixmap sp)
{
    return QApplication::style()->standardIcon(sp);
}

// A standard glyph with a small number in its lower right corner.
QIcon numbered(QStyle::StandardPixmap sp, int number)
{
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The style glyph takes the top-left 26x26, and the 15-pixel badge at (17,17) overlaps its
    // lower right corner.
    standard(sp).paint(&p, QRect(0, 0, 26, 26));
    QFont f = p.font();
    f.setPixelSize(15);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 90, 170));
    p.drawEllipse(QRect(17, 17, 15, 15));
    p.setPen(Qt::white);
    p.drawText(QRect(17, 17, 15, 15), Qt::AlignCenter, QString::number(number));
    return QIcon(pm);
}

// Stripes are 3 px high and start every 5 px from 3 px below the top, inset from the frame; each
// colour in rows adds one stripe.
void page(QPainter &p, const QRect &r, const QList<QColor> &rows)
{
    p.setPen(QColor(90, 90, 90));
    p.setBrush(Qt::white);
    p.drawRect(r);
    int y = r.top() + 3;
    for (const QColor &c : rows) {
        p.fillRect(QRect(r.left() + 2, y, r.width() - 3, 3), c);
        y += 5;
    }
}

// Stacked draws two short pages with two stripes each (rows 0-1 and 2-3); side by side draws two
// tall pages with all five stripes.
QIcon twoPages(bool stacked)
{
    QPixmap pm = canvas();
    QPainter p(&pm);
    const QList<QColor> rows{QColor(200, 200, 200), QColor(138, 251, 111), QColor(200, 200, 200),
                             QColor(168, 204, 240), QColor(200, 200, 200)};
    if (stacked) {
        page(p, QRect(3, 1, 25, 13), rows.mid(0, 2));
        page(p, QRect(3, 17, 25, 13), rows.mid(2, 2));
    } else {
        page(p, QRect(1, 3, 14, 26), rows);
        page(p, QRect(17, 3, 14, 26), rows);
    }
    return QIcon(pm);
}

QIcon compareGlyph()
{
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    page(p, QRect(1, 3, 12, 26), {QColor(200, 200, 200), QColor(138, 251, 111), QColor(255, 119, 187)});
    page(p, QRect(19, 3, 12, 26), {QColor(200, 200, 200), QColor(138, 251, 111), QColor(168, 204, 240)});
    p.setPen(QPen(QColor(30, 120, 40), 2.5));
    // Three short strokes fill the gap between the two pages, at x 13.5 to 18.5.
    p.drawLine(QPointF(13.5, 16), QPointF(18.5, 16));
    p.drawLine(QPointF(13.5, 12), QPointF(18.5, 12));
    p.drawLine(QPointF(13.5, 20), QPointF(18.5, 20));
    return QIcon(pm);
}

QIcon replaceGlyph()
{
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = p.font();
    f.setPixelSize(13);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(170, 40, 40));
    // "ab" is drawn in red at the top left and "cd" in green at the bottom right, with a curved
    // stroke running from under the first toward the second.
    p.drawText(QRect(0, 0, 18, 16), Qt::AlignCenter, QStringLiteral("ab"));
    p.setPen(QColor(30, 110, 40));
    p.drawText(QRect(12, 15, 20, 16), Qt::AlignCenter, QStringLiteral("cd"));
    QPainterPath arrow;
    arrow.moveTo(6, 17);
    arrow.quadTo(6, 26, 13, 24);
    p.setPen(QPen(QColor(60, 60, 60), 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arrow);
    return QIcon(pm);
}

} // namespace

QIcon DuoscanGlyph(int index)
{
    // Index 9 and any index not listed fall through to a null icon.
    switch (index) {
    case 0:
        return numbered(QStyle::SP_DialogOpenButton, 1);
    case 1:
        return numbered(QStyle::SP_DialogOpenButton, 2);
    case 2:
        return numbered(QStyle::SP_DialogSaveButton, 1);
    case 3:
        return numbered(QStyle::SP_DialogSaveButton, 2);
    case 4:
        return twoPages(true);
    case 5:
        return compareGlyph();
    case 6:
        return standard(QStyle::SP_BrowserStop);
    case 7:
        return standard(QStyle::SP_ArrowDown);
    case 8:
        return standard(QStyle::SP_ArrowUp);
    case 10:
        return standard(QStyle::SP_FileDialogContentsView);
    case 11:
        return replaceGlyph();
    case 12:
        return standard(QStyle::SP_DirIcon);
    case 13:
        return standard(QStyle::SP_FileIcon);
    default:
        return QIcon();
    }
}

QIcon DuoscanAppIcon()
{
    QIcon icon;
    // Each size paints the 32-unit glyph under a scale of size/32, so the drawing fills the
    // pixmap. p.end() finishes painting before the pixmap is added, and QIcon picks the nearest
    // size when asked for one.
    for (int size : {16, 32, 48, 64}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.scale(size / 32.0, size / 32.0);
        twoPages(false).paint(&p, QRect(0, 0, 32, 32));
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}
