/*
 * Outlines a rectangle shape as one closed four-corner subpath of its bounds, and always reports
 * an outline.
 */
#include "TWorkflowRectangle.h"

bool TWorkflowRectangle::BuildPath(QPainterPath &path) const
{
    const Workflow::Rect r = GetBounds(true);
    path.moveTo(r.left, r.top);
    path.lineTo(r.right, r.top);
    path.lineTo(r.right, r.bottom);
    path.lineTo(r.left, r.bottom);
    path.closeSubpath();
    return true;
}
