/*
 * Holds a layer's top-level objects in z-order together with its display flags. Insertion moves
 * ownership into the list, sets each object's layer and drops any group link. Taking an object out
 * hands ownership back to the caller. Visibility and lock changes are reported to the engine of
 * the owning workflow, and hit testing walks from the top of the z-order down.
 */
#include "TWorkflowLayer.h"

#include "TWorkflow.h"
#include "TWorkflowEngineCore.h"
#include "TWorkflowGroup.h"
#include "TWorkflowLayerCollection.h"
#include "TWorkflowObject.h"
#include "WmlDom.h"
#include "WmlReadContext.h"
#include "WmlValues.h"
#include "WmlWriter.h"
#include "WorkflowClasses.h"

#include <QCoreApplication>

TWorkflowLayer::TWorkflowLayer(TWorkflowLayerCollection *collection)
    : m_collection(collection), m_id(QUuid::createUuid())
{
}

TWorkflowLayer::~TWorkflowLayer()
{
    // Objects are destroyed newest first while the layer is still intact, since an object's
    // destructor can reach the engine through its layer.
    while (!m_objects.empty())
        m_objects.pop_back();
}

TWorkflow *TWorkflowLayer::Workflow() const
{
    return m_collection ? m_collection->Workflow() : nullptr;
}

int TWorkflowLayer::Index() const
{
    return m_collection ? m_collection->IndexOf(this) : -1;
}

namespace {
void notify(TWorkflowLayer *layer, TLayerChange kind)
{
    // Nothing is sent when the layer has no collection, the collection has no workflow, or the
    // workflow has no engine.
    if (TWorkflow *workflow = layer->Workflow())
        if (TWorkflowEngineCore *engine = workflow->Engine())
            engine->LayerChanged(kind, layer);
}
} // namespace

void TWorkflowLayer::SetVisible(bool value)
{
    // Setting the same value returns early, so no duplicate notification is sent.
    if (value == m_visible)
        return;
    m_visible = value;
    notify(this, lcVisibility);
}

void TWorkflowLayer::SetLocked(bool value)
{
    if (value == m_locked)
        return;
    m_locked = value;
    notify(this, lcLock);
}

int TWorkflowLayer::IndexOf(const TWorkflowObject *object) const
{
    for (size_t i = 0; i < m_objects.size(); ++i)
        if (m_objects[i].get() == object)
            return int(i);
    return -1;
}

TWorkflowObject *TWorkflowLayer::AddObject(std::unique_ptr<TWorkflowObject> object)
{
    return InsertObject(int(m_objects.size()), std::move(object));
}

TWorkflowObject *TWorkflowLayer::InsertObject(int index, std::unique_ptr<TWorkflowObject> object)
{
    object->m_layer = this;
    object->m_group = nullptr;
    if (auto *group = dynamic_cast<TWorkflowGroup *>(object.get()))
        group->setLayerDeep(this);
    // An out-of-range index is clamped: with three objects, an index of -5 inserts at 0 and an
    // index of 99 appends at 3.
    index = qBound(0, index, int(m_objects.size()));
    auto it = m_objects.insert(m_objects.begin() + index, std::move(object));
    return it->get();
}

std::unique_ptr<TWorkflowObject> TWorkflowLayer::TakeObject(TWorkflowObject *object)
{
    const int index = IndexOf(object);
    // An object that is not a top-level object of this layer returns nullptr and leaves the list
    // unchanged.
    if (index < 0)
        return nullptr;
    std::unique_ptr<TWorkflowObject> taken = std::move(m_objects[size_t(index)]);
    m_objects.erase(m_objects.begin() + index);
    return taken;
}

void TWorkflowLayer::DeleteObject(TWorkflowObject *object)
{
    // Destroying the taken object runs its destructor, which removes it from the selection. For an
    // unknown object this resets an empty pointer and does nothing.
    TakeObject(object).reset();
}

void TWorkflowLayer::MoveObject(int from, int to)
{
    const int n = int(m_objects.size());
    // Out-of-range or equal indices are ignored. Example: with three objects, moving from 0 to 2
    // erases the bottom object and reinserts it at index 2, the top, so `to` is the index in the
    // final order.
    if (from < 0 || from >= n || to < 0 || to >= n || from == to)
        return;
    std::unique_ptr<TWorkflowObject> moved = std::move(m_objects[size_t(from)]);
    m_objects.erase(m_objects.begin() + from);
    m_objects.insert(m_objects.begin() + to, std::move(moved));
}

TWorkflowObject *TWorkflowLayer::CreateObject(const QString &className)
{
    std::unique_ptr<TWorkflowObject> object = WorkflowClasses::Create(className, this, nullptr);
    // Create returns nothing for an unregistered class name, and in that case no object is added.
    return object ? AddObject(std::move(object)) : nullptr;
}

TWorkflowObject *TWorkflowLayer::HitTest(int x, int y, THitKind *kind) const
{
    // The kind is reset first, so a caller sees hkNone on every miss, including a hidden or
    // removing layer.
    if (kind)
        *kind = hkNone;
    if (!m_visible || m_removing)
        return nullptr;
    // Walking from the last object down returns the top-most hit.
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it) {
        const THitKind k = (*it)->HitTest(x, y);
        if (k != hkNone) {
            if (kind)
                *kind = k;
            return it->get();
        }
    }
    return nullptr;
}

Workflow::Rect TWorkflowLayer::GetBounds() const
{
    Workflow::Rect r;
    for (const auto &object : m_objects)
        r = r.united(object->GetBounds(true));
    return r;
}

void TWorkflowLayer::SaveToXml(WmlWriter &w) const
{
    w.StartElement("layer");
    w.AttributeAscii("id", Wml::GuidText(m_id).view());
    w.Attribute("name", m_name);
    w.AttributeAscii("visible", Wml::BoolText(m_visible));
    w.AttributeAscii("print", Wml::BoolText(m_print));
    w.AttributeAscii("locked", Wml::BoolText(m_locked));
    for (const auto &object : m_objects)
        object->SaveToXml(w);
    w.EndElement();
}

void TWorkflowLayer::LoadFromXml(const WmlElement &e, WmlReadContext &context)
{
    if (const auto id = e.attributeBytes("id"))
        m_id = Wml::ParseGuid(*id, m_id);
    m_name = e.attribute("name").value_or(QString());
    // A missing flag reads as false: such a layer comes back hidden.
    m_visible = Wml::ParseBool(e.attribute("visible").value_or(QString()));
    m_print = Wml::ParseBool(e.attribute("print").value_or(QString()));
    m_locked = Wml::ParseBool(e.attribute("locked").value_or(QString()));
    // Objects are appended after any the layer already holds, in document order, so later elements
    // sit higher in the z-order.
    for (const WmlElement &objectElement : e.children("object")) {
        const QString className = objectElement.attribute("class").value_or(QString());
        std::unique_ptr<TWorkflowObject> object = WorkflowClasses::Create(className, this, nullptr);
        if (!object) {
            context.warnings.append(
                QCoreApplication::translate("Workflow", "Unknown object class \"%1\" skipped.").arg(className));
            continue;
        }
        object->LoadFromXml(objectElement, context);
        AddObject(std::move(object));
    }
}
