#pragma once

#include <QRect>
#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <limits>

// Shared value types of the diagram engine.

// 32-bit colour with alpha in the top byte (the same layout as QRgb).
using TArgb = quint32;
// A plain colour $00BBGGRR (red in the low byte), as fonts and pages keep it.
using TColor = quint32;

enum THitKind : int {
    hkNone = 0,
    hkBody = 1,
    hkTopLeft = 2,
    hkTop = 3,
    hkTopRight = 4,
    hkLeft = 5,
    hkRight = 6,
    hkBottomLeft = 7,
    hkBottom = 8,
    hkBottomRight = 9
};

enum TLayerChange { lcVisibility, lcLock, lcActiveLayer, lcAdded, lcDeleting, lcMoved, lcCleared };

namespace Workflow {

// Nearest integer, halves to even; saturates instead of overflowing.
inline int RoundEven(double value)
{
    if (!(value == value))
        return 0;
    const double r = std::nearbyint(value);
    if (r >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (r <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(r);
}

// Integer division that rounds toward zero.
inline int DivTrunc(int a, int b)
{
    return a / b;
}

// Coordinates and sizes read from a document are kept inside this range, so sums
// of a position and a size never overflow.
constexpr int kCoordinateLimit = 1000000000;
inline int ClampCoordinate(qint64 v)
{
    return int(std::clamp<qint64>(v, -kCoordinateLimit, kCoordinateLimit));
}

// Model rectangles are kept as (left, top, right, bottom) with right and bottom
// exclusive, as the platform's rectangles are.
// Screen values stay inside this range, so handles and borders added to them
// never overflow.
constexpr int kScreenLimit = std::numeric_limits<int>::max() / 2;
inline int ClampScreen(qint64 v)
{
    return int(std::clamp<qint64>(v, -kScreenLimit, kScreenLimit));
}

struct Rect
{
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return saturate(qint64(right) - left); }
    int height() const { return saturate(qint64(bottom) - top); }
    static int saturate(qint64 v)
    {
        return int(std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    // Moved out by the given amounts on each side, kept inside the screen range.
    Rect grown(qint64 l, qint64 t, qint64 r, qint64 b) const
    {
        return {ClampScreen(qint64(left) - l), ClampScreen(qint64(top) - t), ClampScreen(qint64(right) + r),
                ClampScreen(qint64(bottom) + b)};
    }
    bool isEmpty() const { return right <= left || bottom <= top; }
    bool operator==(const Rect &o) const = default;
    // Union as the platform computes it: an empty rectangle does not count.
    Rect united(const Rect &o) const
    {
        if (o.isEmpty())
            return *this;
        if (isEmpty())
            return o;
        return {qMin(left, o.left), qMin(top, o.top), qMax(right, o.right), qMax(bottom, o.bottom)};
    }
    // Point inside, right and bottom edges excluded.
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    // Wholly inside o, edges inclusive.
    bool inside(const Rect &o) const { return left >= o.left && top >= o.top && right <= o.right && bottom <= o.bottom; }
    bool intersects(const Rect &o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
    QRect toQRect() const { return QRect(left, top, right - left, bottom - top); }
    static Rect fromQRect(const QRect &r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
};

} // namespace Workflow
