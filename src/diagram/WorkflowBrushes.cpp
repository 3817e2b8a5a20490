/*
 * Turns stored style values into Qt paint objects. Colour integers become QColor, hatch style
 * numbers become tiled 8 by 8 images, gradient properties become linear or rendered gradient
 * brushes, and cap, join and dash codes become pen settings. The fill and line style parts first
 * follow their Inherit flag through parent styles to the part that holds the settings, then build
 * from that part's own kind. Linear gradients use QLinearGradient directly; the other gradient
 * styles are drawn pixel by pixel into an image of at most 256 by 256 that the brush stretches
 * over the target rectangle.
 */
#include "WorkflowBrushes.h"

#include "TTextureItem.h"
#include "TWorkflowStyle.h"
#include "WorkflowStyleParts.h"

#include <QLinearGradient>
#include <cmath>

namespace WorkflowBrushes {

QColor ArgbToColor(TArgb argb)
{
    // fromRgba reads alpha from the high byte, then red, green and blue, the same layout ParseArgb
    // produces.
    return QColor::fromRgba(argb);
}

QColor TColorToColor(TColor color)
{
    // Red sits in the low byte, so 0x0080FF gives red 255, green 128, blue 0, fully opaque.
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

namespace {

// Whether pixel (x, y) of the 8 x 8 cell is drawn in the foreground colour.
bool hatchPixel(int style, int x, int y)
{
    static const int bayer[8][8] = {{0, 32, 8, 40, 2, 34, 10, 42},   {48, 16, 56, 24, 50, 18, 58, 26},
                                    {12, 44, 4, 36, 14, 46, 6, 38},  {60, 28, 52, 20, 62, 30, 54, 22},
                                    {3, 35, 11, 43, 1, 33, 9, 41},   {51, 19, 59, 27, 49, 17, 57, 25},
                                    {15, 47, 7, 39, 13, 45, 5, 37},  {63, 31, 55, 23, 61, 29, 53, 21}};
    // Threshold patterns draw a pixel when its table entry is below p * 64 / 100; percent(25), for
    // example, draws the entries under 16.
    auto percent = [&](int p) { return bayer[y][x] < p * 64 / 100; };
    // Adding 8 keeps the value non-negative, since x - y can be as low as -7.
    const int d = (x - y + 8) % 8; // forward diagonal index
    const int u = (x + y) % 8;     // backward diagonal index
    switch (style) {
    case 0: return y == 0;                       // horizontal
    case 1: return x == 0;                       // vertical
    case 2: return d == 0;                       // forward diagonal
    case 3: return u == 7;                       // backward diagonal
    case 4: return x == 0 || y == 0;             // cross
    case 5: return d == 0 || u == 7;             // diagonal cross
    case 6: return percent(5);
    case 7: return percent(10);
    case 8: return percent(20);
    case 9: return percent(25);
    case 10: return percent(30);
    case 11: return percent(40);
    case 12: return percent(50);
    case 13: return percent(60);
    case 14: return percent(70);
    case 15: return percent(75);
    case 16: return percent(80);
    case 17: return percent(90);
    case 18: return d % 4 == 0;                  // light downward diagonal
    case 19: return u % 4 == 3;                  // light upward diagonal
    case 20: return d % 4 <= 1;                  // dark downward diagonal
    case 21: return u % 4 >= 2;                  // dark upward diagonal
    case 22: return d <= 2;                      // wide downward diagonal
    case 23: return u >= 5;                      // wide upward diagonal
    case 24: return x % 4 == 0;                  // light vertical
    case 25: return y % 4 == 0;                  // light horizontal
    case 26: return x % 2 == 0;                  // narrow vertical
    case 27: return y % 2 == 0;                  // narrow horizontal
    case 28: return x % 4 <= 1;                  // dark vertical
    case 29: return y % 4 <= 1;                  // dark horizontal
    case 30: return d % 4 == 0 && y < 4;         // dashed downward diagonal
    case 31: return u % 4 == 3 && y < 4;         // dashed upward diagonal
    case 32: return y == 0 && x < 4;             // dashed horizontal
    case 33: return x == 0 && y < 4;             // dashed vertical
    case 36: return y == (x < 4 ? x : 7 - x) % 4; // zig-zag
    case 39: return y == 0 || y == 4 ? true : (y < 4 ? x == 0 : x == 4); // horizontal brick
    case 38: return u == 7 || (d == 4 && y >= 4); // diagonal brick
    case 43: return (x == 0 && y % 2 == 0) || (y == 0 && x % 2 == 0); // dotted grid
    case 48: return x % 4 == 0 || y % 4 == 0;    // small grid
    case 49: return (x + y) % 2 == 0;            // small checker board
    case 50: return (x / 4 + y / 4) % 2 == 0;    // large checker board
    case 51: return d == 0 || u == 7 ? true : false; // outlined diamond
    // Pixel (3, 0) is drawn because 0.5 + 3.5 = 4, while the corner (0, 0) is not because 3.5 +
    // 3.5 = 7.
    case 52: return std::abs(x - 3.5) + std::abs(y - 3.5) <= 4; // solid diamond
    // Style numbers without a case, such as 34 or 40, get the 50 percent pattern.
    default: return percent(50);
    }
}

} // namespace

QImage HatchImage(int hatchStyle, TArgb fore, TArgb back)
{
    // ARGB32 is not premultiplied, so the TArgb values go in as they are.
    QImage image(8, 8, QImage::Format_ARGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y, hatchPixel(hatchStyle, x, y) ? fore : back);
    return image;
}

QBrush HatchBrush(const TWHatchProperty &hatch)
{
    // The 8 by 8 image repeats across whatever area the brush fills.
    return QBrush(HatchImage(hatch.HatchStyle, hatch.ForeColor, hatch.BackColor));
}

QGradient::Spread SpreadOf(int wrapMode)
{
    // Wrap mode 0 repeats, 1 through 3 reflect, and any other value pads with the end colours.
    switch (wrapMode) {
    case 0: return QGradient::RepeatSpread;
    case 1:
    case 2:
    case 3: return QGradient::ReflectSpread;
    default: return QGradient::PadSpread;
    }
}

namespace {

QGradientStops stopsOf(const TWGradientProperty &g, bool fromCentre)
{
    QGradientStops stops;
    // Colours and positions pair by index, and extra entries in the longer list are ignored.
    const size_t n = qMin(g.Colors.size(), g.Stops.size());
    for (size_t i = 0; i < n; ++i) {
        double at = qBound(0.0, double(g.Stops[i]), 1.0);
        // A path gradient counts its positions from the outline (0) to the centre (1).
        if (fromCentre)
            at = 1.0 - at;
        stops.append({at, ArgbToColor(g.Colors[i])});
    }
    // A stable sort keeps stops at equal positions in their given order; a path gradient with the
    // outline colour at 0 and the centre colour at 1 flips to the centre at 0 and the outline at
    // 1.
    std::stable_sort(stops.begin(), stops.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    // An empty list gets one black stop, so colorAt can always read first() and last().
    if (stops.isEmpty())
        stops.append({0.0, QColor(Qt::black)});
    return stops;
}

QColor colorAt(const QGradientStops &stops, double t)
{
    // Before the first stop and after the last one, the end colours hold.
    if (t <= stops.first().first)
        return stops.first().second;
    for (int i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].first) {
            const double span = stops[i].first - stops[i - 1].first;
            // Two stops at the same position switch straight to the later colour; otherwise f is
            // the fraction between them, so stops at 0.2 and 0.6 with t = 0.4 give f = 0.5.
            const double f = span > 0 ? (t - stops[i - 1].first) / span : 1.0;
            const QColor &a = stops[i - 1].second;
            const QColor &b = stops[i].second;
            // Channels are mixed in float without premultiplying, so alpha and colour blend
            // separately.
            return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * f),
                                    float(a.greenF() + (b.greenF() - a.greenF()) * f),
                                    float(a.blueF() + (b.blueF() - a.blueF()) * f),
                                    float(a.alphaF() + (b.alphaF() - a.alphaF()) * f));
        }
    }
    return stops.last().second;
}

