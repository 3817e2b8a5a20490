/*
 * Builds test diagrams in a few calls: rectangles go onto a layer or into a group, groups go onto
 * a layer, and firstLayer reaches item 0 of the root workflow's layers. Each builder moves a new
 * object into its container and returns the pointer that the container gives back.
 */
#pragma once

#include "TWorkflow.h"
#include "TWorkflowEngineCore.h"
#include "TWorkflowGroup.h"
#include "TWorkflowLayer.h"
#include "TWorkflowLayerCollection.h"
#include "TWorkflowRectangle.h"
#include "TWorkflowStyle.h"

// Small builders for diagram tests.
namespace DiagramFixtures {

inline TWorkflowRectangle *addRect(TWorkflowLayer *layer, int x, int y, int w, int h, const QString &text = {})
{
    // The static_cast relies on AddObject returning the rectangle just passed in. The layer keeps
    // ownership, so the pointer lives only as long as the layer holds the object.
    auto *shape = static_cast<TWorkflowRectangle *>(layer->AddObject(std::make_unique<TWorkflowRectangle>(layer)));
    shape->SetBounds(x, y, w, h);
    shape->SetText(text);
    return shape;
}

inline TWorkflowRectangle *addRect(TWorkflowGroup *group, int x, int y, int w, int h)
{
    // Unlike the layer overload, this one sets no text, so a group member keeps its default text.
    auto *shape = static_cast<TWorkflowRectangle *>(group->AddMember(std::make_unique<TWorkflowRectangle>(group)));
    shape->SetBounds(x, y, w, h);
    return shape;
}

inline TWorkflowGroup *addGroup(TWorkflowLayer *layer)
{
    return static_cast<TWorkflowGroup *>(layer->AddObject(std::make_unique<TWorkflowGroup>(layer)));
}

inline TWorkflowLayer *firstLayer(TWorkflowEngineCore &engine)
{
    return engine.RootWorkflow()->Layers()->Item(0);
}

} // namespace DiagramFixtures
