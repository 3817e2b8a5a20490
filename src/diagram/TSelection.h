#pragma once

#include "WorkflowTypes.h"

#include <QList>

class TWorkflowEngineCore;
class TWorkflowObject;

// The selected objects in selection order. It keeps every object's SelectState:
// 2 for the primary, 1 for the others, 0 once it leaves the selection.
class TSelection
{
public:
    explicit TSelection(TWorkflowEngineCore *engine) : m_engine(engine) {}
    ~TSelection();
    TSelection(const TSelection &) = delete;
    TSelection &operator=(const TSelection &) = delete;

    const QList<TWorkflowObject *> &Items() const { return m_items; }
    int Count() const { return int(m_items.size()); }
    bool Contains(const TWorkflowObject *object) const { return m_items.contains(object); }
    TWorkflowObject *Primary() const { return m_primary; }

    // The first object added to an empty selection becomes primary.
    void Add(TWorkflowObject *object);
    // A removed primary hands over to the last remaining object.
    void Remove(TWorkflowObject *object);
    void Clear();
    // Adds the object when absent and makes it primary; the explorer follows.
    void SetPrimary(TWorkflowObject *object);

    Workflow::Rect GetSelectionBounds(bool toScreen) const;
    void MoveSelection(int dx, int dy);
    // Scrolls the view when the primary is not wholly visible.
    void EnsurePrimaryVisible();

private:
    static void setState(TWorkflowObject *object, int state);
    TWorkflowEngineCore *m_engine;
    QList<TWorkflowObject *> m_items;
    TWorkflowObject *m_primary = nullptr;
};
