/*
 * Draws a workflow with a QPainter in the engine's screen coordinates. Paint clips to the target,
 * fills the background, and draws the page frame and the grid. It then walks the visible layers
 * and hands each shown object that touches the clip to PaintObject. PaintObject recurses into
 * groups; for shapes it paints shadow, fill, outline and text, and then the selection marks, with
 * rectangles taking the faster paintRectangle route. RenderTo and RenderImage reuse Paint for
 * export inside a TWorkflowViewScope, which sets the engine's zoom and scroll and restores them
 * when the scope ends. Brushes that vector engines render poorly go through fillArea as a raster
 * picture.
 */
#include "TWorkflowRenderer.h"

#include "TPageInfo.h"
#include "TWorkflow.h"
#include "TWorkflowEngineCore.h"
#include "TWorkflowGroup.h"
#include "TWorkflowLayer.h"
#include "TWorkflowLayerCollection.h"
#include "TWorkflowOptions.h"
#include "TWorkflowRectangle.h"
#include "TWorkflowShape.h"
#include "TWorkflowStyle.h"
#include "WorkflowBrushes.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTextOption>

using Workflow::Rect;
using Workflow::RoundEven;

namespace {

QRect qrect(const Rect &r)
{
    return r.toQRect();
}

bool touches(const Rect &bounds, const QRegion &clip)
{
    return clip.intersects(qrect(bounds));
}

// True only for a gradient whose resolved style has a gradient that is not linear. Such areas get
// a solid pre-fill in the gradient's first colour under the brush.
bool isPathGradient(const TWFillStyleBase *part)
{
    return part->Kind() == fkGradient && part->Resolve()->Gradient()
           && part->Resolve()->Gradient()->GradientStyle != wgsLinear;
}

QColor firstGradientColor(const TWFillStyleBase *part)
{
    const TWGradientProperty *g = part->Resolve()->Gradient();
    // A missing gradient, or one without colours, falls back to a fixed colour instead of reading
    // an empty list.
    return WorkflowBrushes::ArgbToColor(g && !g->Colors.empty() ? g->Colors.front() : 0xFF000000);
}

// A shadow with both offsets 0, or one zoomed out to less than a pixel, cannot be seen.
bool shadowShows(const TWShadowStyle *shadow, double zoom)
{
    if (!shadow->Visible() || (shadow->OffsetX() == 0 && shadow->OffsetY() == 0))
        return false;
    // Offsets are scaled by the zoom and rounded. For example, offsets 1 and 0 at zoom 0.4 round
    // to 0 and 0, so the shadow is skipped.
    return RoundEven(shadow->OffsetX() * zoom) != 0 || RoundEven(shadow->OffsetY() * zoom) != 0;
}

// The 4 x 4 pattern of the primary's frame: the anti-diagonal black on white.
const QBrush &primaryFrameBrush()
{
    // Built once on first use and shared by every later call; the brush tiles the 4 x 4 image.
    static const QBrush brush = [] {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::white);
        for (int i = 0; i < 4; ++i)
            image.setPixel(3 - i, i, qRgb(0, 0, 0));
        return QBrush(image);
    }();
    return brush;
}

// Vector files do not take every brush: SVG has no pattern brushes (Qt writes
// them as a flat colour), and PDF readers tile stretched patterns badly and drop
// the alpha of gradient stops. There a fill with a picture (hatches, textures,
// path gradients) or a translucent gradient goes in as the picture of the area.
bool lacksPatterns(const QPainter &painter, const QBrush &brush)
{
    const QPaintEngine *engine = painter.paintEngine();
    // A painter without an engine, and any engine other than SVG or PDF, takes every brush
    // directly.
    if (!engine || (engine->type() != QPaintEngine::SVG && engine->type() != QPaintEngine::Pdf))
        return false;
    // On SVG and PDF any texture brush becomes a picture. On PDF so does a gradient with any stop
    // below full alpha, for example a stop at alpha 128.
    if (brush.style() == Qt::TexturePattern)
        return true;
    if (engine->type() == QPaintEngine::Pdf && brush.gradient())
        for (const QGradientStop &stop : brush.gradient()->stops())
            if (stop.second.alpha() != 255)
                return true;
    return false;
}

