/*
 * Records each host callback instead of acting on it, so a test can check which notifications the
 * diagram model sent. Counters tally the calls without arguments, and two lists keep layer changes
 * and scroll deltas in call order. VisibleArea returns whatever a test stores, 300 by 300 at the
 * origin until changed.
 */
#pragma once

#include "TWorkflowEngineHost.h"

#include <QList>
#include <QPair>
#include <QString>

// Records what the diagram model tells the control.
class RecordingEngineHost : public TWorkflowEngineHost
{
public:
    QList<QPair<TLayerChange, TWorkflowLayer *>> layerChanges;
    int follows = 0;
    int stepsFinished = 0;
    int switches = 0;
    int repaints = 0;
    QList<QPair<int, int>> scrolls;
    Workflow::Rect visibleArea{0, 0, 300, 300};

    void LayerChanged(TLayerChange kind, TWorkflowLayer *layer) override { layerChanges.append({kind, layer}); }
    void FollowSelection() override { ++follows; }
    void StepFinished() override { ++stepsFinished; }
    void WorkflowSwitched() override { ++switches; }
    void RepaintAll() override { ++repaints; }
    void ScrollBy(int dx, int dy) override { scrolls.append({dx, dy}); }
    Workflow::Rect VisibleArea() const override { return visibleArea; }

    // Drops the layer pointers so a test can compare just the sequence of change kinds.
    QList<TLayerChange> kinds() const
    {
        QList<TLayerChange> result;
        for (const auto &change : layerChanges)
            result.append(change.first);
        return result;
    }
};
