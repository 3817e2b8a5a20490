#pragma once

#include <QPoint>
#include <QString>

// The editing operations the undo store replays steps through. The editor
// implements them with its ordinary editing code.
class TUndoTarget
{
public:
    virtual ~TUndoTarget() = default;
    // Caret to point (clamped), selection collapsed.
    virtual void UndoMoveCaret(QPoint point) = 0;
    // Selection from anchor to caretOffset (both text offsets).
    virtual void UndoSelect(int anchor, int caretOffset) = 0;
    virtual void UndoInsertChar(int key) = 0;
    virtual void UndoInsertText(const QString &text) = 0;
    virtual void UndoDeleteSelection() = 0;
    // A step was replayed: repaint, notify, bring the caret into view.
    virtual void UndoReplayed() = 0;
};
