/*
 * A shape that reuses the base constructors and overrides only its class name and outline.
 */
#pragma once

#include "TWorkflowShape.h"

class TWorkflowRectangle : public TWorkflowShape
{
public:
    using TWorkflowShape::TWorkflowShape;
    QString ClassName() const override { return QStringLiteral("TWorkflowRectangle"); }
    bool BuildPath(QPainterPath &path) const override;
};
