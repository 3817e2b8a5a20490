/*
 * Records the edit history as whole-document snapshots of the shown workflow plus the selection.
 * RecordStep captures the state before a change and empties the redo list; Undo and Redo capture
 * the current state, restore the newest step of one list and push the capture onto the other. Each
 * list stores only its newest snapshot whole: push turns the step below into a byte difference
 * against it, and pop rebuilds that step before it becomes newest, so steps are only ever added
 * and taken at the end.
 */
#include "TUndoRedoClass.h"

#include "TSelection.h"
#include "TWorkflowGroup.h"
#include "TWorkflowLayer.h"
#include "TWorkflowLayerCollection.h"
#include "TWorkflow.h"
#include "TWorkflowEngineCore.h"
#include "TWorkflowObject.h"
#include "TWorkflowOptions.h"
#include "WmlDocument.h"

#include <QHash>
#include <QSet>
#include <functional>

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

const QStringList &TUndoRedoClass::StyleStepNames()
{
    static const QStringList names{
        QStringLiteral("Set Fill"),
        QStringLiteral("Set Line"),
        QStringLiteral("Set Shadow"),
        QStringLiteral("Set Font"),
        QStringLiteral("Set Paragraph"),
        QStringLiteral("Apply Style"),
        QStringLiteral("Add Style"),
        QStringLiteral("Delete Style"),
        QStringLiteral("Edit Style"),
        QStringLiteral("Add Texture"),
        QStringLiteral("Delete Texture"),
        QStringLiteral("Change Texture"),
    };
    return names;
}

// Kinds 0 to 36 index StepNames and kinds from ukSetFill index StyleStepNames, so kind 40 gives
// "Set Font" (40 - 37 = 3); anything else is "Unknown".
QString TUndoRedoClass::StepName(int kind)
{
    if (kind >= 0 && kind < StepNames().size())
        return StepNames().at(kind);
    if (kind >= ukSetFill && kind - ukSetFill < StyleStepNames().size())
        return StyleStepNames().at(kind - ukSetFill);
    return StepNames().first();
}

TUndoRedoItem TUndoRedoClass::capture(int kind) const
{
    TUndoRedoItem item;
    // An out-of-range kind is stored as 0. Without an engine or workflow the item keeps an empty
    // snapshot and no selection.
    item.Kind = kind >= 0 && kind < ukStepKindCount ? kind : 0;
    if (!m_engine || !m_engine->CurrentWorkflow())
        return item;
    item.Snapshot = WmlDocument::SaveDocument(*m_engine->CurrentWorkflow());
    const TSelection *selection = m_engine->Selection();
    // Ids are stored in selection order, which restore replays.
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
    // With no engine or options, 10 steps are kept.
    const int steps = m_engine && m_engine->Options() ? qMax(0, m_engine->Options()->UndoSteps) : 10;
    while (list.size() > steps + 1)
        list.removeFirst();
}

