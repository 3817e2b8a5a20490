#pragma once

#include <QImage>
#include <QString>

class QPainter;
class TWorkflow;
class TWorkflowEngineCore;

// Pictures of a diagram without any widget: PNG, SVG, PDF, and drawing onto a
// painter (a printer page), all through the diagram renderer.
//
// Two kinds of picture: the content (every object with a margin; the page's
// PNG/SVG export and printing) and the page (PageArea ... SavePage: what the
// diagram page shows at 100 %, the drawing "tarnwell --export-diagram" writes and
// the published site shows).
namespace DiagramExport {

// The model area a picture shows: every object with a margin, or the page when
// the workflow holds nothing.
QRect PictureArea(const TWorkflow &workflow);
QImage RenderImage(TWorkflowEngineCore &core, TWorkflow &workflow, double zoom = 1.0);
// Written atomically; raise AppError when the file cannot be written.
void SavePng(TWorkflowEngineCore &core, TWorkflow &workflow, const QString &fileName);
void SaveSvg(TWorkflowEngineCore &core, TWorkflow &workflow, const QString &fileName, const QString &title);
// The picture area scaled to fit the painter's target rectangle (never enlarged).
void PaintFitted(QPainter &painter, const QRect &target, TWorkflowEngineCore &core, TWorkflow &workflow);

// How the page is drawn: at 100 %, the page colour, visible layers only, no grid,
// selection or handles; the page frame when the page shows it (the package page
// does, the procedure page does not). Pictures are always drawn smoothly.
struct PageLook
{
    bool PageFrame = false;
};
// The model area of the page picture: the whole page, widened to every object of
// a visible layer that lies outside it.
QRect PageArea(const TWorkflow &workflow);
// The page at 100 % (made smaller when a side would pass 16,000 pixels).
QImage RenderPage(TWorkflowEngineCore &core, TWorkflow &workflow, const PageLook &look = {});
// The page onto a painter whose origin is the page area's top-left corner, one
// unit per model pixel (an SVG or PDF page, a page of a published document).
void PaintPage(QPainter &painter, TWorkflowEngineCore &core, TWorkflow &workflow, const PageLook &look = {});

enum class Format { Unknown, Png, Svg, Pdf };
// By the file name's extension, in any letter case.
Format FormatOf(const QString &fileName);
// The page as PNG, SVG or PDF by the extension, written atomically. Raises AppError
// for another extension or when the file cannot be written (an existing file
// then stays as it was).
void SavePage(TWorkflowEngineCore &core, TWorkflow &workflow, const QString &fileName, const QString &title,
              const PageLook &look = {});
QByteArray PageBytes(TWorkflowEngineCore &core, TWorkflow &workflow, Format format, const QString &title,
                     const PageLook &look = {});

} // namespace DiagramExport
