#pragma once

#include "WorkflowStyleParts.h"

#include <QList>
#include <QString>
#include <array>

class TTextureItem;
class TWorkflowEngineCore;
class TWorkflowObject;
class TWorkflowStyle;

// Style edits as undo steps: the own styles of the selected objects, the named
// styles and the textures. Each command checks its arguments first (a command
// that cannot act records nothing and returns false or none), then records its
// named step, changes, ends the step (also on failure) and repaints.
namespace TWorkflowStyleCommands {

// The undo step of a part edit ("Set Fill", "Set Line", ...).
int StepKindOf(TWStylePart part);

// The objects whose styles paint: shapes, and the members of groups at any
// depth in place of the groups (a group's own style is never painted). Each
// object once, in the order given.
QList<TWorkflowObject *> PaintedObjects(const QList<TWorkflowObject *> &objects);

// One part for every selected object, one step. With inherit set, an object whose
// style has a parent takes the part from it; every other object takes the values
// (source is a part of the same kind; its own values are copied).
bool ApplyPart(TWorkflowEngineCore &core, TWStylePart part, const TWStyle &source, bool inherit = false);
// The tool bar's quick boxes: a solid fill or outline colour, a font family and
// size (an empty family or a size below 1 keeps that value of each object).
bool ApplyFillColor(TWorkflowEngineCore &core, TArgb color);
bool ApplyLineColor(TWorkflowEngineCore &core, TArgb color);
bool ApplyFont(TWorkflowEngineCore &core, const QString &family, int size);
// A named style for an object (a group: each of its painted members): every part
// inherits from the style ("Apply Style").
bool ApplyNamedStyle(TWorkflowEngineCore &core, TWorkflowObject *target, const QString &styleName);

// Named styles. AddStyle raises "The Style-Name is already existing!" for a name
// the diagram has; a blank name adds nothing.
TWorkflowStyle *AddStyle(TWorkflowEngineCore &core, const QString &name);
// Asks for the name ("Add New Style").
TWorkflowStyle *AddStyleInteractive(TWorkflowEngineCore &core);
// What inherited from the style keeps its look.
bool DeleteStyle(TWorkflowEngineCore &core, const QString &name);
// What "Edit Style" confirms: the parent's name (empty: none), which parts inherit
// from it, and the values of the parts that do not (taken from values' parts).
struct TStyleEdit
{
    QString ParentName;
    std::array<bool, 5> Inherit{};
    const TWorkflowStyle *Values = nullptr;
};
// Raises AppError, before anything changes, when the parent is unknown or would
// make a cycle.
bool EditStyle(TWorkflowEngineCore &core, const QString &name, const TStyleEdit &edit);

// Textures, by their index in the style manager.
TTextureItem *AddTexture(TWorkflowEngineCore &core, const QString &chosenFile);
bool DeleteTexture(TWorkflowEngineCore &core, int index);
bool ChangeTextureFile(TWorkflowEngineCore &core, int index, const QString &chosenFile);

} // namespace TWorkflowStyleCommands
