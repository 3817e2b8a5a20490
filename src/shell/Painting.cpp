/*
 * Paints gradients as solid bands and converts colours between QColor and the stored $00BBGGRR
 * integer. GradientFill() splits a rectangle into 255 steps along one axis, and
 * GradientFillSplit() stacks two such gradients. BlendColor() mixes linearly in 128ths. Alpha is
 * ignored throughout, so each colour built here is opaque.
 */
#include "Painting.h"

#include <QPainter>
#include <cmath>

void GradientFill(QPainter &painter, const QRect &rect, const QColor &fromColor, int direction, const QColor &toColor)
{
    if (rect.isEmpty())
        return;
    // Any direction other than 0 gives vertical bands left to right.
    const int size = direction == 0 ? rect.height() : rect.width();
    const int r0 = fromColor.red(), g0 = fromColor.green(), b0 = fromColor.blue();
    const int dr = toColor.red() - r0, dg = toColor.green() - g0, db = toColor.blue() - b0;
    for (int i = 0; i < 255; ++i) {
        // Band edges are rounded positions of i/255 of the size. Below 255 pixels some steps are
        // empty and skipped, so a 100-pixel rectangle gets 100 one-pixel bands.
        const int from = int(std::lround(i * double(size) / 255.0));
        const int to = int(std::lround((i + 1) * double(size) / 255.0));
        if (to <= from)
            continue;
        // Each band takes the colour of step i+1, so even the first band is one step away from
        // fromColor, and the band for i = 254 is exactly toColor.
        const QColor c(r0 + int(std::lround((i + 1) * dr / 255.0)), g0 + int(std::lround((i + 1) * dg / 255.0)),
                       b0 + int(std::lround((i + 1) * db / 255.0)));
        const QRect band = direction == 0 ? QRect(rect.left(), rect.top() + from, rect.width(), to - from)
                                          : QRect(rect.left() + from, rect.top(), to - from, rect.height());
        painter.fillRect(band, c);
    }
}

void GradientFillSplit(QPainter &painter, const QRect &rect, const QColor &colorA, const QColor &colorB)
{
    // For a height of 10 the top part is 3 pixels (2.5 rounded away from zero) and the bottom part
    // 7.
    const int top = int(std::lround(rect.height() * 0.25));
    GradientFill(painter, QRect(rect.left(), rect.top(), rect.width(), top), colorA, 0, colorB);
    GradientFill(painter, QRect(rect.left(), rect.top() + top, rect.width(), rect.height() - top), colorB, 0, colorA);
}

QColor BlendColor(const QColor &first, const QColor &second, int weight)
{
    // Weights outside 0..128 are clamped, so 200 acts as 128. A weight of 64 averages: 0 and 255
    // give (64*0 + 64*255)/128 = 127.
    weight = qBound(0, weight, 128);
    auto mix = [weight](int a, int b) { return ((128 - weight) * a + weight * b) / 128; };
    return QColor(mix(first.red(), second.red()), mix(first.green(), second.green()), mix(first.blue(), second.blue()));
}

QColor ColorFromBgr(quint32 value)
{
    // The low byte is red and the third byte blue; the top byte is ignored.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

quint32 ColorToBgr(const QColor &color)
{
    return quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16);
}
