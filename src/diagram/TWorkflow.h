#pragma once

#include "TPageInfo.h"

#include <QByteArray>
#include <QStringList>
#include <QUuid>
#include <memory>

class TWorkflowEngineCore;
class TWorkflowLayer;
class TWorkflowLayerCollection;
class TWorkflowShape;
class TWorkflowObject;
class WmlWriter;
class WmlElement;
struct WmlReadContext;

// A diagram page: page settings and layers. The root workflow belongs to the
// engine; a shape owns its nested workflow.
class TWorkflow
{
public:
    TWorkflow(TWorkflowEngineCore *engine, TWorkflow *parent, TWorkflowShape *ownerShape = nullptr);
    ~TWorkflow();
    TWorkflow(const TWorkflow &) = delete;
    TWorkflow &operator=(const TWorkflow &) = delete;

    TWorkflow *Parent() const { return m_parent; }
    TWorkflowEngineCore *Engine() const { return m_engine; }
    // The shape holding this workflow; none for the root.
    TWorkflowShape *OwnerShape() const { return m_ownerShape; }
    TPageInfo &PageInfo() { return m_pageInfo; }
    const TPageInfo &PageInfo() const { return m_pageInfo; }
    TWorkflowLayerCollection *Layers() const { return m_layers.get(); }
    TWorkflowLayer *ActiveLayer() const { return m_activeLayer; }
    void SetActiveLayer(TWorkflowLayer *layer);

    // An object of this workflow's layers (members of groups too, not nested
    // workflows) by its Id.
    TWorkflowObject *FindObjectById(const QUuid &id) const;

    // The "workflow" element.
    void SaveToXml(WmlWriter &w) const;
    // Reads the "workflow" child of parent; nothing happens when it is missing.
    void LoadFromXml(const WmlElement &parent, WmlReadContext &context);

private:
    friend class TWorkflowLayerCollection;
    TWorkflowEngineCore *m_engine;
    TWorkflow *m_parent;
    TWorkflowShape *m_ownerShape;
    TPageInfo m_pageInfo;
    std::unique_ptr<TWorkflowLayerCollection> m_layers;
    TWorkflowLayer *m_activeLayer = nullptr;
};