// under: what the area shows beneath the brush (a path gradient's first colour);
// the picture then has no translucent edges for a reader to smooth into seams.
void fillArea(QPainter &painter, const QPainterPath &path, const QBrush &brush, const QColor &under = Qt::transparent)
{
    if (!lacksPatterns(painter, brush)) {
        painter.fillPath(path, brush);
        return;
    }
    // toAlignedRect rounds outward, so the picture covers every pixel the path touches.
    const QRect bounds = path.boundingRect().toAlignedRect();
    // Empty areas and pictures larger than 4096 x 4096 pixels are not painted at all. The product
    // is taken in 64 bits so that two large int sides cannot overflow.
    if (bounds.isEmpty() || qint64(bounds.width()) * bounds.height() > qint64(4096) * 4096)
        return;
    QImage image(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(under);
    {
        QPainter p(&image);
        p.setRenderHints(painter.renderHints());
        // Shifting by the bounds' top-left corner maps the path's coordinates into the picture,
        // whose origin is that corner.
        p.translate(-bounds.topLeft());
        p.fillPath(path, brush);
    }
    painter.save();
    // Clipping to the path keeps the under colour in the picture's corners from covering anything
    // outside the area.
    painter.setClipPath(path, Qt::IntersectClip);
    painter.drawImage(bounds.topLeft(), image);
    painter.restore();
}

void fillArea(QPainter &painter, const QRectF &rect, const QBrush &brush, const QColor &under = Qt::transparent)
{
    // The rectangle form builds a path only when the picture route is needed; every other engine
    // keeps fillRect.
    if (!lacksPatterns(painter, brush)) {
        painter.fillRect(rect, brush);
        return;
    }
    QPainterPath path;
    path.addRect(rect);
    fillArea(painter, path, brush, under);
}

void paintGrid(QPainter &painter, const TWorkflowEngineCore &core, const QRect &target, const QRegion &clip)
{
    const TPageGrid &grid = core.Options()->Grid;
    if (!grid.Visible)
        return;
    // Once ScaleLength has scaled the spacing, a spacing of 4 pixels or fewer in either direction
    // draws no grid.
    const int a = core.ScaleLength(grid.SpaceX());
    const int b = core.ScaleLength(grid.SpaceY());
    if (a <= 4 || b <= 4)
        return;
    // Only the part that is repainted; the dots stay on the target's lattice.
    const QRect area = clip.isEmpty() ? target : (clip.boundingRect() & target);
    if (area.isEmpty())
        return;
    // Ceiling division gives the first lattice column at or right of the area. Because the area
    // lies inside the target, the numerator is never negative. For example, target left 0, area
    // left 25 and a = 10 give i0 = 3, so dots start at x = 30 rather than 20.
    const int i0 = (area.left() - target.left() + a - 1) / a;
    const int j0 = (area.top() - target.top() + b - 1) / b;
    QList<QPoint> points;
    // Two extra per axis cover the partial cells at both ends.
    points.reserve(((area.width() / a) + 2) * ((area.height() / b) + 2));
    // The loops include the area's bottom() and right(), since QRect's bottom() and right() are
    // its last pixels.
    for (int y = target.top() + j0 * b; y <= area.bottom(); y += b)
        for (int x = target.left() + i0 * a; x <= area.right(); x += a)
            points.append(QPoint(x, y));
    painter.save();
    // A zero-width cosmetic pen without antialiasing puts each dot on exactly one pixel at any
    // transform.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(WorkflowBrushes::TColorToColor(grid.Color), 0));
    painter.drawPoints(points.constData(), int(points.size()));
    painter.restore();
}

} // namespace

