#pragma once

#include <QUuid>
#include <memory>
#include <vector>

class TWorkflow;
class TWorkflowLayer;
class WmlWriter;
class WmlElement;
struct WmlReadContext;

// The layers of a workflow in painting order (index 0 painted first).
class TWorkflowLayerCollection
{
public:
    explicit TWorkflowLayerCollection(TWorkflow *workflow) : m_workflow(workflow) {}
    ~TWorkflowLayerCollection();
    TWorkflowLayerCollection(const TWorkflowLayerCollection &) = delete;
    TWorkflowLayerCollection &operator=(const TWorkflowLayerCollection &) = delete;

    TWorkflow *Workflow() const { return m_workflow; }
    int Count() const { return int(m_layers.size()); }
    TWorkflowLayer *Item(int index) const { return m_layers.at(size_t(index)).get(); }
    int IndexOf(const TWorkflowLayer *layer) const;
    // Appends a layer; it becomes active when the workflow has none.
    TWorkflowLayer *AddLayer();
    // Index 0 without force raises "The Background Layer may not be deleted!".
    void DeleteLayer(int index, bool force = false);
    TWorkflowLayer *FindById(const QUuid &id) const;
    // Moves a layer to another index (sends lcMoved).
    void MoveLayer(int from, int to);

    void SaveToXml(WmlWriter &w) const;
    void LoadFromXml(const WmlElement &workflowElement, WmlReadContext &context);

private:
    TWorkflow *m_workflow;
    std::vector<std::unique_ptr<TWorkflowLayer>> m_layers;
};
