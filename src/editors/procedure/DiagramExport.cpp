#include "DiagramExport.h"

#include "AppError.h"
#include "TWorkflow.h"
#include "TWorkflowEngineCore.h"
#include "TWorkflowRenderer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>

namespace {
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
    if (r.isEmpty())
        return {0, 0, qMax(1, workflow.PageInfo().PageWidth), qMax(1, workflow.PageInfo().PageHeight)};
    return r.grown(kMargin, kMargin, kMargin, kMargin);
}

double fittedZoom(const Workflow::Rect &area, double zoom)
{
    const double side = qMax(area.width(), area.height()) * zoom;
    return side > kMaxPixels ? zoom * kMaxPixels / side : zoom;
}

void writeAtomically(const QString &fileName, const QByteArray &bytes)
{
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
    return TWorkflowRenderer::RenderImage(core, workflow, area, fittedZoom(area, zoom), pictureOptions());
}

void SavePng(TWorkflowEngineCore &core, TWorkflow &workflow, const QString &fileName)
{
    const QImage image = RenderImage(core, workflow);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG"))
        throw AppError(QCoreApplication::translate("Diagram", "The picture of the diagram could not be made."));
    writeAtomically(fileName, bytes);
}

void SaveSvg(TWorkflowEngineCore &core, TWorkflow &workflow, const QString &fileName, const QString &title)
{
    const Workflow::Rect area = areaOf(workflow);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(area.width(), area.height()));
    svg.setViewBox(QRect(0, 0, area.width(), area.height()));
    svg.setResolution(96);
    svg.setTitle(title);
    {
        QPainter painter;
        if (!painter.begin(&svg))
            throw AppError(QCoreApplication::translate("Diagram", "The picture of the diagram could not be made."));
        TWorkflowRenderer::RenderTo(painter, core, workflow, area, 1.0, pictureOptions());
        painter.end();
    }
    writeAtomically(fileName, bytes);
}

void PaintFitted(QPainter &painter, const QRect &target, TWorkflowEngineCore &core, TWorkflow &workflow)
{
    const Workflow::Rect area = areaOf(workflow);
    if (area.isEmpty() || target.isEmpty())
        return;
    const double scale = qMin(1.0, qMin(double(target.width()) / area.width(), double(target.height()) / area.height()));
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(scale, scale);
    TWorkflowRenderer::RenderTo(painter, core, workflow, area, 1.0, pictureOptions());
    painter.restore();
}

} // namespace DiagramExport