void TWorkflowRenderer::Paint(QPainter &painter, const TWorkflowEngineCore &core, const TWorkflow &workflow,
                              const QRect &target, const QRegion &clip, const TWorkflowPaintOptions &options)
{
    // Saved here and restored at the end, so the clip and render hints set below do not leak into
    // the caller's painter.
    painter.save();
    // Objects outside the target cannot show, so the target always limits the pass.
    const QRegion region = clip.isEmpty() ? QRegion(target) : (clip & target);
    painter.setClipRegion(region, Qt::IntersectClip);
    // Background, page frame and grid are drawn sharp; the Antialias option applies only to the
    // objects further down.
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (options.Background)
        painter.fillRect(region.boundingRect(), WorkflowBrushes::TColorToColor(workflow.PageInfo().BgColor));
    if (options.PaintPage) {
        const QRect page = qrect(core.ModelToScreen(Rect{0, 0, workflow.PageInfo().PageWidth,
                                                         workflow.PageInfo().PageHeight}));
        painter.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 0));
        painter.setBrush(Qt::NoBrush);
        // Shrinking by one pixel keeps the right and bottom lines of a one-pixel pen inside the
        // page rectangle.
        painter.drawRect(page.adjusted(0, 0, -1, -1));
    }
    // The grid gets the already intersected region, so only its repainted part is computed.
    if (options.Grid && core.Options())
        paintGrid(painter, core, target, region);

    painter.setRenderHint(QPainter::Antialiasing, options.Antialias);
    painter.setRenderHint(QPainter::TextAntialiasing, options.Antialias);
    const TWorkflowLayerCollection *layers = workflow.Layers();
    // Layers go in collection order and objects in list order, so later ones paint over earlier
    // ones.
    for (int i = 0; i < layers->Count(); ++i) {
        const TWorkflowLayer *layer = layers->Item(i);
        // Hidden layers and layers being removed are skipped whole; objects are culled by their
        // paint bounds against the region.
        if (!layer->Visible() || layer->Removing())
            continue;
        for (const auto &object : layer->Objects()) {
            if (object->Hidden() || !touches(object->GetPaintBounds(), region))
                continue;
            PaintObject(painter, *object, options);
        }
    }
    painter.restore();
}

void TWorkflowRenderer::PaintObject(QPainter &painter, const TWorkflowObject &object,
                                    const TWorkflowPaintOptions &options)
{
    // Groups draw their non-hidden children recursively and no geometry of their own. Objects that
    // are neither groups nor shapes draw nothing but can still get selection marks.
    if (const auto *group = dynamic_cast<const TWorkflowGroup *>(&object)) {
        for (const auto &child : group->Children())
            if (!child->Hidden())
                PaintObject(painter, *child, options);
    } else if (const auto *shape = dynamic_cast<const TWorkflowShape *>(&object)) {
        paintShape(painter, *shape);
        paintText(painter, *shape);
    }
    // Marks come after the object's own drawing so they stay on top. A group's marks come after
    // all of its children.
    if (options.SelectionMarks && object.SelectState() != 0)
        paintMarks(painter, object);
}

void TWorkflowRenderer::paintShape(QPainter &painter, const TWorkflowShape &shape)
{
    QPainterPath path;
    // With OddEvenFill, a subpath inside another shows as a hole.
    path.setFillRule(Qt::OddEvenFill);
    // A shape without an outline paints no shadow, fill or line, not even through the rectangle
    // route; paintText still runs for it.
    if (!shape.BuildPath(path))
        return;
    // A plain rectangle takes the painter's rectangle calls, several times faster
    // than filling and stroking a general path.
    const bool isRect = dynamic_cast<const TWorkflowRectangle *>(&shape) != nullptr;
    if (isRect) {
        paintRectangle(painter, shape);
        return;
    }
    // The shadow goes first so that the fill and outline cover the part under the shape.
    paintShadow(painter, shape, path);

    const TWorkflowStyle *style = shape.Style();
    const QRectF rect = qrect(shape.GetBounds(true));
    const TWorkflowEngineCore *engine = shape.Engine();
    const double zoom = engine ? engine->Zoom() : 1.0;

    const TWFillStyle *fill = style->Fill();
    // For a non-linear gradient, the area is first filled solid with the gradient's first colour.
    // fillArea gets the same colour as the background of its picture.
    if (isPathGradient(fill))
        painter.fillPath(path, firstGradientColor(fill));
    if (const auto brush = fill->CreateBrush(rect))
        fillArea(painter, path, *brush, isPathGradient(fill) ? firstGradientColor(fill) : QColor(Qt::transparent));

    const TWLineStyle *line = style->Line();
    const bool aa = painter.testRenderHint(QPainter::Antialiasing);
    auto stroke = [&](const QPen &pen) {
        // A thin odd-width outline on whole pixels would blur over two pixels.
        const bool shift = aa && (qRound(pen.widthF()) % 2 == 1);
        if (shift)
            painter.translate(0.5, 0.5);
        painter.strokePath(path, pen);
        // Shifting back restores the transform for the next stroke and for the text.
        if (shift)
            painter.translate(-0.5, -0.5);
    };
    // As with the fill, a non-linear gradient outline first gets a plain pen of its first colour
    // at the zoomed width.
    if (isPathGradient(line))
        stroke(QPen(firstGradientColor(line), line->Width() * zoom));
    if (const auto pen = line->CreatePen(rect, zoom))
        stroke(*pen);
}