// Qt has no path gradient: the colours are rendered into a small picture of the
// shape (transparent outside it) that the brush stretches over the rectangle.
QBrush pathGradient(const TWGradientProperty &g, const QRectF &rect)
{
    // Each side is capped at 256 pixels; a 1000 by 10 rectangle renders at 256 by 10, and the
    // brush transform stretches it back.
    const int w = qBound(1, int(std::ceil(rect.width())), 256);
    const int h = qBound(1, int(std::ceil(rect.height())), 256);
    const QGradientStops stops = stopsOf(g, true);
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    const double fx = qBound(0.0, double(g.FocusX), 0.999);
    const double fy = qBound(0.0, double(g.FocusY), 0.999);
    // Clamping below 1 keeps 1 - focus above zero in the division below, and the larger of the two
    // focus scales is used for both axes.
    const double focus = qMax(fx, fy);
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // dx and dy run from near 0 at the centre to near 1 at the edge, measured at pixel
        // centres.
        const double dy = std::abs((y + 0.5) / h * 2.0 - 1.0);
        for (int x = 0; x < w; ++x) {
            const double dx = std::abs((x + 0.5) / w * 2.0 - 1.0);
            double d = 0;
            switch (g.GradientStyle) {
            // Ellipse uses the straight distance, diamond the sum of the two offsets, and any
            // other style the larger offset, which fills the whole rectangle.
            case wgsEllipse: d = std::sqrt(dx * dx + dy * dy); break;
            case wgsDiamond: d = dx + dy; break;
            default: d = qMax(dx, dy); break;
            }
            // Pixels beyond distance 1, outside the ellipse or diamond, stay transparent.
            if (d > 1.0) {
                line[x] = 0;
                continue;
            }
            // Inside the focus scales the centre colour is solid.
            const double t = focus > 0 ? qMax(0.0, (d - focus) / (1.0 - focus)) : d;
            // The image is premultiplied, so each interpolated colour is converted before it is
            // stored.
            line[x] = qPremultiply(colorAt(stops, t).rgba());
        }
    }
    QBrush brush(image);
    QTransform m;
    m.translate(rect.left(), rect.top());
    // Image pixels map onto the rectangle: translate to its corner, then scale by rectangle size
    // over image size, such as 1000 / 256.
    m.scale(rect.width() / w, rect.height() / h);
    brush.setTransform(m);
    return brush;
}

} // namespace

