/*
 * Implements the diagram's editing commands as free functions over the engine's current workflow
 * and selection. Each one first checks whether there is anything to do and returns false or 0 when
 * not, then runs the change inside RunStep, which records an undo snapshot before it and finishes
 * the step and repaints afterwards, even when the change throws. Copy and paste go through WML
 * text: objects are written out, parsed back, given fresh Ids and offset, and named styles travel
 * with them. Z-order commands move only selected top-level objects within their own layers, and
 * layer commands act on the active layer.
 */
#include "TWorkflowCommands.h"

#include "AppError.h"
#include "TSelection.h"
#include "TUndoRedoClass.h"
#include "TWorkflow.h"
#include "TWorkflowEngineCore.h"
#include "TWorkflowGroup.h"
#include "TWorkflowLayer.h"
#include "TWorkflowLayerCollection.h"
#include "TWorkflowOptions.h"
#include "TWorkflowRectangle.h"
#include "TWorkflowShape.h"
#include "TWorkflowStyle.h"
#include "TWorkflowStyleManager.h"
#include "WmlDom.h"
#include "WmlReadContext.h"
#include "WmlValues.h"
#include "WmlWriter.h"
#include "WorkflowClasses.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QSet>
#include <algorithm>

using Workflow::Rect;

namespace TWorkflowCommands {

namespace {

// Forwards to RunStep, where the lambda becomes a std::function; every command below records its
// step through this.
template <typename F>
void step(TWorkflowEngineCore &core, int kind, F change)
{
    RunStep(core, kind, change);
}

// A copy must not share an identity with its original at any depth: group
// members, and the layers and objects of nested workflows too.
void renewIds(TWorkflowObject *object)
{
    object->SetId(QUuid::createUuid());
    if (auto *group = dynamic_cast<TWorkflowGroup *>(object))
        for (const auto &child : group->Children())
            renewIds(child.get());
    if (auto *shape = dynamic_cast<TWorkflowShape *>(object); shape && shape->Subworkflow()) {
        const TWorkflowLayerCollection *layers = shape->Subworkflow()->Layers();
        for (int i = 0; i < layers->Count(); ++i) {
            TWorkflowLayer *layer = layers->Item(i);
            layer->SetId(QUuid::createUuid());
            for (const auto &child : layer->Objects())
                renewIds(child.get());
        }
    }
}

// Named styles an object element (with members and nested workflows) inherits from.
void collectInheritNames(const WmlElement &object, QSet<QString> &names)
{
    if (const WmlElement style = object.firstChild("style"))
        if (const auto name = style.attribute("inherit"); name && !name->trimmed().isEmpty())
            names.insert(*name);
    for (const WmlElement &member : object.children("object"))
        collectInheritNames(member, names);
    if (const WmlElement workflow = object.firstChild("workflow"))
        if (const WmlElement layers = workflow.firstChild("layers"))
            for (const WmlElement &layer : layers.children("layer"))
                for (const WmlElement &child : layer.children("object"))
                    collectInheritNames(child, names);
}

std::unique_ptr<TWorkflowObject> readObject(const WmlElement &e, TWorkflowLayer *layer, WmlReadContext &context)
{
    // When Create gives no object nothing is loaded and null is returned; callers skip such
    // elements.
    std::unique_ptr<TWorkflowObject> object =
        WorkflowClasses::Create(e.attribute("class").value_or(QString()), layer, nullptr);
    if (object)
        object->LoadFromXml(e, context);
    return object;
}

std::unique_ptr<TWorkflowObject> cloneObject(const TWorkflowObject &source, TWorkflowLayer *layer)
{
    // The copy is made by writing the source as WML and reading it back, so it carries every saved
    // property; it is created for layer but not yet added to it.
    WmlWriter w;
    source.SaveToXml(w);
    const WmlDom dom = WmlDom::Parse(w.Take(), QStringLiteral("Copy"));
    WmlReadContext context;
    std::unique_ptr<TWorkflowObject> clone = readObject(dom.Root(), layer, context);
    if (clone)
        renewIds(clone.get());
    return clone;
}

TWorkflowLayer *activeLayer(const TWorkflowEngineCore &core)
{
    return core.CurrentWorkflow() ? core.CurrentWorkflow()->ActiveLayer() : nullptr;
}

// Selected top-level objects grouped by layer, each list in z-order.
QList<QList<TWorkflowObject *>> selectedByLayer(const TWorkflowEngineCore &core)
{
    QList<QList<TWorkflowObject *>> result;
    const TWorkflow *workflow = core.CurrentWorkflow();
    if (!workflow)
        return result;
    for (int i = 0; i < workflow->Layers()->Count(); ++i) {
        QList<TWorkflowObject *> list;
        // Only the layer's direct objects are looked at, so selected group members are not
        // counted; layers with nothing selected give no list.
        for (const auto &object : workflow->Layers()->Item(i)->Objects())
            if (object->SelectState() != 0)
                list.append(object.get());
        if (!list.isEmpty())
            result.append(list);
    }
    return result;
}

void selectAll(TWorkflowEngineCore &core, const QList<TWorkflowObject *> &objects)
{
    core.Selection()->Clear();
    for (TWorkflowObject *object : objects)
        core.Selection()->Add(object);
    // The last object becomes primary.
    if (!objects.isEmpty())
        core.Selection()->SetPrimary(objects.last());
}

} // namespace

void RunStep(TWorkflowEngineCore &core, int kind, const std::function<void()> &change)
{
    // The snapshot is taken before the change and stays in the history when the change throws, so
    // an undo takes back whatever part of it was done.
    core.UndoRedo()->RecordStep(kind);
    try {
        change();
    } catch (...) {
        core.UndoRedo()->FinishStep();
        core.RepaintAll();
        throw;
    }
    core.UndoRedo()->FinishStep();
    core.RepaintAll();
}

QList<TWorkflowObject *> SelectedTopLevel(const TWorkflowEngineCore &core)
{
    QList<TWorkflowObject *> result;
    for (const auto &list : selectedByLayer(core))
        result += list;
    return result;
}

bool DeleteSelection(TWorkflowEngineCore &core)
{
    QList<TWorkflowObject *> victims;
    // Protected objects are left out; when every selected object is protected nothing is recorded
    // and false comes back.
    for (TWorkflowObject *object : core.Selection()->Items())
        if (!object->Info().ProtectDeletion)
            victims.append(object);
    if (victims.isEmpty())
        return false;
    step(core, TUndoRedoClass::ukDeleting, [&] {
        // Ids, because deleting a group also frees its selected members.
        QList<QUuid> ids;
        for (TWorkflowObject *object : victims)
            ids.append(object->Id());
        TWorkflow *workflow = core.CurrentWorkflow();
        for (const QUuid &id : ids) {
            // An Id no longer found belonged to something freed earlier in this loop, such as a
            // member of a deleted group.
            TWorkflowObject *object = workflow->FindObjectById(id);
            if (!object)
                continue;
            TWorkflowGroup *group = object->Group();
            if (!group) {
                object->Layer()->DeleteObject(object);
                continue;
            }
            group->TakeMember(object).reset();
            // A group left without members goes too.
            while (group && group->Children().empty()) {
                TWorkflowGroup *outer = group->Group();
                if (outer)
                    outer->TakeMember(group).reset();
                else
                    group->Layer()->DeleteObject(group);
                group = outer;
            }
        }
    });
    return true;
}

bool Duplicate(TWorkflowEngineCore &core)
{
    const QList<TWorkflowObject *> sources = SelectedTopLevel(core);
    if (sources.isEmpty())
        return false;
    // Each clone is shifted by the options' offset along both axes.
    const int offset = core.Options()->DuplicateOffset;
    step(core, TUndoRedoClass::ukDuplicating, [&] {
        QList<TWorkflowObject *> clones;
        for (TWorkflowObject *source : sources) {
            TWorkflowLayer *layer = source->Layer();
            std::unique_ptr<TWorkflowObject> clone = cloneObject(*source, layer);
            if (!clone)
                continue;
            clone->OffsetBy(offset, offset);
            // Clones go into their source's layer and become the new selection, the last one
            // primary.
            clones.append(layer->AddObject(std::move(clone)));
        }
        selectAll(core, clones);
    });
    return true;
}

QByteArray CopySelection(const TWorkflowEngineCore &core)
{
    const TWorkflow *workflow = core.CurrentWorkflow();
    if (!workflow || core.Selection()->Count() == 0)
        return QByteArray();
    // Top-level objects in z-order, then members selected inside a group.
    QList<TWorkflowObject *> objects = SelectedTopLevel(core);
    for (TWorkflowObject *object : core.Selection()->Items())
        if (object->Group() && !objects.contains(object))
            objects.append(object);
    WmlWriter w;
    w.StartElement("wml");
    w.AttributeRaw("wmlversion", QStringLiteral("1.0"));
    // The named styles travel along so that another diagram can paste objects inheriting from them.
    core.Styles()->SaveToXml(w);
    w.StartElement("workflow");
    workflow->PageInfo().SaveToXml(w);
    w.StartElement("layers");
    // All copied objects go into one fresh layer with a new Id, whatever layers they came from.
    w.StartElement("layer");
    w.AttributeAscii("id", Wml::GuidText(QUuid::createUuid()).view());
    w.Attribute("name", QStringLiteral("Background"));
    w.AttributeAscii("visible", Wml::BoolText(true));
    w.AttributeAscii("print", Wml::BoolText(true));
    w.AttributeAscii("locked", Wml::BoolText(false));
    for (const TWorkflowObject *object : objects)
        object->SaveToXml(w);
    w.EndElement();
    w.EndElement();
    w.EndElement();
    w.EndElement();
    return w.Take();
}

int Paste(TWorkflowEngineCore &core, const QByteArray &document, int offset)
{
    TWorkflowLayer *layer = activeLayer(core);
    if (!layer)
        return 0;
    const WmlDom dom = WmlDom::Parse(document, QStringLiteral("Clipboard"));
    const WmlElement root = dom.Root();
    // A root other than "wml" raises AppError before anything is read.
    if (!root.nameIs("wml"))
        throw AppError(QCoreApplication::translate("Workflow", "The clipboard holds no diagram."));
    QList<WmlElement> elements;
    // Objects of every layer in the payload are gathered into one list and all land on the active
    // layer.
    if (const WmlElement workflow = root.firstChild("workflow"))
        if (const WmlElement layers = workflow.firstChild("layers"))
            for (const WmlElement &layerElement : layers.children("layer"))
                elements += layerElement.children("object");
    if (elements.isEmpty())
        return 0;

    // Read everything before touching the diagram, so a bad payload changes nothing.
    QSet<QString> inheritNames;
    for (const WmlElement &e : elements)
        collectInheritNames(e, inheritNames);
    TWorkflowStyleManager *styles = core.Styles();
    // The styles the payload carries come in as defined there, unless this diagram
    // has a style of that name; names a payload lacks become plain styles.
    // Their texture fills count in the payload's textures, which map onto this
    // diagram's by file name (an older payload without them counts in this diagram's).
    if (root.firstChild("textures"))
        styles->SetReadingMap(styles->MergeTexturesFromXml(root));
    // The guard clears the texture map on every exit from here on, including an exception thrown
    // while reading.
    const auto unmap = qScopeGuard([styles] { styles->ClearReadingMap(); });
    styles->LoadStylesFromXml(root, TWorkflowStyleManager::smKeepExisting);
    QStringList missing;
    for (const QString &name : std::as_const(inheritNames))
        if (!styles->FindStyle(name))
            missing.append(name);
    // Sorting makes the order in which missing styles are added independent of the set's iteration
    // order.
    missing.sort();
    for (const QString &name : std::as_const(missing))
        styles->AddStyle(name);
    std::vector<std::unique_ptr<TWorkflowObject>> objects;
    WmlReadContext context;
    for (const WmlElement &e : elements)
        if (std::unique_ptr<TWorkflowObject> object = readObject(e, layer, context)) {
            // Fresh Ids let the same payload be pasted again and again without repeating an Id in
            // the diagram.
            renewIds(object.get());
            object->OffsetBy(offset, offset);
            objects.push_back(std::move(object));
        }
    if (objects.empty())
        return 0;

    step(core, TUndoRedoClass::ukPasting, [&] {
        core.InvalidateSelection();
        QList<TWorkflowObject *> added;
        for (auto &object : objects)
            added.append(layer->AddObject(std::move(object)));
        selectAll(core, added);
    });
    // The count is still right after the moves: moving out of the unique_ptrs empties them but
    // keeps the vector's size.
    return int(objects.size());
}

bool PasteText(TWorkflowEngineCore &core, const QString &text, int x, int y)
{
    TWorkflowLayer *layer = activeLayer(core);
    if (!layer || text.isEmpty())
        return false;
    step(core, TUndoRedoClass::ukTextPasting, [&] {
        // The text goes into a new rectangle of its default size placed at x, y, which becomes the
        // only selected object.
        auto *shape = static_cast<TWorkflowShape *>(layer->AddObject(std::make_unique<TWorkflowRectangle>(layer)));
        const QPoint size = shape->GetDefaultSize();
        shape->SetBounds(x, y, size.x(), size.y());
        shape->SetText(text);
        selectAll(core, {shape});
    });
    return true;
}

namespace {

// Reorders the selected objects of every layer; order(list, isSelected) returns the new order.
template <typename F>
bool reorder(TWorkflowEngineCore &core, int kind, F order)
{
    // Nothing is recorded when no top-level object is selected.
    if (SelectedTopLevel(core).isEmpty())
        return false;
    step(core, kind, [&] {
        TWorkflow *workflow = core.CurrentWorkflow();
        for (int i = 0; i < workflow->Layers()->Count(); ++i) {
            TWorkflowLayer *layer = workflow->Layers()->Item(i);
            const int n = int(layer->Objects().size());
            // Every layer is passed, selected or not; the order functions below move only selected
            // objects, so a layer without any stays as it is.
            order(layer, n);
        }
    });
    return true;
}

bool selectedAt(TWorkflowLayer *layer, int i)
{
    // i is a z-order index into the layer's own objects, 0 at the bottom.
    return layer->Objects()[size_t(i)]->SelectState() != 0;
}

} // namespace

bool BringForward(TWorkflowEngineCore &core)
{
    return reorder(core, TUndoRedoClass::ukBringForward, [](TWorkflowLayer *layer, int n) {
        // Walking downwards lets a run of selected objects rise together: with A and B selected
        // below an unselected C, B moves above C first, then A, giving C, A, B from the bottom. An
        // upward walk would leave A stuck below B.
        for (int i = n - 2; i >= 0; --i)
            if (selectedAt(layer, i) && !selectedAt(layer, i + 1))
                layer->MoveObject(i, i + 1);
    });
}

bool SendBackward(TWorkflowEngineCore &core)
{
    return reorder(core, TUndoRedoClass::ukSendBackward, [](TWorkflowLayer *layer, int n) {
        // Walking upwards lets a run of selected objects sink one place together, the bottom one
        // first.
        for (int i = 1; i < n; ++i)
            if (selectedAt(layer, i) && !selectedAt(layer, i - 1))
                layer->MoveObject(i, i - 1);
    });
}

bool BringToFront(TWorkflowEngineCore &core)
{
    return reorder(core, TUndoRedoClass::ukBringToFront, [](TWorkflowLayer *layer, int n) {
        // Each selected object, from the top down, goes to the next free slot from the top, so the
        // selected keep their order: A B C D with A and C selected becomes B D A C.
        int target = n - 1;
        for (int i = n - 1; i >= 0; --i)
            if (selectedAt(layer, i))
                layer->MoveObject(i, target--);
    });
}

bool SendToBack(TWorkflowEngineCore &core)
{
    return reorder(core, TUndoRedoClass::ukSendToBack, [](TWorkflowLayer *layer, int n) {
        // Selected objects gather at the bottom in their own order, placed from the bottom one up.
        int target = 0;
        for (int i = 0; i < n; ++i)
            if (selectedAt(layer, i))
                layer->MoveObject(i, target++);
    });
}

bool Group(TWorkflowEngineCore &core)
{
    const QList<QList<TWorkflowObject *>> byLayer = selectedByLayer(core);
    // Needs at least two top-level objects selected, all on one layer.
    if (byLayer.size() != 1 || byLayer.first().size() < 2)
        return false;
    const QList<TWorkflowObject *> members = byLayer.first();
    TWorkflowLayer *layer = members.first()->Layer();
    step(core, TUndoRedoClass::ukGrouping, [&] {
        // members is in z-order, so its last is the topmost member; members join the group in that
        // order.
        const int top = layer->IndexOf(members.last());
        core.Selection()->Clear();
        auto group = std::make_unique<TWorkflowGroup>(layer);
        for (TWorkflowObject *member : members)
            group->AddMember(layer->TakeObject(member));
        // Taking the members out shifts the topmost one's slot down by the member count less one,
        // so the group lands where the topmost member sat among the rest: X A Y B C Z with A, B, C
        // grouped (top 4, three members) gives X Y group Z, the group at index 2.
        TWorkflowObject *added = layer->InsertObject(top - int(members.size()) + 1, std::move(group));
        core.Selection()->SetPrimary(added);
    });
    return true;
}

bool Ungroup(TWorkflowEngineCore &core)
{
    QList<TWorkflowGroup *> groups;
    // Only selected top-level groups are ungrouped; selected objects that are not groups are
    // passed over.
    for (TWorkflowObject *object : SelectedTopLevel(core))
        if (auto *group = dynamic_cast<TWorkflowGroup *>(object))
            groups.append(group);
    if (groups.isEmpty())
        return false;
    step(core, TUndoRedoClass::ukUngrouping, [&] {
        core.Selection()->Clear();
        QList<TWorkflowObject *> released;
        for (TWorkflowGroup *group : groups) {
            TWorkflowLayer *layer = group->Layer();
            int index = layer->IndexOf(group);
            while (!group->Children().empty()) {
                // Members are taken from the front and inserted one after another just above the
                // group, keeping their order; once the empty group is deleted, the members of a
                // group at index 2 sit at 2, 3 and so on.
                std::unique_ptr<TWorkflowObject> member = group->TakeMember(group->Children().front().get());
                released.append(layer->InsertObject(++index, std::move(member)));
            }
            layer->DeleteObject(group);
        }
        selectAll(core, released);
    });
    return true;
}

namespace {

template <typename F>
bool toPrimary(TWorkflowEngineCore &core, int kind, F apply)
{
    TWorkflowObject *primary = core.Selection()->Primary();
    // Needs a primary and at least one other selected object; the primary's bounds are taken once,
    // before the step, and the primary itself is never changed.
    if (!primary || core.Selection()->Count() < 2)
        return false;
    const Rect p = primary->GetBounds(false);
    step(core, kind, [&] {
        for (TWorkflowObject *object : core.Selection()->Items())
            if (object != primary)
                apply(object, p, object->GetBounds(false));
    });
    return true;
}

} // namespace

bool Align(TWorkflowEngineCore &core, TAlign align)
{
    return toPrimary(core, TUndoRedoClass::ukAligningObjects, [align](TWorkflowObject *o, const Rect &p, const Rect &b) {
        QPoint pos(b.left, b.top);
        switch (align) {
        case alLeft: pos.setX(p.left); break;
        // Centering uses integer division: primary left 100 and width 50 with an object 30 wide
        // gives x = 100 + 10 = 110.
        case alHCenter: pos.setX(p.left + (p.width() - b.width()) / 2); break;
        // Right and bottom put the object's far edge on the primary's right or bottom; the other
        // coordinate is kept.
        case alRight: pos.setX(p.right - b.width()); break;
        case alTop: pos.setY(p.top); break;
        case alVCenter: pos.setY(p.top + (p.height() - b.height()) / 2); break;
        case alBottom: pos.setY(p.bottom - b.height()); break;
        }
        o->SetPosition(pos);
    });
}

bool MakeSameWidth(TWorkflowEngineCore &core)
{
    return toPrimary(core, TUndoRedoClass::ukSameWidth, [](TWorkflowObject *o, const Rect &p, const Rect &b) {
        // Width comes from the primary; the object keeps its own height, and MakeSameHeight works
        // the same way round.
        o->SetSize(QPoint(p.width(), b.height()));
    });
}

bool MakeSameHeight(TWorkflowEngineCore &core)
{
    return toPrimary(core, TUndoRedoClass::ukSameHeight, [](TWorkflowObject *o, const Rect &p, const Rect &b) {
        o->SetSize(QPoint(b.width(), p.height()));
    });
}

bool AlignToGrid(TWorkflowEngineCore &core)
{
    if (core.Selection()->Count() == 0)
        return false;
    const int sx = core.Options()->Grid.SpaceX();
    const int sy = core.Options()->Grid.SpaceY();
    step(core, TUndoRedoClass::ukAligningToGrid, [&] {
        for (TWorkflowObject *object : core.Selection()->Items()) {
            const QPoint pos = object->GetPosition();
            // Each position is snapped to the nearest grid multiple per axis: x 37 with spacing 10
            // gives 3.7, rounded to 4, so 40. Every selected object is moved, group members
            // included.
            object->SetPosition(QPoint(Workflow::RoundEven(double(pos.x()) / sx) * sx,
                                       Workflow::RoundEven(double(pos.y()) / sy) * sy));
        }
    });
    return true;
}

bool SpaceEvenly(TWorkflowEngineCore &core, bool horizontally)
{
    QList<TWorkflowObject *> objects = core.Selection()->Items();
    // Fewer than three objects have nothing to space.
    if (objects.size() < 3)
        return false;
    auto start = [horizontally](const TWorkflowObject *o) {
        const Rect b = o->GetBounds(false);
        return horizontally ? b.left : b.top;
    };
    auto extent = [horizontally](const TWorkflowObject *o) {
        const Rect b = o->GetBounds(false);
        return horizontally ? b.width() : b.height();
    };
    // Ordered by leading edge; stable_sort keeps selection order among equal starts.
    std::stable_sort(objects.begin(), objects.end(),
                     [&](const TWorkflowObject *a, const TWorkflowObject *b) { return start(a) < start(b); });
    qint64 used = 0;
    for (const TWorkflowObject *o : objects)
        used += extent(o);
    // The span runs from the first object's start to the end of the last one by start, so after
    // spacing the first and last stay where they were, up to rounding.
    const qint64 span = qint64(start(objects.last())) + extent(objects.last()) - start(objects.first());
    // For lefts 0, 15 and 50, each 10 wide: used 30, span 60, gap 15, giving lefts 0, 25, 50.
    // Overlapping objects can make the gap negative.
    const double gap = double(span - used) / double(objects.size() - 1);
    step(core, TUndoRedoClass::ukSpacingObjects, [&] {
        double pos = start(objects.first());
        for (TWorkflowObject *o : objects) {
            const QPoint p = o->GetPosition();
            // pos stays a double and only each placed value is rounded, so rounding errors do not
            // add up along the row.
            const int v = Workflow::RoundEven(pos);
            // Only the chosen axis changes.
            o->SetPosition(horizontally ? QPoint(v, p.y()) : QPoint(p.x(), v));
            pos += extent(o) + gap;
        }
    });
    return true;
}

bool AddLayer(TWorkflowEngineCore &core)
{
    TWorkflow *workflow = core.CurrentWorkflow();
    if (!workflow)
        return false;
    step(core, TUndoRedoClass::ukAddingLayer, [&] {
        TWorkflowLayerCollection *layers = workflow->Layers();
        QSet<QString> names;
        for (int i = 0; i < layers->Count(); ++i)
            names.insert(layers->Item(i)->Name());
        int n = layers->Count();
        // Names start from the layer count and count up past any taken name: with "Background" and
        // "Layer 1", the new one is "Layer 2".
        while (names.contains(QStringLiteral("Layer %1").arg(n)))
            ++n;
        // The new layer goes just above the active one, or on top when none is active; it is
        // appended, moved there, and then made active.
        const int at = workflow->ActiveLayer() ? workflow->ActiveLayer()->Index() + 1 : layers->Count();
        TWorkflowLayer *layer = layers->AddLayer();
        layer->SetName(QStringLiteral("Layer %1").arg(n));
        layers->MoveLayer(layers->Count() - 1, at);
        workflow->SetActiveLayer(layer);
    });
    return true;
}

bool DeleteActiveLayer(TWorkflowEngineCore &core)
{
    TWorkflow *workflow = core.CurrentWorkflow();
    TWorkflowLayer *layer = workflow ? workflow->ActiveLayer() : nullptr;
    // The bottom layer (index 0) is never deleted here, so this command always leaves at least one
    // layer.
    if (!layer || layer->Index() <= 0)
        return false;
    step(core, TUndoRedoClass::ukDeletingLayer, [&] { workflow->Layers()->DeleteLayer(layer->Index()); });
    return true;
}

namespace {

bool moveLayer(TWorkflowEngineCore &core, int kind, int (*target)(int index, int count))
{
    TWorkflow *workflow = core.CurrentWorkflow();
    TWorkflowLayer *layer = workflow ? workflow->ActiveLayer() : nullptr;
    if (!layer)
        return false;
    const int from = layer->Index();
    const int count = workflow->Layers()->Count();
    // The target is clamped to the layer range; when that leaves the layer in place, as when
    // bringing the top layer forward, nothing is recorded and false comes back.
    const int to = qBound(0, target(from, count), count - 1);
    if (to == from)
        return false;
    step(core, kind, [&] { workflow->Layers()->MoveLayer(from, to); });
    return true;
}

} // namespace

bool BringLayerForward(TWorkflowEngineCore &core)
{
    return moveLayer(core, TUndoRedoClass::ukBringLayerForward, [](int i, int) { return i + 1; });
}

bool SendLayerBackward(TWorkflowEngineCore &core)
{
    return moveLayer(core, TUndoRedoClass::ukSendLayerBackward, [](int i, int) { return i - 1; });
}

bool BringLayerToFront(TWorkflowEngineCore &core)
{
    return moveLayer(core, TUndoRedoClass::ukBringLayerToFront, [](int, int n) { return n - 1; });
}

bool SendLayerToBack(TWorkflowEngineCore &core)
{
    return moveLayer(core, TUndoRedoClass::ukSendLayerToBack, [](int, int) { return 0; });
}

} // namespace TWorkflowCommands
