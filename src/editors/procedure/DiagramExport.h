#pragma once

#include <QImage>
#include <QString>

class QPainter;
class TWorkflow;
class TWorkflowEngineCore;

// Pictures of a diagram without any widget: PNG, SVG, and drawing onto a painter
// (a printer page), all through the diagram renderer.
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

} // namespace DiagramExport
