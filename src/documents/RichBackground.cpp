/*
 * Compares, names and paints a page background: a colour fill first, then the picture laid out by
 * style and clipped to the visible area.
 */
#include "RichBackground.h"

#include <QBrush>
#include <QPainter>
#include <QRectF>

bool RichBackground::operator==(const RichBackground &other) const
{
    // QImage compares pixels; a null image equals only a null image.
    return color == other.color && style == other.style && image == other.image;
}

QString RichBackground::styleName(Style style)
{
    switch (style) {
    case Stretched: return QStringLiteral("stretched");
    case Centered: return QStringLiteral("centered");
    case TopLeft: return QStringLiteral("topleft");
    // Any value outside the four styles is stored as tiled.
    default: return QStringLiteral("tiled");
    }
}

// On an unknown name, style is left unchanged and false is returned.
bool RichBackground::styleFromName(const QString &name, Style &style)
{
    for (Style s : {Tiled, Stretched, Centered, TopLeft})
        if (styleName(s) == name) {
            style = s;
            return true;
        }
    return false;
}

void RichBackground::paint(QPainter &painter, const QRectF &area, const QPointF &origin) const
{
    if (area.isEmpty())
        return;
    if (color.isValid())
        painter.fillRect(area, color);
    if (image.isNull())
        return;
    // save and restore undo the clip and the smoothing hint for the caller.
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    const QSizeF size = image.size();
    switch (style) {
    case Tiled: {
        // A texture brush tiles in one pass, however small the picture.
        QBrush brush(image);
        // Moving the brush to the origin aligns the tiles with the page corner, so they scroll
        // with it.
        brush.setTransform(QTransform::fromTranslate(origin.x(), origin.y()));
        painter.fillRect(area, brush);
        break;
    }
    case Stretched:
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(area, image);
        break;
    case Centered:
        // The picture's centre meets the area's: an area from 0 to 800 wide and a 200-wide picture
        // put the picture's left edge at 300.
        painter.drawImage(QPointF(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2), image);
        break;
    case TopLeft:
        painter.drawImage(origin, image);
        break;
    }
    painter.restore();
}
