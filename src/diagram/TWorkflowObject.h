#pragma once

#include "TObjectInfo.h"
#include "WorkflowTypes.h"

#include <QPoint>
#include <QUuid>
#include <memory>

class TWorkflowEngineCore;
class TWorkflowLayer;
class TWorkflowGroup;
class TWorkflowStyle;
class TWorkflow;
class WmlWriter;
class WmlElement;
struct WmlReadContext;

// The base of every diagram object: a rectangle in model coordinates with an
// identity, a style of its own, information and protection.
class TWorkflowObject
{
public:
    // An object on a layer (top level) or inside a group; it is not yet listed in
    // either: the caller appends it.
    explicit TWorkflowObject(TWorkflowLayer *layer);
    explicit TWorkflowObject(TWorkflowGroup *group);
    virtual ~TWorkflowObject();
    TWorkflowObject(const TWorkflowObject &) = delete;
    TWorkflowObject &operator=(const TWorkflowObject &) = delete;

    virtual QString ClassName() const = 0;

    const QUuid &Id() const { return m_id; }
    void SetId(const QUuid &id) { m_id = id; }
    int X() const { return m_x; }
    int Y() const { return m_y; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int SelectState() const { return m_selectState; }
    bool Hidden() const { return m_hidden; }
    void SetHidden(bool hidden) { m_hidden = hidden; }
    TWorkflowStyle *Style() const { return m_style.get(); }
    TObjectInfo &Info() { return m_info; }
    const TObjectInfo &Info() const { return m_info; }
    TWorkflowEngineCore *Engine() const;
    TWorkflowLayer *Layer() const { return m_layer; }
    TWorkflowGroup *Group() const { return m_group; }
    // The workflow holding the object's layer.
    TWorkflow *Workflow() const;

    virtual void SetPosition(QPoint p);
    virtual QPoint GetPosition() const;
    virtual void SetSize(QPoint size);
    virtual QPoint GetSize() const;
    virtual Workflow::Rect GetBounds(bool screen) const;
    virtual void SaveToXml(WmlWriter &w) const;
    virtual void LoadFromXml(const WmlElement &e, WmlReadContext &context);
    virtual THitKind HitTest(int x, int y) const;
    virtual bool IsInsideRect(const Workflow::Rect &screenRect) const;
    virtual Workflow::Rect GetPaintBounds() const;
    virtual void SetBounds(int x, int y, int width, int height);
    virtual void SetBoundsRect(const Workflow::Rect &r);
    virtual void OffsetBy(int dx, int dy);
    virtual void ScaleByPercent(double px, double py);
    virtual void ScaleByFactor(float fx, float fy);

    // Half the outline's pen width at the shown zoom.
    int HalfPenWidth() const;
    // The rectangle the handles sit on: screen bounds grown by half the pen width + 5.
    Workflow::Rect HandleFrame() const;
    // The square of a handle kind (hkTopLeft .. hkBottomRight).
    Workflow::Rect HandleRect(THitKind kind) const;

protected:
    // The hit kind of handles and body before protection.
    THitKind baseHitTest(int x, int y) const;
    // Applies the protection flags to a hit kind.
    THitKind protect(THitKind kind) const;
    // Position and size attributes as written.
    void saveHeader(WmlWriter &w) const;
    void loadCommon(const WmlElement &e);
    double zoom() const;

private:
    friend class TSelection;
    friend class TWorkflowGroup;
    friend class TWorkflowLayer;
    void init();

    QUuid m_id;
    int m_x = 0, m_y = 0, m_width = 0, m_height = 0;
    int m_selectState = 0;
    bool m_hidden = false;
    std::unique_ptr<TWorkflowStyle> m_style;
    TWorkflowLayer *m_layer = nullptr;
    TWorkflowGroup *m_group = nullptr;
    TObjectInfo m_info;

protected:
    // Shape-specific attributes written after the geometry (the group writes none).
    virtual void extraAttributes(WmlWriter &) const {}
    virtual void saveBody(WmlWriter &) const {}
};
