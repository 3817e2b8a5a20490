/*
 * Treats a set of owned objects as one diagram object whose bounds are the union of its members'
 * bounds. Moves, resizes, scaling and hit tests are passed down to the members. AddMember and
 * setLayerDeep keep the Layer pointer of every member, nested groups included, equal to the
 * group's. Resizing maps each member relative to the group's fixed top-left corner.
 */
#include "TWorkflowGroup.h"

#include "AppError.h"
#include "TWorkflowLayer.h"
#include "WmlDom.h"
#include "WmlReadContext.h"
#include "WmlWriter.h"
#include "WorkflowClasses.h"

#include <QCoreApplication>

using Workflow::Rect;
using Workflow::RoundEven;

TWorkflowGroup::~TWorkflowGroup()
{
    // Members go newest first, which keeps the style list's bookkeeping cheap.
    while (!m_children.empty())
        m_children.pop_back();
}

void TWorkflowGroup::setLayerDeep(TWorkflowLayer *layer)
{
    // Nested groups are walked recursively, so a member several levels down also points to the new
    // layer.
    for (auto &child : m_children) {
        child->m_layer = layer;
        if (auto *group = dynamic_cast<TWorkflowGroup *>(child.get()))
            group->setLayerDeep(layer);
    }
}

TWorkflowObject *TWorkflowGroup::AddMember(std::unique_ptr<TWorkflowObject> object)
{
    object->m_group = this;
    object->m_layer = Layer();
    if (auto *group = dynamic_cast<TWorkflowGroup *>(object.get()))
        group->setLayerDeep(Layer());
    m_children.push_back(std::move(object));
    return m_children.back().get();
}

std::unique_ptr<TWorkflowObject> TWorkflowGroup::TakeMember(TWorkflowObject *object)
{
    // The search is by address over direct members only, so an object inside a nested group yields
    // nullptr and nothing changes.
    for (auto it = m_children.begin(); it != m_children.end(); ++it) {
        if (it->get() == object) {
            std::unique_ptr<TWorkflowObject> taken = std::move(*it);
            m_children.erase(it);
            taken->m_group = nullptr;
            return taken;
        }
    }
    return nullptr;
}

QPoint TWorkflowGroup::GetPosition() const
{
    const Rect r = GetBounds(false);
    return QPoint(r.left, r.top);
}

QPoint TWorkflowGroup::GetSize() const
{
    const Rect r = GetBounds(false);
    return QPoint(r.width(), r.height());
}

Rect TWorkflowGroup::GetBounds(bool screen) const
{
    Rect r;
    for (const auto &child : m_children)
        r = r.united(child->GetBounds(screen));
    return r;
}

// Members follow only the axes the group's protection lets move.
void TWorkflowGroup::SetPosition(QPoint p)
{
    // The old position is the union's top-left, read before any change, so the deltas below
    // measure the real movement.
    const QPoint previous = GetPosition();
    if (p == previous)
        return;
    TWorkflowObject::SetPosition(p);
    // Example: a group at (100,50) moved to (130,40) with ProtectYPosition set gives dx 30 and dy
    // 0. Members are then shifted with OffsetBy, and the base OffsetBy does not check a member's
    // own protection.
    const int dx = Info().ProtectXPosition ? 0 : p.x() - previous.x();
    const int dy = Info().ProtectYPosition ? 0 : p.y() - previous.y();
    if (dx == 0 && dy == 0)
        return;
    for (auto &child : m_children)
        child->OffsetBy(dx, dy);
}

void TWorkflowGroup::SetSize(QPoint size)
{
    const QPoint current = GetSize();
    if (size == current)
        return;
    TWorkflowObject::SetSize(size);
    // A protected axis or an empty extent keeps its scale.
    const double fx = Info().ProtectWidth || current.x() == 0 ? 1.0 : double(size.x()) / current.x();
    const double fy = Info().ProtectHeight || current.y() == 0 ? 1.0 : double(size.y()) / current.y();
    // Example: a group at x 100 that is 200 wide, widened to 300, gives fx 1.5. A member at x 140
    // and 20 wide then lands at x 160 and becomes 30 wide.
    const QPoint origin = GetPosition();
    for (auto &child : m_children) {
        const QPoint pos = child->GetPosition();
        const QPoint childSize = child->GetSize();
        child->SetPosition(QPoint(RoundEven((pos.x() - origin.x()) * fx) + origin.x(),
                                  RoundEven((pos.y() - origin.y()) * fy) + origin.y()));
        // The member's own SetSize applies its protection, so a protected member may keep its
        // width while its position still moves.
        child->SetSize(QPoint(RoundEven(childSize.x() * fx), RoundEven(childSize.y() * fy)));
    }
}

// Scaling a group scales the members once, through SetSize.
void TWorkflowGroup::ScaleByPercent(double px, double py)
{
    const QPoint size = GetSize();
    // Example: a 200 by 100 group at px 50 and py 200 asks SetSize for 100 by 200.
    SetSize(QPoint(RoundEven(size.x() * px / 100.0), RoundEven(size.y() * py / 100.0)));
}

void TWorkflowGroup::ScaleByFactor(float fx, float fy)
{
    const QPoint size = GetSize();
    SetSize(QPoint(RoundEven(size.x() * double(fx)), RoundEven(size.y() * double(fy))));
}

THitKind TWorkflowGroup::HitTest(int x, int y) const
{
    // The group's own test uses the union bounds and, when the group is selected, its handles.
    // Only a body hit goes on to the members, newest first, so the top-most member wins.
    const THitKind own = TWorkflowObject::HitTest(x, y);
    if (own != hkBody)
        return own == hkNone ? hkNone : own;
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
        const THitKind kind = (*it)->HitTest(x, y);
        if (kind != hkNone)
            return kind;
    }
    return hkNone;
}

bool TWorkflowGroup::IsInsideRect(const Rect &screenRect) const
{
    // A single member inside the rectangle makes the whole group count as inside.
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it)
        if ((*it)->IsInsideRect(screenRect))
            return true;
    return false;
}

Rect TWorkflowGroup::GetPaintBounds() const
{
    Rect r;
    for (const auto &child : m_children)
        r = r.united(child->GetPaintBounds());
    return r;
}

void TWorkflowGroup::OffsetBy(int dx, int dy)
{
    for (auto &child : m_children)
        child->OffsetBy(dx, dy);
}

TWorkflowObject *TWorkflowGroup::ChildAt(int x, int y) const
{
    // Only a body hit counts, so a member's handle hit is passed over, as is a body hit that its
    // protection turned into hkNone.
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it)
        if ((*it)->HitTest(x, y) == hkBody)
            return it->get();
    return nullptr;
}

void TWorkflowGroup::saveBody(WmlWriter &w) const
{
    // Members are written in list order, and LoadFromXml appends them back in that order, so
    // z-order survives a round trip.
    for (const auto &child : m_children)
        child->SaveToXml(w);
}

void TWorkflowGroup::LoadFromXml(const WmlElement &e, WmlReadContext &context)
{
    loadCommon(e);
    context.enter();
    for (const WmlElement &childElement : e.children("object")) {
        const QString className = childElement.attribute("class").value_or(QString());
        // The member is created with the group as its parent rather than a layer; the loop runs
        // between the context's enter and leave calls.
        std::unique_ptr<TWorkflowObject> child = WorkflowClasses::Create(className, nullptr, this);
        if (!child) {
            context.warnings.append(
                QCoreApplication::translate("Workflow", "Unknown object class \"%1\" skipped.").arg(className));
            continue;
        }
        child->LoadFromXml(childElement, context);
        AddMember(std::move(child));
    }
    context.leave();
}