QBrush GradientBrush(const TWGradientProperty &g, const QRectF &rect)
{
    QBrush brush;
    // Linear gradients run left to right by default; mode 1 runs top to bottom, mode 2 from
    // top-left to bottom-right, and mode 3 from top-right to bottom-left.
    if (g.GradientStyle == wgsLinear) {
        QPointF from = rect.topLeft();
        QPointF to = rect.topRight();
        switch (g.GradientMode) {
        case 1: to = rect.bottomLeft(); break;
        case 2: to = rect.bottomRight(); break;
        case 3:
            from = rect.topRight();
            to = rect.bottomLeft();
            break;
        default: break;
        }
        QLinearGradient gradient(from, to);
        gradient.setStops(stopsOf(g, false));
        gradient.setSpread(SpreadOf(g.WrapMode));
        brush = QBrush(gradient);
    } else {
        brush = pathGradient(g, rect);
    }
    // The stored transformation is applied after the brush's own mapping, since QTransform
    // products apply the left matrix first; it is skipped when BuildMatrix gives nothing.
    if (g.HasTransform())
        if (const auto m = g.Transformation()->BuildMatrix())
            brush.setTransform(brush.transform() * *m);
    return brush;
}

Qt::PenCapStyle CapOf(int lineCap)
{
    // Codes 1 and 0x11 give square caps, 2 and 0x12 round caps, and anything else flat caps.
    switch (lineCap) {
    case 1:
    case 0x11: return Qt::SquareCap;
    case 2:
    case 0x12: return Qt::RoundCap;
    default: return Qt::FlatCap;
    }
}

Qt::PenJoinStyle JoinOf(int lineJoin)
{
    // Any code outside 1 to 3 gives a miter join.
    switch (lineJoin) {
    case 1: return Qt::BevelJoin;
    case 2: return Qt::RoundJoin;
    case 3: return Qt::SvgMiterJoin;
    default: return Qt::MiterJoin;
    }
}

