#pragma once

#include "WorkflowTypes.h"

class TWorkflowLayer;

// What the diagram model tells the control that shows it. The control implements
// this; tests record the calls. Every call arrives on the thread that edits the model.
class TWorkflowEngineHost
{
public:
    virtual ~TWorkflowEngineHost() = default;
    // A layer of the shown workflow changed (the core drops changes of other workflows).
    virtual void LayerChanged(TLayerChange kind, TWorkflowLayer *layer) = 0;
    // The selection or its primary changed in a way the drawing explorer follows.
    virtual void FollowSelection() = 0;
    // An edit step ended: the explorer rebuilds its tree.
    virtual void StepFinished() = 0;
    // Another workflow is shown now (the layer list refills, OnSwitchFlow fires).
    virtual void WorkflowSwitched() = 0;
    // Styles, textures or the whole diagram changed: paint everything again.
    virtual void RepaintAll() = 0;
    // Scroll the view by model units.
    virtual void ScrollBy(int dx, int dy) = 0;
    // The visible part of the view in screen coordinates.
    virtual Workflow::Rect VisibleArea() const = 0;
    // Marks a screen rectangle for repainting; Repaint paints what was marked.
    virtual void Invalidate(const Workflow::Rect &) {}
    virtual void Repaint() {}
};