void TWorkflowRenderer::paintRectangle(QPainter &painter, const TWorkflowShape &shape)
{
    const TWorkflowStyle *style = shape.Style();
    const QRectF rect = qrect(shape.GetBounds(true));
    const TWorkflowEngineCore *engine = shape.Engine();
    const double zoom = engine ? engine->Zoom() : 1.0;

    const TWShadowStyle *shadow = style->Shadow()->Resolve();
    if (shadowShows(shadow, zoom)) {
        const int hw = shape.HalfPenWidth();
        // The shadow is moved by the zoomed offset plus half the pen width. For example, offsets 5
        // and 5 at zoom 2 with HalfPenWidth 1 move it 11 pixels right and down.
        const QRectF shifted = rect.translated(shadow->OffsetX() * zoom + hw, shadow->OffsetY() * zoom + hw);
        if (isPathGradient(shadow))
            painter.fillRect(shifted, firstGradientColor(shadow));
        if (const auto brush = shadow->CreateBrush(shifted))
            fillArea(painter, shifted, *brush,
                     isPathGradient(shadow) ? firstGradientColor(shadow) : QColor(Qt::transparent));
    }
    const TWFillStyle *fill = style->Fill();
    if (isPathGradient(fill))
        painter.fillRect(rect, firstGradientColor(fill));
    if (const auto brush = fill->CreateBrush(rect))
        fillArea(painter, rect, *brush, isPathGradient(fill) ? firstGradientColor(fill) : QColor(Qt::transparent));

    const TWLineStyle *line = style->Line();
    const bool aa = painter.testRenderHint(QPainter::Antialiasing);
    auto stroke = [&](const QPen &pen) {
        // The same half-pixel rule as in paintShape, applied here by moving the rectangle instead
        // of the painter.
        const bool shift = aa && (qRound(pen.widthF()) % 2 == 1);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(shift ? rect.translated(0.5, 0.5) : rect);
    };
    if (isPathGradient(line))
        stroke(QPen(firstGradientColor(line), line->Width() * zoom));
    if (const auto pen = line->CreatePen(rect, zoom))
        stroke(*pen);
}

void TWorkflowRenderer::paintShadow(QPainter &painter, const TWorkflowShape &shape, const QPainterPath &path)
{
    const TWShadowStyle *shadow = shape.Style()->Shadow()->Resolve();
    const TWorkflowEngineCore *engine = shape.Engine();
    const double zoom = engine ? engine->Zoom() : 1.0;
    if (!shadowShows(shadow, zoom))
        return;
    const int hw = shape.HalfPenWidth();
    const double dx = shadow->OffsetX() * zoom + hw;
    const double dy = shadow->OffsetY() * zoom + hw;
    const QPainterPath shifted = path.translated(dx, dy);
    // The brush is made for the shape's bounds moved by the same offset, so a gradient lines up
    // with the shifted outline.
    const QRectF rect = QRectF(qrect(shape.GetBounds(true))).translated(dx, dy);
    // The pre-fill goes under the shadow itself, so a shape without fill shows no
    // block of the gradient's colour where the shape stands.
    if (isPathGradient(shadow))
        painter.fillPath(shifted, firstGradientColor(shadow));
    if (const auto brush = shadow->CreateBrush(rect))
        fillArea(painter, shifted, *brush,
                 isPathGradient(shadow) ? firstGradientColor(shadow) : QColor(Qt::transparent));
}