namespace {

void makeDifference(TUndoRedoItem &older, const QByteArray &newer)
{
    const QByteArray &old = older.Snapshot;
    // The prefix and suffix are measured against the shorter document and never overlap there. For
    // example "abcXdef" against a newer "abcYYdef" shares 3 leading and 3 trailing bytes, so only
    // "X" is stored.
    const qsizetype limit = qMin(old.size(), newer.size());
    const char *a = old.constData();
    const char *b = newer.constData();
    qsizetype prefix = 0;
    while (prefix < limit && a[prefix] == b[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < limit - prefix && a[old.size() - 1 - suffix] == b[newer.size() - 1 - suffix])
        ++suffix;
    older.Snapshot = old.mid(prefix, old.size() - prefix - suffix);
    older.SharedPrefix = prefix;
    older.SharedSuffix = suffix;
}

void makeWhole(TUndoRedoItem &older, const QByteArray &newer)
{
    // A step that is already whole (-1) is left alone.
    if (older.SharedPrefix < 0)
        return;
    QByteArray whole;
    whole.reserve(older.SharedPrefix + older.Snapshot.size() + older.SharedSuffix);
    // The shared bytes come from the newer whole document: with the example above, "abc" + "X" +
    // "def" gives back "abcXdef".
    whole.append(newer.constData(), older.SharedPrefix);
    whole.append(older.Snapshot);
    whole.append(newer.constData() + newer.size() - older.SharedSuffix, older.SharedSuffix);
    older.Snapshot = std::move(whole);
    older.SharedPrefix = -1;
    older.SharedSuffix = 0;
}

} // namespace

void TUndoRedoClass::push(TUndoRedoList &list, TUndoRedoItem item)
{
    // Only the step just below the new one changes, and it depends only on its newer neighbour, so
    // dropping the oldest step from the front never needs any rebuilding.
    if (!list.isEmpty())
        makeDifference(list.last(), item.Snapshot);
    list.append(std::move(item));
}

TUndoRedoItem TUndoRedoClass::pop(TUndoRedoList &list)
{
    TUndoRedoItem item = list.takeLast();
    // The taken step was the newest, so its snapshot is whole and the step below can be rebuilt
    // from it.
    if (!list.isEmpty())
        makeWhole(list.last(), item.Snapshot);
    return item;
}

void TUndoRedoClass::RecordStep(int kind)
{
    // Trimming to steps before the push leaves at most steps + 1 entries, the same bound limit
    // keeps.
    const int steps = m_engine && m_engine->Options() ? qMax(0, m_engine->Options()->UndoSteps) : 10;
    while (m_undo.size() > steps)
        m_undo.removeFirst();
    push(m_undo, capture(kind));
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
    // Emptied before the load; the selection is rebuilt afterwards from the recorded Ids rather
    // than kept as pointers.
    selection->Clear();
    // The snapshot holds the named styles and textures too, so their edits are steps as well.
    WmlDocument::LoadDocument(*workflow, item.Snapshot, StepName(item.Kind), WmlDocument::ExactNamedStyles);
    // One walk finds every selected object, however many were selected.
    QHash<QUuid, TWorkflowObject *> byId;
    if (!item.SelectionIds.isEmpty()) {
        const QSet<QUuid> wanted(item.SelectionIds.begin(), item.SelectionIds.end());
        std::function<void(TWorkflowObject *)> visit = [&](TWorkflowObject *object) {
            // An Id found twice keeps its first object. Groups are walked into, nested workflows
            // are not.
            if (wanted.contains(object->Id()) && !byId.contains(object->Id()))
                byId.insert(object->Id(), object);
            if (auto *group = dynamic_cast<TWorkflowGroup *>(object))
                for (const auto &child : group->Children())
                    visit(child.get());
        };
        for (int i = 0; i < workflow->Layers()->Count(); ++i)
            for (const auto &object : workflow->Layers()->Item(i)->Objects())
                visit(object.get());
    }
    for (const QUuid &id : item.SelectionIds)
        if (TWorkflowObject *object = byId.value(id))
            selection->Add(object);
    // The primary is looked up among the found objects first, then through FindObjectById, so it
    // is set even when it was not among the selection Ids.
    if (!item.PrimaryId.isNull())
        if (TWorkflowObject *primary = byId.value(item.PrimaryId, nullptr); primary || (primary = workflow->FindObjectById(item.PrimaryId)))
            selection->SetPrimary(primary);
    m_engine->StepFinished();
    m_engine->RepaintAll();
}

bool TUndoRedoClass::Undo()
{
    if (m_undo.isEmpty() || !m_engine || !m_engine->CurrentWorkflow())
        return false;
    // The current state is captured under the kind of the step being undone, so the redo list
    // shows the same name.
    TUndoRedoItem current = capture(m_undo.last().Kind);
    // The step is restored before it is popped: when the load throws, both lists are left
    // unchanged.
    restore(m_undo.last());
    pop(m_undo);
    push(m_redo, std::move(current));
    limit(m_redo);
    return true;
}

bool TUndoRedoClass::Redo()
{
    if (m_redo.isEmpty() || !m_engine || !m_engine->CurrentWorkflow())
        return false;
    // Mirror of Undo with the two lists swapped.
    TUndoRedoItem current = capture(m_redo.last().Kind);
    restore(m_redo.last());
    pop(m_redo);
    push(m_undo, std::move(current));
    limit(m_undo);
    return true;
}
