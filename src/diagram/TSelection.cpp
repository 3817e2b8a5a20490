/*
 * Keeps the selected workflow objects in order plus one primary object, and mirrors membership on
 * each object's select state: 0 outside, 1 selected, 2 primary. Add, Remove, Clear and SetPrimary
 * change list and state together, so Add can test membership by state alone. The destructor
 * clears, so no object stays marked.
 */
#include "TSelection.h"

#include "TWorkflowEngineCore.h"
#include "TWorkflowEngineHost.h"
#include "TWorkflowObject.h"

TSelection::~TSelection()
{
    Clear();
}

void TSelection::setState(TWorkflowObject *object, int state)
{
    object->m_selectState = state;
}

void TSelection::Add(TWorkflowObject *object)
{
    // SelectState is 0 exactly for objects outside the selection, which saves a
    // search of the list when thousands are added.
    if (!object || object->SelectState() != 0)
        return;
    m_items.append(object);
    if (!m_primary) {
        m_primary = object;
        setState(object, 2);
    } else {
        setState(object, 1);
    }
}

void TSelection::Remove(TWorkflowObject *object)
{
    const qsizetype index = m_items.lastIndexOf(object);
    if (index < 0)
        return;
    m_items.removeAt(index);
    setState(object, 0);
    if (object == m_primary) {
        // When the primary leaves, the last object still in the list becomes primary.
        m_primary = m_items.isEmpty() ? nullptr : m_items.last();
        if (m_primary)
            setState(m_primary, 2);
    }
}

void TSelection::Clear()
{
    for (TWorkflowObject *object : std::as_const(m_items))
        setState(object, 0);
    m_items.clear();
    m_primary = nullptr;
}

void TSelection::SetPrimary(TWorkflowObject *object)
{
    if (!object || object == m_primary)
        return;
    // The old primary drops to 1 while it is still listed, else to 0; a new primary that was not
    // yet selected is appended.
    if (m_primary)
        setState(m_primary, m_items.contains(m_primary) ? 1 : 0);
    if (object->SelectState() == 0)
        m_items.append(object);
    m_primary = object;
    setState(object, 2);
    if (m_engine)
        m_engine->FollowSelection();
}

Workflow::Rect TSelection::GetSelectionBounds(bool toScreen) const
{
    Workflow::Rect r;
    // An empty selection gives a default-constructed Rect.
    for (const TWorkflowObject *object : m_items)
        r = r.united(object->GetBounds(toScreen));
    return r;
}

void TSelection::MoveSelection(int dx, int dy)
{
    for (TWorkflowObject *object : std::as_const(m_items))
        object->OffsetBy(dx, dy);
}

void TSelection::EnsurePrimaryVisible()
{
    // This needs a primary, an engine and a host, and it scrolls only when the primary's screen
    // bounds leave the visible area.
    if (!m_primary || !m_engine || !m_engine->Host())
        return;
    const Workflow::Rect r = m_primary->GetBounds(true);
    // The view scrolls in model units; the screen offset shrinks or grows with the zoom.
    if (!r.inside(m_engine->Host()->VisibleArea()))
        m_engine->Host()->ScrollBy(Workflow::RoundEven(r.left / m_engine->Zoom()),
                                   Workflow::RoundEven(r.top / m_engine->Zoom()));
}