void TWorkflowRenderer::paintText(QPainter &painter, const TWorkflowShape &shape)
{
    if (shape.Text().isEmpty())
        return;
    const TWorkflowStyle *style = shape.Style();
    const TWorkflowEngineCore *engine = shape.Engine();
    const double zoom = engine ? engine->Zoom() : 1.0;
    const TWFontStyle *font = style->Font();
    const QFont qfont = font->CreateFont(zoom);
    // Glyphs a few pixels high are noise; a zoomed-out overview leaves them out.
    if (qfont.pixelSize() < 3)
        return;
    const TWParagraphStyle *paragraph = style->Paragraph();
    const TWMargins m = paragraph->Margins();
    const Rect b = shape.GetBounds(true);
    // Margins shrink the bounds on each side, and the second corner is inclusive, hence the minus
    // one. For example, bounds 0 to 100 with margins of 4 give x from 4 to 95, a width of 92.
    const QRect textRect(QPoint(b.left + m.Left, b.top + m.Top), QPoint(b.right - m.Right - 1, b.bottom - m.Bottom - 1));
    if (textRect.width() <= 0 || textRect.height() <= 0)
        return;
    const QRectF clipRect = textRect;
    // Text wholly outside the current clip is skipped before any layout. An empty clip bounding
    // rectangle means there is no clip, so the text is drawn.
    if (!painter.clipBoundingRect().isEmpty() && !painter.clipBoundingRect().intersects(clipRect))
        return;

    int flags = paragraph->TextFlags();
    // The layout flags place only single lines vertically; in a shape every text
    // block sits where its paragraph says.
    flags &= ~int(Qt::AlignVertical_Mask);
    switch (paragraph->VAlign()) {
    case wpvTop: flags |= Qt::AlignTop; break;
    case wpvCenter: flags |= Qt::AlignVCenter; break;
    case wpvBottom: flags |= Qt::AlignBottom; break;
    }
    QString text = shape.Text();
    const TWParagraphEllipsis ellipsis = paragraph->Ellipsis();
    // Eliding applies only to text laid out on one line. The path option alone elides in the
    // middle; every other combination elides at the end.
    const bool oneLine = paragraph->SingleLine() || !paragraph->Wrap();
    painter.save();
    painter.setClipRect(clipRect, Qt::IntersectClip);
    painter.setFont(qfont);
    if (oneLine && (ellipsis.Word || ellipsis.Path || ellipsis.End)) {
        const QFontMetrics fm(qfont);
        text = fm.elidedText(text, ellipsis.Path && !ellipsis.End ? Qt::ElideMiddle : Qt::ElideRight,
                             textRect.width());
    }
    // The orientation is divided by ten into degrees and turned about the text rectangle's centre.
    // The minus sign makes positive values turn counter-clockwise on screen, so 900 is a quarter
    // turn.
    if (font->Orientation() != 0) {
        const QPointF c = QRectF(textRect).center();
        painter.translate(c);
        painter.rotate(-font->Orientation() / 10.0);
        painter.translate(-c);
    }
    if (font->HasBackground()) {
        // The background covers only the space the laid-out text uses, cut to the text rectangle.
        const QRect used = painter.boundingRect(textRect, flags, text);
        painter.fillRect(used & textRect, WorkflowBrushes::TColorToColor(font->Background()));
    }
    painter.setPen(WorkflowBrushes::TColorToColor(font->Color()));
    painter.drawText(textRect, flags, text);
    painter.restore();
}

void TWorkflowRenderer::paintMarks(QPainter &painter, const TWorkflowObject &object)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Only select state 2 gets the patterned ring between the handle frame and the bounds; other
    // non-zero states get handles only.
    if (object.SelectState() == 2) {
        const QRect outer = qrect(object.HandleFrame());
        const QRect inner = qrect(object.GetBounds(true));
        painter.setClipRegion(QRegion(outer).subtracted(QRegion(inner)), Qt::IntersectClip);
        painter.fillRect(outer, primaryFrameBrush());
        // Restoring and saving again drops the ring-shaped clip so the handles are not cut by it,
        // while the new save still pairs with the final restore.
        painter.restore();
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    const TObjectInfo &info = object.Info();
    // The squares of the handles, as the object's HandleRect places them.
    const Rect R = object.HandleFrame();
    // Middle handles are centred on each edge. For example, a frame 100 wide gives cx = R.left +
    // 47, so the 6-pixel square is centred on the edge.
    const int cx = R.left + (R.width() - 6) / 2;
    const int cy = R.top + (R.height() - 6) / 2;
    const QPoint corners[] = {{R.left, R.top},        {cx, R.top},     {R.right - 6, R.top},
                              {R.left, cy},           {R.right - 6, cy}, {R.left, R.bottom - 6},
                              {cx, R.bottom - 6},     {R.right - 6, R.bottom - 6}};
    // corners lists the handles in THitKind order starting at hkTopLeft, so k - hkTopLeft indexes
    // it; the two orders must stay in step.
    for (int k = hkTopLeft; k <= hkBottomRight; ++k) {
        const THitKind kind = THitKind(k);
        const QRect square(corners[k - hkTopLeft], QSize(6, 6));
        // A protected width locks every handle that moves the left or right edge, and a protected
        // height every handle that moves the top or bottom. A locked handle shows the padlock
        // image instead of a black square.
        const bool widthLock = info.ProtectWidth
                               && (kind == hkTopLeft || kind == hkTopRight || kind == hkLeft || kind == hkRight
                                   || kind == hkBottomLeft || kind == hkBottomRight);
        const bool heightLock = info.ProtectHeight
                                && (kind == hkTopLeft || kind == hkTop || kind == hkTopRight || kind == hkBottomLeft
                                    || kind == hkBottom || kind == hkBottomRight);
        if (widthLock || heightLock)
            painter.drawImage(square.topLeft(), LockImage());
        else
            painter.fillRect(square, Qt::black);
    }
    painter.restore();
}

