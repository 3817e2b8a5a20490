#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

class TWorkflowEngineCore;

// One recorded step: the whole shown workflow as a document and the selection.
// The newest step of a list holds its whole document; an older one keeps only the
// bytes that differ from the next newer step (SharedPrefix >= 0), since steps of
// one diagram are mostly alike.
struct TUndoRedoItem
{
    int Kind = 0;
    QByteArray Snapshot; // UTF-8 WML document, or its differing middle part
    QList<QUuid> SelectionIds;
    QUuid PrimaryId;
    qsizetype SharedPrefix = -1; // -1: Snapshot is the whole document
    qsizetype SharedSuffix = 0;
};

using TUndoRedoList = QList<TUndoRedoItem>;

// The edit history of an engine. A step is recorded before each change; undo and
// redo restore a snapshot into the shown workflow and select its objects again.
class TUndoRedoClass
{
public:
    // Kind 0 to 36: the edits of the object model.
    static const QStringList &StepNames();
    // The kinds from ukSetFill on: style edits (object parts, named styles, textures).
    static const QStringList &StyleStepNames();
    static QString StepName(int kind);
    enum StepKind {
        ukUnknown, ukMoving, ukScaling, ukAddShape, ukDeleting, ukDuplicating, ukPasting, ukTextPasting,
        ukKeyMovement, ukEditText, ukReplaceText, ukAligningToGrid, ukSpacingObjects, ukAligningObjects,
        ukBringForward, ukBringToFront, ukSendBackward, ukSendToBack, ukSameWidth, ukSameHeight, ukGrouping,
        ukUngrouping, ukBringLayerForward, ukSendLayerBackward, ukBringLayerToFront, ukSendLayerToBack,
        ukAddingLayer, ukDeletingLayer, ukSetProtection, ukSetPosition, ukSetMetadata, ukSetShapeInformation,
        ukOffsetShapes, ukScaleShapes, ukDefineCustomProperties, ukSetHyperlink, ukPageProperties,
        ukSetFill, ukSetLine, ukSetShadow, ukSetFont, ukSetParagraph, ukApplyStyle, ukAddStyle, ukDeleteStyle,
        ukEditStyle, ukAddTexture, ukDeleteTexture, ukChangeTexture, ukStepKindCount
    };

    explicit TUndoRedoClass(TWorkflowEngineCore *engine) : m_engine(engine) {}

    const TUndoRedoList &UndoList() const { return m_undo; }
    const TUndoRedoList &RedoList() const { return m_redo; }

    // Before a change: snapshot of the shown workflow and the selection. When the
    // history holds more than Options.UndoSteps steps the oldest is dropped; a new
    // step empties the redo list.
    void RecordStep(int kind);
    // After the change (also a failed one).
    void FinishStep();
    void ClearHistory();

    bool CanUndo() const { return !m_undo.isEmpty(); }
    bool CanRedo() const { return !m_redo.isEmpty(); }
    // The step name the next undo or redo would take back ("" when none).
    QString UndoName() const;
    QString RedoName() const;
    // Restore the newest step; the current state moves to the other list. False
    // when there is nothing to restore. A snapshot that cannot be read raises
    // AppError; the step then stays where it was.
    bool Undo();
    bool Redo();

private:
    TUndoRedoItem capture(int kind) const;
    void restore(const TUndoRedoItem &item);
    void limit(TUndoRedoList &list) const;
    // Appends a whole step, turning the list's previous newest step into a difference.
    static void push(TUndoRedoList &list, TUndoRedoItem item);
    // Takes the newest step and makes the one before it whole again.
    static TUndoRedoItem pop(TUndoRedoList &list);

    TWorkflowEngineCore *m_engine;
    TUndoRedoList m_undo;
    TUndoRedoList m_redo;
};
