#pragma once

#include <QColor>
#include <QRect>

class QPainter;

// Fills rect with 255 bands from fromColor to toColor: direction 0 stacks
// horizontal bands top to bottom, 1 puts vertical bands left to right. The last
// band is exactly toColor.
void GradientFill(QPainter &painter, const QRect &rect, const QColor &fromColor, int direction, const QColor &toColor);
// The top quarter from colorA to colorB, the rest from colorB back to colorA.
void GradientFillSplit(QPainter &painter, const QRect &rect, const QColor &colorA, const QColor &colorB);
// Mixes two colours; weight 0 gives first, 128 gives second.
QColor BlendColor(const QColor &first, const QColor &second, int weight);
// A stored colour value ($00BBGGRR) and back.
QColor ColorFromBgr(quint32 value);
quint32 ColorToBgr(const QColor &color);
