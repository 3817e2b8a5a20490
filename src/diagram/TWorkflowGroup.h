#pragma once

#include "TWorkflowObject.h"

#include <memory>
#include <vector>

// Objects moved, sized and hit as one. The group owns its members; its position
// and size are those of the union of its members.
class TWorkflowGroup : public TWorkflowObject
{
public:
    using TWorkflowObject::TWorkflowObject;
    ~TWorkflowGroup() override;

    QString ClassName() const override { return QStringLiteral("TWorkflowGroup"); }

    const std::vector<std::unique_ptr<TWorkflowObject>> &Children() const { return m_children; }
    // Appends a member (its Group and Layer follow the group).
    TWorkflowObject *AddMember(std::unique_ptr<TWorkflowObject> object);
    // Takes a member out of the group; the caller owns it.
    std::unique_ptr<TWorkflowObject> TakeMember(TWorkflowObject *object);

    void SetPosition(QPoint p) override;
    QPoint GetPosition() const override;
    void SetSize(QPoint size) override;
    QPoint GetSize() const override;
    Workflow::Rect GetBounds(bool screen) const override;
    void LoadFromXml(const WmlElement &e, WmlReadContext &context) override;
    THitKind HitTest(int x, int y) const override;
    bool IsInsideRect(const Workflow::Rect &screenRect) const override;
    Workflow::Rect GetPaintBounds() const override;
    void OffsetBy(int dx, int dy) override;
    void ScaleByPercent(double px, double py) override;
    void ScaleByFactor(float fx, float fy) override;
    // The last member whose hit test gives the body, or none.
    TWorkflowObject *ChildAt(int x, int y) const;

protected:
    void saveBody(WmlWriter &w) const override;

private:
    friend class TWorkflowLayer;
    void setLayerDeep(TWorkflowLayer *layer);
    std::vector<std::unique_ptr<TWorkflowObject>> m_children;
};
