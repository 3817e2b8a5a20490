#pragma once

#include "WorkflowTypes.h"

#include <QString>
#include <QUuid>
#include <memory>
#include <vector>

class TWorkflowLayerCollection;
class TWorkflowObject;
class TWorkflow;
class WmlWriter;
class WmlElement;
struct WmlReadContext;

// A layer: top-level objects in z-order (index 0 lowest), owned by the layer.
class TWorkflowLayer
{
public:
    explicit TWorkflowLayer(TWorkflowLayerCollection *collection);
    ~TWorkflowLayer();
    TWorkflowLayer(const TWorkflowLayer &) = delete;
    TWorkflowLayer &operator=(const TWorkflowLayer &) = delete;

    TWorkflowLayerCollection *Collection() const { return m_collection; }
    TWorkflow *Workflow() const;
    int Index() const;

    const QUuid &Id() const { return m_id; }
    void SetId(const QUuid &id) { m_id = id; }
    const QString &Name() const { return m_name; }
    void SetName(const QString &name) { m_name = name; }
    bool Visible() const { return m_visible; }
    void SetVisible(bool value);
    bool Print() const { return m_print; }
    void SetPrint(bool value) { m_print = value; }
    bool Locked() const { return m_locked; }
    void SetLocked(bool value);
    bool Removing() const { return m_removing; }
    void SetRemoving(bool value) { m_removing = value; }

    const std::vector<std::unique_ptr<TWorkflowObject>> &Objects() const { return m_objects; }
    int IndexOf(const TWorkflowObject *object) const;
    // Appends (or inserts at index) an object created on this layer.
    TWorkflowObject *AddObject(std::unique_ptr<TWorkflowObject> object);
    TWorkflowObject *InsertObject(int index, std::unique_ptr<TWorkflowObject> object);
    std::unique_ptr<TWorkflowObject> TakeObject(TWorkflowObject *object);
    void DeleteObject(TWorkflowObject *object);
    void MoveObject(int from, int to);
    // Creates an object of a registered class on this layer and appends it.
    TWorkflowObject *CreateObject(const QString &className);

    // The top-most object hit at a screen point and the hit kind; nothing on a
    // hidden or removing layer.
    TWorkflowObject *HitTest(int x, int y, THitKind *kind = nullptr) const;
    // Union of the objects' screen bounds.
    Workflow::Rect GetBounds() const;

    void SaveToXml(WmlWriter &w) const;
    void LoadFromXml(const WmlElement &e, WmlReadContext &context);

private:
    TWorkflowLayerCollection *m_collection;
    QUuid m_id;
    QString m_name;
    bool m_visible = true;
    bool m_print = true;
    bool m_locked = false;
    bool m_removing = false;
    std::vector<std::unique_ptr<TWorkflowObject>> m_objects;
};