Qt::PenStyle DashOf(int dashStyle)
{
    // Any code outside 1 to 4 draws a solid line.
    switch (dashStyle) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
    }
}

} // namespace WorkflowBrushes

// The style parts' paint.

std::optional<QBrush> TWFillStyleBase::CreateBrush(const QRectF &rect) const
{
    // An inheriting part paints with the parent's brush; the hop limit guards
    // against chains that were linked around the cycle check.
    const TWStyle *part = this;
    // Each hop moves to the same kind of part in the owner's parent style; a missing parent, or
    // MaxInheritDepth hops without reaching a non-inheriting part, gives no brush.
    for (int hops = 0; part->Inherit(); ++hops) {
        if (!part->Owner()->ParentStyle() || hops >= TWorkflowStyle::MaxInheritDepth)
            return std::nullopt;
        part = part->Owner()->ParentStyle()->Part(PartKind());
    }
    // The part found for PartKind() is treated as a fill part and paints with its own settings and
    // the caller's rect.
    return static_cast<const TWFillStyleBase *>(part)->CreateOwnBrush(rect);
}

std::optional<QBrush> TWFillStyleBase::CreateOwnBrush(const QRectF &rect) const
{
    switch (m_kind) {
    case fkNone: return std::nullopt;
    case fkSolid: return QBrush(WorkflowBrushes::ArgbToColor(m_color));
    case fkHatch: return WorkflowBrushes::HatchBrush(*m_hatch);
    case fkGradient: return WorkflowBrushes::GradientBrush(*m_gradient, rect);
    case fkTexture: {
        // A texture without an image paints nothing.
        if (!m_texture->Texture || !m_texture->Texture->HasImage())
            return std::nullopt;
        QBrush brush(m_texture->Texture->Image());
        QTransform m;
        // By default the image tiles from the rectangle's top-left corner.
        m.translate(rect.left(), rect.top());
        if (m_texture->HasTransform())
            if (const auto t = m_texture->Transformation()->BuildMatrix())
                m = *t;
        brush.setTransform(m);
        return brush;
    }
    }
    // Kinds outside the switch paint nothing.
    return std::nullopt;
}

std::optional<QPen> TWLineStyle::CreatePen(const QRectF &rect, double zoom) const
{
    const TWStyle *part = this;
    // Same inheritance walk as CreateBrush, but always through the line part.
    for (int hops = 0; part->Inherit(); ++hops) {
        if (!part->Owner()->ParentStyle() || hops >= TWorkflowStyle::MaxInheritDepth)
            return std::nullopt;
        part = part->Owner()->ParentStyle()->Part(spLine);
    }
    const auto *line = static_cast<const TWLineStyle *>(part);
    const int hw = line->HalfWidth(zoom);
    // The brush area grows by half the pen width on each side so a gradient or texture covers the
    // stroke's outer edge; a 0, 0, 100 by 50 rect with hw 2 becomes -2, -2, 104 by 54.
    const QRectF grown = rect.adjusted(-hw, -hw, hw, hw);
    // Width scales linearly with zoom, so width 2 at zoom 1.5 draws 3.
    const double width = line->m_width * zoom;
    QPen pen;
    // Solid lines use the colour directly without building a brush, and a fkNone line gives no
    // pen.
    if (line->OwnKind() == fkSolid) {
        pen = QPen(WorkflowBrushes::ArgbToColor(line->OwnColor()), width);
    } else {
        const auto brush = line->OwnKind() == fkNone ? std::nullopt : line->CreateOwnBrush(grown);
        if (!brush)
            return std::nullopt;
        pen = QPen(*brush, width);
    }
    // Cap, join and dash come from the resolved part, not from this one when it inherits.
    pen.setCapStyle(WorkflowBrushes::CapOf(line->m_startCap));
    pen.setJoinStyle(WorkflowBrushes::JoinOf(line->m_lineJoin));
    pen.setStyle(WorkflowBrushes::DashOf(line->m_dashStyle));
    return pen;
}
