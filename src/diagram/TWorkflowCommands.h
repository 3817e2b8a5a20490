#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

class TWorkflowEngineCore;
class TWorkflowObject;

// Editing commands on the selection and the layers of the shown workflow. Each
// records its named undo step before it changes anything and ends it afterwards;
// a command that has nothing to act on records nothing and returns false.
namespace TWorkflowCommands {

enum TAlign { alLeft, alHCenter, alRight, alTop, alVCenter, alBottom };

// Records a step of that kind, runs the change and always ends the step (also
// when the change throws, which then goes on), then repaints.
void RunStep(TWorkflowEngineCore &core, int kind, const std::function<void()> &change);

// Selected objects without deletion protection are deleted ("Deleting").
bool DeleteSelection(TWorkflowEngineCore &core);
// Copies of the selected top-level objects, moved by DuplicateOffset and selected ("Duplicating").
bool Duplicate(TWorkflowEngineCore &core);
// The selection as a WML document (one layer with copies of the selected objects);
// empty when nothing is selected.
QByteArray CopySelection(const TWorkflowEngineCore &core);
// Puts the objects of a WML document on the active layer with new Ids, moved by
// offset, and selects them ("Pasting"). Named styles the objects inherit from and
// this diagram lacks are added (empty) so the objects keep their link. Raises
// AppError for a document that cannot be read; nothing changes then.
int Paste(TWorkflowEngineCore &core, const QByteArray &document, int offset);
// A new shape holding text at a model point ("Text Pasting").
bool PasteText(TWorkflowEngineCore &core, const QString &text, int x, int y);

// Z-order of the selected top-level objects within their layer.
bool BringForward(TWorkflowEngineCore &core);
bool BringToFront(TWorkflowEngineCore &core);
bool SendBackward(TWorkflowEngineCore &core);
bool SendToBack(TWorkflowEngineCore &core);

// Two or more selected top-level objects of one layer become one group ("Grouping").
bool Group(TWorkflowEngineCore &core);
// Selected groups give their members back to the layer ("Ungrouping").
bool Ungroup(TWorkflowEngineCore &core);

// Aligns the selected objects to the primary ("Aligning Objects").
bool Align(TWorkflowEngineCore &core, TAlign align);
// Gives the selected objects the primary's width or height.
bool MakeSameWidth(TWorkflowEngineCore &core);
bool MakeSameHeight(TWorkflowEngineCore &core);
// Moves the selected objects' top-left corners onto the grid ("Aligning to Grid").
bool AlignToGrid(TWorkflowEngineCore &core);
// Spaces three or more selected objects evenly between the outer ones ("Spacing Objects").
bool SpaceEvenly(TWorkflowEngineCore &core, bool horizontally);

// Layers of the shown workflow. A new layer ("Layer N") comes after the active one
// and becomes active; the first layer cannot be deleted.
bool AddLayer(TWorkflowEngineCore &core);
bool DeleteActiveLayer(TWorkflowEngineCore &core);
bool BringLayerForward(TWorkflowEngineCore &core);
bool SendLayerBackward(TWorkflowEngineCore &core);
bool BringLayerToFront(TWorkflowEngineCore &core);
bool SendLayerToBack(TWorkflowEngineCore &core);

// The selected objects that are not members of a group, in layer order.
QList<TWorkflowObject *> SelectedTopLevel(const TWorkflowEngineCore &core);

} // namespace TWorkflowCommands
