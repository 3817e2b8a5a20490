#include "TUndoRedoClass.h"

#include "TSelection.h"
#include "TWorkflow.h"
#include "TWorkflowEngineCore.h"
#include "TWorkflowObject.h"
#include "TWorkflowOptions.h"
#include "WmlDocument.h"

const QStringList &TUndoRedoClass::StepNames()
{
    static const QStringList names{
        QStringLiteral("Unknown"),
        QStringLiteral("Moving"),
        QStringLiteral("Scaling"),
        QStringLiteral("Add Shape"),
        QStringLiteral("Deleting"),
        QStringLiteral("Duplicating"),
        QStringLiteral("Pasting"),
        QStringLiteral("Text Pasting"),
        QStringLiteral("Key Movement"),
        QStringLiteral("Edit Text"),
        QStringLiteral("Replace Text"),
        QStringLiteral("Aligning to Grid"),
        QStringLiteral("Spacing Objects"),
        QStringLiteral("Aligning Objects"),
        QStringLiteral("Bring Object(s) Forward"),
        QStringLiteral("Bring Object(s) to Front"),
        QStringLiteral("Send Object(s) Backward"),
        QStringLiteral("Send Object(s) to Back"),
        QStringLiteral("Make same Width"),
        QStringLiteral("Make same Height"),
        QStringLiteral("Grouping"),
        QStringLiteral("Ungrouping"),
        QStringLiteral("Bring Layer Forward"),
        QStringLiteral("Send Layer Backward"),
        QStringLiteral("Bring Layer to Front"),
        QStringLiteral("Send Layer to Back"),
        QStringLiteral("Adding Layer"),
        QStringLiteral("Deleting Layer"),
        QStringLiteral("Set Protection"),
        QStringLiteral("Set Position"),
        QStringLiteral("Set Metadata"),
        QStringLiteral("Set Shape Information"),
        QStringLiteral("Offset Shape(s)"),
        QStringLiteral("Scale Shape(s)"),
        QStringLiteral("Define Custom Properties"),
        QStringLiteral("Set Hyperlink"),
        QStringLiteral("Page Properties"),
    };
    return names;
}

QString TUndoRedoClass::StepName(int kind)
{
    return kind >= 0 && kind < StepNames().size() ? StepNames().at(kind) : StepNames().first();
}

TUndoRedoItem TUndoRedoClass::capture(int kind) const
{
    TUndoRedoItem item;
    item.Kind = kind >= 0 && kind < StepNames().size() ? kind : 0;
    if (!m_engine || !m_engine->CurrentWorkflow())
        return item;
    item.Snapshot = WmlDocument::SaveDocument(*m_engine->CurrentWorkflow());
    const TSelection *selection = m_engine->Selection();
    for (const TWorkflowObject *object : selection->Items())
        item.SelectionIds.append(object->Id());
    if (selection->Primary())
        item.PrimaryId = selection->Primary()->Id();
    return item;
}

// The list keeps at most UndoSteps + 1 steps (a negative setting counts as 0); the
// oldest goes first, so the latest edits can always be taken back.
void TUndoRedoClass::limit(TUndoRedoList &list) const
{
    const int steps = m_engine && m_engine->Options() ? qMax(0, m_engine->Options()->UndoSteps) : 10;
    while (list.size() > steps + 1)
        list.removeFirst();
}

void TUndoRedoClass::RecordStep(int kind)
{
    const int steps = m_engine && m_engine->Options() ? qMax(0, m_engine->Options()->UndoSteps) : 10;
    while (m_undo.size() > steps)
        m_undo.removeFirst();
    m_undo.append(capture(kind));
    m_redo.clear();
}

void TUndoRedoClass::FinishStep()
{
    if (m_engine)
        m_engine->StepFinished();
}

void TUndoRedoClass::ClearHistory()
{
    m_undo.clear();
    m_redo.clear();
}

QString TUndoRedoClass::UndoName() const
{
    return m_undo.isEmpty() ? QString() : StepName(m_undo.last().Kind);
}

QString TUndoRedoClass::RedoName() const
{
    return m_redo.isEmpty() ? QString() : StepName(m_redo.last().Kind);
}

void TUndoRedoClass::restore(const TUndoRedoItem &item)
{
    TWorkflow *workflow = m_engine->CurrentWorkflow();
    TSelection *selection = m_engine->Selection();
    selection->Clear();
    WmlDocument::LoadDocument(*workflow, item.Snapshot, StepName(item.Kind));
    for (const QUuid &id : item.SelectionIds)
        if (TWorkflowObject *object = workflow->FindObjectById(id))
            selection->Add(object);
    if (!item.PrimaryId.isNull())
        if (TWorkflowObject *primary = workflow->FindObjectById(item.PrimaryId))
            selection->SetPrimary(primary);
    m_engine->StepFinished();
    m_engine->RepaintAll();
}

bool TUndoRedoClass::Undo()
{
    if (m_undo.isEmpty() || !m_engine || !m_engine->CurrentWorkflow())
        return false;
    const TUndoRedoItem step = m_undo.last();
    TUndoRedoItem current = capture(step.Kind);
    restore(step);
    m_undo.removeLast();
    m_redo.append(std::move(current));
    limit(m_redo);
    return true;
}

bool TUndoRedoClass::Redo()
{
    if (m_redo.isEmpty() || !m_engine || !m_engine->CurrentWorkflow())
        return false;
    const TUndoRedoItem step = m_redo.last();
    TUndoRedoItem current = capture(step.Kind);
    restore(step);
    m_redo.removeLast();
    m_undo.append(std::move(current));
    limit(m_undo);
    return true;
}
