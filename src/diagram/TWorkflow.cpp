/*
 * Holds one diagram page: its page settings, a layer collection that starts with one "Background"
 * layer, and which layer is active. It finds objects by Id through layers and groups, and saves
 * and loads itself with the active layer stored by its Id.
 */
#include "TWorkflow.h"

#include "TWorkflowEngineCore.h"
#include "TWorkflowGroup.h"
#include "TWorkflowLayer.h"
#include "TWorkflowLayerCollection.h"
#include "WmlDom.h"
#include "WmlValues.h"
#include "WmlWriter.h"

#include <functional>

TWorkflow::TWorkflow(TWorkflowEngineCore *engine, TWorkflow *parent, TWorkflowShape *ownerShape)
    : m_engine(engine), m_parent(parent), m_ownerShape(ownerShape),
      m_layers(std::make_unique<TWorkflowLayerCollection>(this))
{
    // Every new workflow starts with this layer, which the delete-layer command refuses to remove
    // because it sits at index 0.
    m_layers->AddLayer()->SetName(QStringLiteral("Background"));
}

TWorkflow::~TWorkflow()
{
    // A nested workflow that is freed while shown hands the view back to the root.
    if (m_engine && m_engine->CurrentWorkflow() == this && m_engine->RootWorkflow() != this)
        m_engine->SetCurrentWorkflow(m_engine->RootWorkflow());
    // Layers are freed in the body, after the view has left this workflow.
    m_layers.reset();
}

void TWorkflow::SetActiveLayer(TWorkflowLayer *layer)
{
    if (layer == m_activeLayer)
        return;
    m_activeLayer = layer;
    // Clearing to null sends no LayerChanged.
    if (m_engine && layer)
        m_engine->LayerChanged(lcActiveLayer, layer);
}

TWorkflowObject *TWorkflow::FindObjectById(const QUuid &id) const
{
    // Depth-first through group members, layers in collection order; the first object with the Id
    // wins.
    std::function<TWorkflowObject *(TWorkflowObject *)> find = [&](TWorkflowObject *object) -> TWorkflowObject * {
        if (object->Id() == id)
            return object;
        if (auto *group = dynamic_cast<TWorkflowGroup *>(object))
            for (const auto &child : group->Children())
                if (TWorkflowObject *found = find(child.get()))
                    return found;
        return nullptr;
    };
    for (int i = 0; i < m_layers->Count(); ++i)
        for (const auto &object : m_layers->Item(i)->Objects())
            if (TWorkflowObject *found = find(object.get()))
                return found;
    return nullptr;
}

void TWorkflow::SaveToXml(WmlWriter &w) const
{
    w.StartElement("workflow");
    // Without an active layer the first layer stands in.
    const TWorkflowLayer *active = m_activeLayer ? m_activeLayer : (m_layers->Count() ? m_layers->Item(0) : nullptr);
    if (active)
        w.TextAscii("activelayer", Wml::GuidText(active->Id()).view());
    m_pageInfo.SaveToXml(w);
    m_layers->SaveToXml(w);
    w.EndElement();
}

void TWorkflow::LoadFromXml(const WmlElement &parent, WmlReadContext &context)
{
    const WmlElement e = parent.firstChild("workflow");
    if (!e)
        return;
    m_pageInfo.LoadFromXml(e);
    m_layers->LoadFromXml(e, context);
    if (const auto active = e.childText("activelayer"))
        if (TWorkflowLayer *layer = m_layers->FindById(Wml::ParseGuid(*active, QUuid())))
            SetActiveLayer(layer);
}
