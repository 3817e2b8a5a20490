#pragma once

#include "WorkflowFillProperties.h"

#include <QBrush>
#include <QGradient>
#include <QImage>
#include <QPen>
#include <QRectF>

// Turning style values into Qt paint: hatch patterns, gradients, line attributes.
namespace WorkflowBrushes {

QColor ArgbToColor(TArgb argb);
QColor TColorToColor(TColor color);
// An 8 x 8 pattern of one of the platform's hatch styles in two colours.
QImage HatchImage(int hatchStyle, TArgb fore, TArgb back);
QBrush HatchBrush(const TWHatchProperty &hatch);
QBrush GradientBrush(const TWGradientProperty &gradient, const QRectF &rect);
// Wrap modes 0 tile, 1-3 flipped tiles, 4 clamp.
QGradient::Spread SpreadOf(int wrapMode);
Qt::PenCapStyle CapOf(int lineCap);
Qt::PenJoinStyle JoinOf(int lineJoin);
Qt::PenStyle DashOf(int dashStyle);

} // namespace WorkflowBrushes
