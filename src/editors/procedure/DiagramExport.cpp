/*
 * Turns a workflow into PNG, SVG and PDF bytes or paints it onto a painter, always through
 * TWorkflowRenderer and over one of two model areas: the content area (object bounds plus a
 * margin, or the page when nothing is drawn) and the page area (the page widened to any object
 * outside it). pictureOptions sets the shared paint flags, and pageOptions adds only the page
 * frame from PageLook. Raster output goes through fittedZoom so no side passes kMaxPixels, while
 * vector output draws one model unit per pixel. Every save function builds its bytes in memory
 * first and then hands them to writeAtomically, so an encoding failure raises AppError before the
 * file is touched.
 */
#include "DiagramExport.h"

#include "AppError.h"
#include "TWorkflow.h"
#include "TWorkflowEngineCore.h"
#include "TWorkflowRenderer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>

namespace {
// Model units added on every side of the object bounds: bounds of 100×50 become a 140×90 content
// area.
constexpr int kMargin = 20;
// A picture larger than this many pixels a side is drawn smaller.
constexpr int kMaxPixels = 16000;

TWorkflowPaintOptions pictureOptions()
{
    TWorkflowPaintOptions o;
    o.Antialias = true;
    o.PaintPage = false;
    o.Grid = false;
    o.Background = true;
    o.SelectionMarks = false;
    return o;
}

Workflow::Rect areaOf(const TWorkflow &workflow)
{
    Workflow::Rect r = TWorkflowRenderer::ContentBounds(workflow, false);
    // An empty workflow has empty bounds, so the area falls back to the page rectangle at the
    // origin. Each side is at least 1, so a zero page size still gives a drawable area.
    if (r.isEmpty())
        return {0, 0, qMax(1, workflow.PageInfo().PageWidth), qMax(1, workflow.PageInfo().PageHeight)};
    return r.grown(kMargin, kMargin, kMargin, kMargin);
}

double fittedZoom(const Workflow::Rect &area, double zoom)
{
    // Only the longer side counts. For an area of 20000×5000 at zoom 1, side is 20000, which is
    // above 16000, so the zoom becomes 0.8. At zoom 2 with a 10000-unit side, side is again 20000
    // and the zoom becomes 1.6.
    const double side = qMax(area.width(), area.height()) * zoom;
    return side > kMaxPixels ? zoom * kMaxPixels / side : zoom;
}

TWorkflowPaintOptions pageOptions(const DiagramExport::PageLook &look)
{
    TWorkflowPaintOptions o = pictureOptions();
    o.PaintPage = look.PageFrame;
    return o;
}

Workflow::Rect pageAreaOf(const TWorkflow &workflow)
{
    // The result always holds the whole page from its origin and grows only where objects lie
    // outside it. Unlike areaOf, it adds no margin.
    return TWorkflowRenderer::ContentBounds(workflow, true)
        .united(Workflow::Rect{0, 0, qMax(1, workflow.PageInfo().PageWidth), qMax(1, workflow.PageInfo().PageHeight)});
}

QString cannotMake()
{
    return QCoreApplication::translate("Diagram", "The picture of the diagram could not be made.");
}

// An SVG document of a model area drawn one unit per pixel.
QByteArray svgOf(TWorkflowEngineCore &core, TWorkflow &workflow, const Workflow::Rect &area,
                 const TWorkflowPaintOptions &options, const QString &title)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    // Size and viewBox both equal the area's size, so one model unit maps to one SVG pixel at the
    // stated 96 dpi.
    svg.setSize(QSize(area.width(), area.height()));
    svg.setViewBox(QRect(0, 0, area.width(), area.height()));
    svg.setResolution(96);
    svg.setTitle(title);
    QPainter painter;
    // If the painter cannot start, the in-memory bytes are dropped and nothing reaches a file.
    if (!painter.begin(&svg))
        throw AppError(cannotMake());
    TWorkflowRenderer::RenderTo(painter, core, workflow, area, 1.0, options);
    painter.end();
    return bytes;
}

void writeAtomically(const QString &fileName, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit. A failed open,
    // a short write or a failed commit therefore leaves any existing file as it was, and its error
    // string goes into the message.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw AppError(QCoreApplication::translate("Diagram", "%1 could not be written: %2")
                           .arg(fileName, file.errorString()));
}
} // namespace

