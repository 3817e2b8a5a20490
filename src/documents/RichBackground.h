#pragma once

#include <QColor>
#include <QImage>
#include <QString>

class QPainter;
class QRectF;
class QPointF;

// A page's background: a colour (invalid: none, the paper shows through; white is a
// colour of its own) and optionally a picture over it.
struct RichBackground
{
    enum Style {
        Tiled,      // repeated from the page's top left corner, scrolling with the text
        Stretched,  // stretched over the visible area (the paper when printed)
        Centered,   // once, in the middle of the visible area
        TopLeft,    // once, at the page's top left corner, scrolling with the text
    };

    QColor color;
    QImage image;
    Style style = Tiled;

    bool isEmpty() const { return !color.isValid() && image.isNull(); }
    bool operator==(const RichBackground &other) const;

    // The stored names of the styles ("tiled", "stretched", "centered", "topleft").
    static QString styleName(Style style);
    static bool styleFromName(const QString &name, Style &style);

    // Paints the background: area is the visible part (in painter coordinates), origin
    // where the page's top left corner is; tiles and the top-left picture follow the
    // origin, a stretched or centred picture the area.
    void paint(QPainter &painter, const QRectF &area, const QPointF &origin) const;
};