const QImage &TWorkflowRenderer::LockImage()
{
    static const QImage image = [] {
        // 9 x 10: a shackle over a body with a keyhole; the rest transparent.
        static const char *rows[10] = {
            "..XXXXX..", ".X.....X.", ".X.....X.", ".X.....X.", "XXXXXXXXX",
            "XYYYYYYYX", "XYYY.YYYX", "XYYY.YYYX", "XYYYYYYYX", "XXXXXXXXX",
        };
        QImage img(9, 10, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 9; ++x) {
                if (rows[y][x] == 'X')
                    img.setPixel(x, y, qRgb(0, 0, 0));
                else if (rows[y][x] == 'Y')
                    img.setPixel(x, y, qRgb(0xE8, 0xC0, 0x30));
            }
        return img;
    }();
    return image;
}

Rect TWorkflowRenderer::ContentBounds(const TWorkflow &workflow, bool withPage)
{
    Rect r;
    if (withPage)
        r = Rect{0, 0, workflow.PageInfo().PageWidth, workflow.PageInfo().PageHeight};
    const TWorkflowLayerCollection *layers = workflow.Layers();
    for (int i = 0; i < layers->Count(); ++i) {
        const TWorkflowLayer *layer = layers->Item(i);
        // Only layer visibility is checked here, so every object on a visible layer counts, hidden
        // objects included.
        if (!layer->Visible())
            continue;
        for (const auto &object : layer->Objects())
            r = r.united(object->GetBounds(false));
    }
    return r;
}

void TWorkflowRenderer::RenderTo(QPainter &painter, TWorkflowEngineCore &core, TWorkflow &workflow,
                                 const Rect &modelArea, double zoom, const TWorkflowPaintOptions &options)
{
    // The scope lives until this method returns, so for the whole pass the engine shows this
    // workflow at the requested zoom with the area's top-left corner as its scroll position.
    TWorkflowViewScope scope(core, workflow, zoom, modelArea.left, modelArea.top);
    // The target is the area's pixel size at that zoom, at least 1 by 1. For example, 200 by 50 at
    // zoom 1.5 gives 300 by 75.
    const QRect target(0, 0, qMax(1, RoundEven(modelArea.width() * zoom)), qMax(1, RoundEven(modelArea.height() * zoom)));
    TWorkflowPaintOptions o = options;
    // Exports never carry selection marks, whatever the caller's options ask.
    o.SelectionMarks = false;
    Paint(painter, core, workflow, target, QRegion(), o);
}

QImage TWorkflowRenderer::RenderImage(TWorkflowEngineCore &core, TWorkflow &workflow, const Rect &modelArea,
                                      double zoom, const TWorkflowPaintOptions &options)
{
    // Each side is clamped to 1 to 16384 pixels, so for a larger area only its top-left part lands
    // in the image.
    const int w = qBound(1, RoundEven(modelArea.width() * zoom), 16384);
    const int h = qBound(1, RoundEven(modelArea.height() * zoom), 16384);
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // Where the Background option is off, this white shows under the objects.
    image.fill(Qt::white);
    QPainter painter(&image);
    RenderTo(painter, core, workflow, modelArea, zoom, options);
    return image;
}

TWorkflowViewScope::TWorkflowViewScope(TWorkflowEngineCore &core, TWorkflow &workflow, double zoom, int hpos, int vpos)
    : m_core(core), m_workflow(workflow), m_previous(core.CurrentWorkflow()), m_zoom(workflow.PageInfo().Zoom),
      m_hpos(core.HPos()), m_vpos(core.VPos())
{
    // The workflow is shown before its zoom and scroll are set, and the destructor undoes these
    // steps in reverse order.
    core.ShowWorkflowOnly(&workflow);
    workflow.PageInfo().Zoom = float(zoom);
    core.SetScrollPos(hpos, vpos);
}

TWorkflowViewScope::~TWorkflowViewScope()
{
    m_workflow.PageInfo().Zoom = m_zoom;
    m_core.SetScrollPos(m_hpos, m_vpos);
    m_core.ShowWorkflowOnly(m_previous);
}
