/*
 * Owns a workflow's layers in painting order and keeps the workflow's active layer pointing at a
 * live layer as layers are added, deleted and reloaded. Each change is reported to the workflow's
 * engine through LayerChanged. A deletion is reported before the removal, so the listener still
 * sees the layer.
 */
#include "TWorkflowLayerCollection.h"

#include "AppError.h"
#include "TWorkflow.h"
#include "TWorkflowEngineCore.h"
#include "TWorkflowLayer.h"
#include "WmlDom.h"
#include "WmlWriter.h"

#include <QCoreApplication>

namespace {
void notify(TWorkflow *workflow, TLayerChange kind, TWorkflowLayer *layer)
{
    if (workflow && workflow->Engine())
        workflow->Engine()->LayerChanged(kind, layer);
}
} // namespace

TWorkflowLayerCollection::~TWorkflowLayerCollection()
{
    // The lcCleared notice carries the first layer, or null when there are no layers. The active
    // layer is cleared before any layer is destroyed.
    notify(m_workflow, lcCleared, m_layers.empty() ? nullptr : m_layers.front().get());
    m_workflow->m_activeLayer = nullptr;
    while (!m_layers.empty())
        m_layers.pop_back();
}

int TWorkflowLayerCollection::IndexOf(const TWorkflowLayer *layer) const
{
    for (size_t i = 0; i < m_layers.size(); ++i)
        if (m_layers[i].get() == layer)
            return int(i);
    return -1;
}

TWorkflowLayer *TWorkflowLayerCollection::AddLayer()
{
    m_layers.push_back(std::make_unique<TWorkflowLayer>(this));
    TWorkflowLayer *layer = m_layers.back().get();
    notify(m_workflow, lcAdded, layer);
    if (!m_workflow->ActiveLayer())
        m_workflow->SetActiveLayer(layer);
    return layer;
}

void TWorkflowLayerCollection::DeleteLayer(int index, bool force)
{
    if (index < 0 || index >= Count())
        return;
    if (index == 0 && !force)
        throw AppError(QCoreApplication::translate("Workflow", "The Background Layer may not be deleted!"));
    // Example: deleting index 2 first makes index 1 active, so the active layer never refers to
    // the layer being freed. Index 0 has no layer below it.
    if (index > 0)
        m_workflow->SetActiveLayer(Item(index - 1));
    TWorkflowLayer *layer = Item(index);
    // Sent while the layer is still in the list and alive.
    notify(m_workflow, lcDeleting, layer);
    // A forced delete of the first layer must not leave the workflow pointing at it.
    if (m_workflow->m_activeLayer == layer)
        m_workflow->m_activeLayer = nullptr;
    std::unique_ptr<TWorkflowLayer> removed = std::move(m_layers[size_t(index)]);
    m_layers.erase(m_layers.begin() + index);
    removed.reset();
}

TWorkflowLayer *TWorkflowLayerCollection::FindById(const QUuid &id) const
{
    for (const auto &layer : m_layers)
        if (layer->Id() == id)
            return layer.get();
    return nullptr;
}

void TWorkflowLayerCollection::MoveLayer(int from, int to)
{
    const int n = Count();
    if (from < 0 || from >= n || to < 0 || to >= n || from == to)
        return;
    std::unique_ptr<TWorkflowLayer> moved = std::move(m_layers[size_t(from)]);
    m_layers.erase(m_layers.begin() + from);
    m_layers.insert(m_layers.begin() + to, std::move(moved));
    // After the reinsert, Item(to) is the moved layer itself.
    notify(m_workflow, lcMoved, Item(to));
}

void TWorkflowLayerCollection::SaveToXml(WmlWriter &w) const
{
    w.StartElement("layers");
    for (const auto &layer : m_layers)
        layer->SaveToXml(w);
    w.EndElement();
}

void TWorkflowLayerCollection::LoadFromXml(const WmlElement &workflowElement, WmlReadContext &context)
{
    const WmlElement layers = workflowElement.firstChild("layers");
    // Without a layers element, the existing layers stay untouched.
    if (!layers)
        return;
    // Deleting from the last index down keeps the remaining indices valid, and force lets index 0
    // go. Afterwards the workflow has no active layer, so the first AddLayer below makes its layer
    // active.
    for (int i = Count() - 1; i >= 0; --i)
        DeleteLayer(i, true);
    for (const WmlElement &layerElement : layers.children("layer")) {
        TWorkflowLayer *layer = AddLayer();
        layer->LoadFromXml(layerElement, context);
    }
    if (Count() == 0) {
        // A workflow always needs a layer for new objects and hit testing.
        AddLayer()->SetName(QStringLiteral("Background"));
    }
    // After every load that found a layers element, the bottom layer is the active one.
    m_workflow->SetActiveLayer(Item(0));
}
