/*
 * Turns style edits into undoable steps on the diagram engine. Each command checks its input
 * first, then passes its change as a lambda to step, which hands it to TWorkflowCommands::RunStep
 * with a TUndoRedoClass kind. Selections are first flattened by PaintedObjects, so groups are
 * replaced by their members. Part edits go through changeParts, which freezes an inherited part at
 * its resolved values before changing it; the named-style and texture commands call the style
 * manager.
 */
#include "TWorkflowStyleCommands.h"

#include "AppError.h"
#include "TSelection.h"
#include "TUndoRedoClass.h"
#include "TWorkflowCommands.h"
#include "TWorkflowEngineCore.h"
#include "TWorkflowGroup.h"
#include "TWorkflowObject.h"
#include "TWorkflowStyle.h"
#include "TWorkflowStyleManager.h"
#include "UserInteraction.h"

#include <QCoreApplication>
#include <QSet>

namespace TWorkflowStyleCommands {

namespace {

// Every command in this file records its undo step through this one helper; kind is the
// TUndoRedoClass value that names the step.
template <typename F>
void step(TWorkflowEngineCore &core, int kind, F change)
{
    TWorkflowCommands::RunStep(core, kind, change);
}

// Recurses through nested groups. seen keeps an object reached twice, directly and through a
// group, at its first place. An empty group adds nothing, and a group itself is never added.
void collectPainted(TWorkflowObject *object, QList<TWorkflowObject *> &out, QSet<TWorkflowObject *> &seen)
{
    if (auto *group = dynamic_cast<TWorkflowGroup *>(object)) {
        for (const auto &child : group->Children())
            collectPainted(child.get(), out, seen);
        return;
    }
    if (!seen.contains(object)) {
        seen.insert(object);
        out.append(object);
    }
}

QList<TWorkflowObject *> selectedPainted(const TWorkflowEngineCore &core)
{
    return PaintedObjects(core.Selection()->Items());
}

// Applies a change to one part of every selected object's style as one step.
template <typename F>
bool changeParts(TWorkflowEngineCore &core, TWStylePart part, F change)
{
    // The objects are gathered before the step starts, so an empty selection returns false without
    // recording a step.
    const QList<TWorkflowObject *> objects = selectedPainted(core);
    if (objects.isEmpty())
        return false;
    step(core, StepKindOf(part), [&] {
        for (TWorkflowObject *object : objects) {
            TWStyle *own = object->Style()->Part(part);
            // The part stops inheriting and starts from what it showed.
            if (own->Inherit()) {
                // Copying the resolved values first means a change to one value, such as only the
                // colour, leaves the others as they looked. The check skips copying a part onto
                // itself.
                if (const TWStyle *resolved = own->ResolvedPart(); resolved != own)
                    own->AssignValues(*resolved);
                own->SetInherit(false);
            }
            change(own);
        }
    });
    return true;
}

} // namespace

// A value outside the five parts maps to ukUnknown.
int StepKindOf(TWStylePart part)
{
    switch (part) {
    case spFill: return TUndoRedoClass::ukSetFill;
    case spLine: return TUndoRedoClass::ukSetLine;
    case spShadow: return TUndoRedoClass::ukSetShadow;
    case spFont: return TUndoRedoClass::ukSetFont;
    case spParagraph: return TUndoRedoClass::ukSetParagraph;
    }
    return TUndoRedoClass::ukUnknown;
}

QList<TWorkflowObject *> PaintedObjects(const QList<TWorkflowObject *> &objects)
{
    QList<TWorkflowObject *> out;
    QSet<TWorkflowObject *> seen;
    for (TWorkflowObject *object : objects)
        collectPainted(object, out, seen);
    return out;
}

// A source of another part kind is refused before any step is recorded.
bool ApplyPart(TWorkflowEngineCore &core, TWStylePart part, const TWStyle &source, bool inherit)
{
    if (source.PartKind() != part)
        return false;
    const QList<TWorkflowObject *> objects = selectedPainted(core);
    if (objects.isEmpty())
        return false;
    step(core, StepKindOf(part), [&] {
        for (TWorkflowObject *object : objects) {
            TWStyle *own = object->Style()->Part(part);
            // Inheriting needs a parent; an object without one falls through and copies the source
            // values.
            if (inherit && object->Style()->ParentStyle()) {
                own->SetInherit(true);
                continue;
            }
            own->AssignValues(source);
            own->SetInherit(false);
        }
    });
    return true;
}

// Forces the solid kind, so any other fill kind is replaced, then sets the colour.
bool ApplyFillColor(TWorkflowEngineCore &core, TArgb color)
{
    return changeParts(core, spFill, [color](TWStyle *part) {
        auto *fill = static_cast<TWFillStyle *>(part);
        fill->SetKind(fkSolid);
        fill->SetColor(color);
    });
}

// The line uses the same fill kinds; it becomes solid before it takes the colour.
bool ApplyLineColor(TWorkflowEngineCore &core, TArgb color)
{
    return changeParts(core, spLine, [color](TWStyle *part) {
        auto *line = static_cast<TWLineStyle *>(part);
        line->SetKind(fkSolid);
        line->SetColor(color);
    });
}

bool ApplyFont(TWorkflowEngineCore &core, const QString &family, int size)
{
    // Example: an empty family with size 12 changes only sizes, and a family with size 0 changes
    // only families; when both are unusable nothing is recorded.
    if (family.trimmed().isEmpty() && size < 1)
        return false;
    return changeParts(core, spFont, [&family, size](TWStyle *part) {
        auto *font = static_cast<TWFontStyle *>(part);
        if (!family.trimmed().isEmpty())
            font->SetFontName(family);
        if (size >= 1)
            font->SetSize(size);
    });
}

// Only a style without an owner may be applied; an object's own style found under that name is
// refused.
bool ApplyNamedStyle(TWorkflowEngineCore &core, TWorkflowObject *target, const QString &styleName)
{
    TWorkflowStyle *named = core.Styles()->FindStyle(styleName);
    if (!target || !named || named->Owner())
        return false;
    // A group target is replaced by its painted members; an empty group yields no objects and
    // false.
    const QList<TWorkflowObject *> objects = PaintedObjects({target});
    if (objects.isEmpty())
        return false;
    step(core, TUndoRedoClass::ukApplyStyle, [&] {
        for (TWorkflowObject *object : objects) {
            TWorkflowStyle *style = object->Style();
            style->SetInheritName(named->Name());
            // Sets Inherit on each part from spFill to spParagraph, so the object shows the named
            // style in full.
            for (int p = spFill; p <= spParagraph; ++p)
                style->Part(TWStylePart(p))->SetInherit(true);
        }
    });
    return true;
}

TWorkflowStyle *AddStyle(TWorkflowEngineCore &core, const QString &name)
{
    // The blank and duplicate checks run before step, so a refused name records no undo step; a
    // duplicate raises instead of returning.
    if (name.trimmed().isEmpty())
        return nullptr;
    if (core.Styles()->FindStyle(name))
        throw AppError(QCoreApplication::translate("Workflow", "The Style-Name is already existing!"));
    TWorkflowStyle *style = nullptr;
    // style is set inside the step and returned once the step has ended.
    step(core, TUndoRedoClass::ukAddStyle, [&] { style = core.Styles()->AddStyle(name); });
    return style;
}

TWorkflowStyle *AddStyleInteractive(TWorkflowEngineCore &core)
{
    QString name = QStringLiteral("New Style");
    // name starts as the proposed default and comes back holding the user's text; a cancelled box
    // gives nullptr, and a blank answer is refused by AddStyle.
    if (!UserInteraction::current().inputBox(QStringLiteral("Add New Style"),
                                             QStringLiteral("Name for new style (must be unique):"), name))
        return nullptr;
    return AddStyle(core, name);
}

bool DeleteStyle(TWorkflowEngineCore &core, const QString &name)
{
    TWorkflowStyle *style = core.Styles()->FindStyle(name);
    // An object's own style of that name is refused, returning false without a step.
    if (!style || style->Owner())
        return false;
    step(core, TUndoRedoClass::ukDeleteStyle, [&] { core.Styles()->DeleteStyle(style); });
    return true;
}

bool EditStyle(TWorkflowEngineCore &core, const QString &name, const TStyleEdit &edit)
{
    TWorkflowStyle *style = core.Styles()->FindStyle(name);
    // edit.Values is required even when every part is to inherit, because this check comes before
    // the parts are looked at.
    if (!style || style->Owner() || !edit.Values)
        return false;
    TWorkflowStyle *parent = nullptr;
    if (!edit.ParentName.isEmpty()) {
        parent = core.Styles()->FindStyle(edit.ParentName);
        if (!parent || parent->Owner())
            throw AppError(QCoreApplication::translate("Workflow", "Please assign a parent style for inheritance first."));
        // Walks up from the chosen parent; meeting the edited style means a cycle, e.g. editing A
        // to inherit B while B inherits A. Choosing A itself is caught at the first link.
        for (const TWorkflowStyle *s = parent; s; s = s->ParentStyle())
            if (s == style)
                throw AppError(QCoreApplication::translate("Workflow", "A style cannot inherit from itself."));
    }
    step(core, TUndoRedoClass::ukEditStyle, [&] {
        style->SetInheritName(parent ? parent->Name() : QString());
        for (int p = spFill; p <= spParagraph; ++p) {
            TWStyle *part = style->Part(TWStylePart(p));
            // A part inherits only when a parent is set and its flag, indexed by the part's value,
            // is on; otherwise it takes the part values from edit.Values.
            const bool inherits = parent && edit.Inherit[size_t(p)];
            if (!inherits)
                part->AssignValues(*edit.Values->Part(TWStylePart(p)));
            part->SetInherit(inherits);
        }
    });
    return true;
}

TTextureItem *AddTexture(TWorkflowEngineCore &core, const QString &chosenFile)
{
    // An empty file name records nothing and returns nullptr.
    if (chosenFile.isEmpty())
        return nullptr;
    TTextureItem *texture = nullptr;
    step(core, TUndoRedoClass::ukAddTexture, [&] { texture = core.Styles()->AddTexture(chosenFile); });
    return texture;
}

bool DeleteTexture(TWorkflowEngineCore &core, int index)
{
    // An index out of range gives nullptr from Texture, so the command returns false without a
    // step.
    TTextureItem *texture = core.Styles()->Texture(index);
    if (!texture)
        return false;
    step(core, TUndoRedoClass::ukDeleteTexture, [&] { core.Styles()->DeleteTexture(texture); });
    return true;
}

bool ChangeTextureFile(TWorkflowEngineCore &core, int index, const QString &chosenFile)
{
    TTextureItem *texture = core.Styles()->Texture(index);
    if (!texture || chosenFile.isEmpty())
        return false;
    step(core, TUndoRedoClass::ukChangeTexture, [&] { core.Styles()->ChangeTextureFile(texture, chosenFile); });
    return true;
}

} // namespace TWorkflowStyleCommands
