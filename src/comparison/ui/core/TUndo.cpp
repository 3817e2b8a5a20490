/*
 * Keeps a list of edit items with a position: items before it can be undone, items from it onward
 * can be redone. Undo and Redo replay items through the target with m_replaying set, so the edits
 * the target makes during a replay are not recorded again. A selection deletion followed by an
 * insertion is replayed as one step in both directions. The target hears UndoReplayed once per
 * step, after the flag is cleared.
 */
#include "TUndo.h"

#include "TUndoTarget.h"

#include <algorithm>

namespace {
// Sets a flag for the lifetime of the guard, also when a replay throws.
class FlagGuard
{
public:
    explicit FlagGuard(bool &flag) : m_flag(flag) { m_flag = true; }
    // The flag goes back to false even when a replay throws.
    ~FlagGuard() { m_flag = false; }

private:
    bool &m_flag;
};
} // namespace

void TUndo::Add(const TUndoItem &item)
{
    // A capacity of 0 turns recording off.
    if (m_replaying || m_capacity <= 0)
        return;
    // A new edit drops every undone step after the position, so they can no longer be redone.
    m_items.erase(m_items.begin() + m_position, m_items.end());
    // With capacity 100 and 100 items, one oldest item is dropped before the push.
    if (Count() >= m_capacity)
        m_items.erase(m_items.begin(), m_items.begin() + (Count() - m_capacity + 1));
    m_items.push_back(item);
    m_position = Count();
}

void TUndo::Clear()
{
    m_items.clear();
    m_position = 0;
}

void TUndo::SetCapacity(int capacity)
{
    m_capacity = std::max(0, capacity);
    if (Count() > m_capacity) {
        const int drop = Count() - m_capacity;
        m_items.erase(m_items.begin(), m_items.begin() + drop);
        // The position moves back with the dropped items: 5 items, position 4 and capacity 3 drop
        // 2 and leave position 2.
        m_position = std::max(0, m_position - drop);
    }
}

bool TUndo::Undo()
{
    if (!CanUndo() || !m_target)
        return false;
    {
        FlagGuard guard(m_replaying);
        --m_position;
        const TUndoItem item = m_items[size_t(m_position)];
        replayBackward(item);
        // A replacement (selection deleted, then text inserted) is one step for the user.
        if (item.Kind == ukInserted && m_position > 0 && m_items[size_t(m_position - 1)].Kind == ukSelDeleted) {
            --m_position;
            replayBackward(m_items[size_t(m_position)]);
        }
    }
    m_target->UndoReplayed();
    return true;
}

bool TUndo::Redo()
{
    if (!CanRedo() || !m_target)
        return false;
    {
        FlagGuard guard(m_replaying);
        const TUndoItem item = m_items[size_t(m_position)];
        replayForward(item);
        ++m_position;
        // The same pairing going forward: redoing a selection deletion also redoes the insertion
        // that follows it.
        if (item.Kind == ukSelDeleted && m_position < Count() && m_items[size_t(m_position)].Kind == ukInserted) {
            replayForward(m_items[size_t(m_position)]);
            ++m_position;
        }
    }
    m_target->UndoReplayed();
    return true;
}

void TUndo::replayBackward(const TUndoItem &item)
{
    switch (item.Kind) {
    case ukTyped:
        m_target->UndoMoveCaret(item.PointBefore);
        // Key 7 is forward delete in the item's key coding, so this removes the typed character at
        // the caret before the selection is restored.
        m_target->UndoInsertChar(7);
        m_target->UndoMoveCaret(item.PointBefore);
        m_target->UndoSelect(item.AnchorBefore, item.OffsetBefore);
        break;
    case ukDeleted: {
        m_target->UndoMoveCaret(item.PointBefore);
        const QChar removed = item.RemovedText.isEmpty() ? QChar() : item.RemovedText.at(0);
        // A removed CR is put back as key 13, which splits the line again; any other character
        // goes in as text.
        if (removed == QLatin1Char('\r'))
            m_target->UndoInsertChar(13);
        else if (!removed.isNull())
            m_target->UndoInsertText(QString(removed));
        // After undoing a forward delete, the caret returns in front of the restored character.
        if (item.AddedText == QString(QChar(7)))
            m_target->UndoMoveCaret(item.PointBefore);
        break;
    }
    case ukSelDeleted:
        m_target->UndoMoveCaret(item.PointAfter);
        m_target->UndoInsertText(item.RemovedText);
        // Bring the selection back as it was.
        m_target->UndoSelect(item.AnchorBefore, item.OffsetBefore);
        break;
    case ukInserted:
        m_target->UndoSelect(item.OffsetBefore, item.EndOffset);
        m_target->UndoDeleteSelection();
        break;
    }
}

void TUndo::replayForward(const TUndoItem &item)
{
    switch (item.Kind) {
    case ukTyped:
        m_target->UndoMoveCaret(item.PointBefore);
        m_target->UndoInsertChar(item.AddedText.isEmpty() ? 0 : item.AddedText.at(0).unicode());
        break;
    case ukDeleted:
        m_target->UndoMoveCaret(item.PointBefore);
        // A deletion is redone as a forward delete at PointBefore, which is the caret after the
        // deletion, whichever key made it.
        m_target->UndoInsertChar(7);
        break;
    case ukSelDeleted:
        m_target->UndoSelect(item.AnchorBefore, item.OffsetBefore);
        m_target->UndoDeleteSelection();
        break;
    case ukInserted:
        m_target->UndoMoveCaret(item.PointBefore);
        m_target->UndoInsertText(item.AddedText);
        break;
    }
}