namespace DiagramExport {

QRect PictureArea(const TWorkflow &workflow)
{
    return areaOf(workflow).toQRect();
}

QImage RenderImage(TWorkflowEngineCore &core, TWorkflow &workflow, double zoom)
{
    const Workflow::Rect area = areaOf(workflow);
    // The caller's zoom is only ever lowered, never raised, by fittedZoom.
    return TWorkflowRenderer::RenderImage(core, workflow, area, fittedZoom(area, zoom), pictureOptions());
}

void SavePng(TWorkflowEngineCore &core, TWorkflow &workflow, const QString &fileName)
{
    const QImage image = RenderImage(core, workflow);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A null image or a failed PNG encoding stops here, before writeAtomically runs.
    if (image.isNull() || !image.save(&buffer, "PNG"))
        throw AppError(cannotMake());
    writeAtomically(fileName, bytes);
}

void SaveSvg(TWorkflowEngineCore &core, TWorkflow &workflow, const QString &fileName, const QString &title)
{
    writeAtomically(fileName, svgOf(core, workflow, areaOf(workflow), pictureOptions(), title));
}

void PaintFitted(QPainter &painter, const QRect &target, TWorkflowEngineCore &core, TWorkflow &workflow)
{
    const Workflow::Rect area = areaOf(workflow);
    if (area.isEmpty() || target.isEmpty())
        return;
    // The scale is the smaller of the two side ratios, capped at 1. Fitting 2000×1000 into
    // 1000×800 gives min(0.5, 0.8) = 0.5. A small area in a large target stays at 1.0 and is
    // anchored at the target's top-left corner, not centred.
    const double scale = qMin(1.0, qMin(double(target.width()) / area.width(), double(target.height()) / area.height()));
    // save/restore leaves the caller's transform unchanged for whatever it paints next.
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(scale, scale);
    TWorkflowRenderer::RenderTo(painter, core, workflow, area, 1.0, pictureOptions());
    painter.restore();
}

QRect PageArea(const TWorkflow &workflow)
{
    return pageAreaOf(workflow).toQRect();
}

QImage RenderPage(TWorkflowEngineCore &core, TWorkflow &workflow, const PageLook &look)
{
    const Workflow::Rect area = pageAreaOf(workflow);
    return TWorkflowRenderer::RenderImage(core, workflow, area, fittedZoom(area, 1.0), pageOptions(look));
}

void PaintPage(QPainter &painter, TWorkflowEngineCore &core, TWorkflow &workflow, const PageLook &look)
{
    // No zoom cap and no transform are applied here, so the caller sets up the device scale and
    // origin.
    TWorkflowRenderer::RenderTo(painter, core, workflow, pageAreaOf(workflow), 1.0, pageOptions(look));
}

Format FormatOf(const QString &fileName)
{
    // Only the last suffix counts, in lower case: "Plan.PNG" gives Png, "a.tar.svg" gives Svg, and
    // a name with no extension gives Unknown.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return Format::Png;
    if (suffix == QLatin1String("svg"))
        return Format::Svg;
    if (suffix == QLatin1String("pdf"))
        return Format::Pdf;
    return Format::Unknown;
}

QByteArray PageBytes(TWorkflowEngineCore &core, TWorkflow &workflow, Format format, const QString &title,
                     const PageLook &look)
{
    // Used by the SVG and PDF branches. The PNG branch computes the same area again inside
    // RenderPage.
    const Workflow::Rect area = pageAreaOf(workflow);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    switch (format) {
    case Format::Png: {
        const QImage image = RenderPage(core, workflow, look);
        if (image.isNull() || !image.save(&buffer, "PNG"))
            throw AppError(cannotMake());
        break;
    }
    // svgOf fills its own array, which replaces bytes.
    case Format::Svg: bytes = svgOf(core, workflow, area, pageOptions(look), title); break;
    case Format::Pdf: {
        // One page the size of the drawing; a model pixel is a pixel at 96 dpi.
        QPdfWriter pdf(&buffer);
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("Tarnwell"));
        pdf.setResolution(96);
        // The page is the drawing's size in points (72 per inch). An area of 960×480 gives 720×360
        // pt, that is 10×5 inches, so at resolution 96 one painter unit is one model pixel.
        // ExactMatch keeps this custom size, and zero margins put PaintPage's origin at the page
        // corner.
        pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(area.width() * 72.0 / 96, area.height() * 72.0 / 96),
                                                QPageSize::Point, QString(), QPageSize::ExactMatch),
                                      QPageLayout::Portrait, QMarginsF()));
        QPainter painter;
        if (!painter.begin(&pdf))
            throw AppError(cannotMake());
        PaintPage(painter, core, workflow, look);
        painter.end();
        break;
    }
    case Format::Unknown:
        // SavePage passes FormatOf's result, so a wrong extension fails here before any file is
        // opened.
        throw AppError(QCoreApplication::translate("Diagram", "A diagram is written as PNG, SVG or PDF (.png, .svg, .pdf)."));
    }
    return bytes;
}

void SavePage(TWorkflowEngineCore &core, TWorkflow &workflow, const QString &fileName, const QString &title,
              const PageLook &look)
{
    // PageBytes finishes completely before writeAtomically starts, so any rendering failure leaves
    // the target file as it was.
    writeAtomically(fileName, PageBytes(core, workflow, FormatOf(fileName), title, look));
}

} // namespace DiagramExport
