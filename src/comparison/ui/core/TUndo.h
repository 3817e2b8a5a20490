#pragma once

#include <QPoint>
#include <QString>

#include <vector>

class TUndoTarget;

enum TUndoKind : quint8 { ukTyped = 0, ukDeleted = 1, ukSelDeleted = 2, ukInserted = 3 };

// One recorded edit.
struct TUndoItem
{
    TUndoKind Kind = ukTyped;
    // Caret before the step (ukDeleted: the caret after the deletion).
    QPoint PointBefore;
    int OffsetBefore = 0;
    // Selection anchor before the step (ukSelDeleted).
    int AnchorBefore = 0;
    // Caret after the step (ukTyped, ukSelDeleted).
    QPoint PointAfter;
    // ukSelDeleted: start of the removed selection.
    int OffsetAfter = 0;
    // Caret offset after the step (ukTyped, ukInserted).
    int EndOffset = 0;
    // The deleted character (a lone CR for a joined line) or the deleted selection.
    QString RemovedText;
    // The typed key as one character (7 forward delete, 8 backspace) or the inserted text.
    QString AddedText;
};

// The editor's undo and redo steps: at most Capacity steps, the oldest dropped
// first. Replaying goes through a TUndoTarget, with recording switched off.
class TUndo
{
public:
    static constexpr int DefaultCapacity = 100;

    explicit TUndo(TUndoTarget *target) : m_target(target) {}

    void Add(const TUndoItem &item);
    bool Undo();
    bool Redo();
    bool CanUndo() const { return Count() >= 1 && m_position >= 1; }
    bool CanRedo() const { return Count() > 0 && m_position < Count(); }
    void Clear();

    int Count() const { return int(m_items.size()); }
    int Position() const { return m_position; }
    const TUndoItem &Item(int index) const { return m_items.at(size_t(index)); }
    int Capacity() const { return m_capacity; }
    void SetCapacity(int capacity);
    bool Replaying() const { return m_replaying; }

private:
    void replayBackward(const TUndoItem &item);
    void replayForward(const TUndoItem &item);

    TUndoTarget *m_target;
    std::vector<TUndoItem> m_items;
    int m_position = 0;
    int m_capacity = DefaultCapacity;
    bool m_replaying = false;
};
