/*
 * Implements the geometry, hit testing, protection and persistence shared by diagram objects.
 * Coordinates are kept in model units and mapped to screen units through an engine reached via
 * layer and workflow. Without an engine, model and screen bounds coincide and the zoom is 1.
 * Protection flags filter edits in SetPosition and SetSize and filter hit kinds in protect, while
 * loading writes the stored geometry directly.
 */
#include "TWorkflowObject.h"

#include "TSelection.h"
#include "TWorkflow.h"
#include "TWorkflowEngineCore.h"
#include "TWorkflowGroup.h"
#include "TWorkflowLayer.h"
#include "TWorkflowStyle.h"
#include "TWorkflowStyleManager.h"
#include "WmlDom.h"
#include "WmlReadContext.h"
#include "WmlValues.h"
#include "WmlWriter.h"

using Workflow::Rect;
using Workflow::RoundEven;

TWorkflowObject::TWorkflowObject(TWorkflowLayer *layer) : m_layer(layer)
{
    init();
}

// The layer comes from the group, so a member created for a group can already reach the engine in
// init.
TWorkflowObject::TWorkflowObject(TWorkflowGroup *group) : m_layer(group ? group->Layer() : nullptr), m_group(group)
{
    init();
}

void TWorkflowObject::init()
{
    m_id = QUuid::createUuid();
    m_selectState = 0;
    m_hidden = false;
    TWorkflowEngineCore *engine = Engine();
    // Without an engine or style manager, the style is built with a null style collection.
    TWorkflowStyleCollection *styles = engine && engine->Styles() ? engine->Styles()->Styles() : nullptr;
    m_style = std::make_unique<TWorkflowStyle>(styles, this);
}

TWorkflowObject::~TWorkflowObject()
{
    // A freed object must not stay in the selection.
    if (m_selectState != 0)
        if (TWorkflowEngineCore *engine = Engine())
            engine->Selection()->Remove(this);
}

TWorkflowEngineCore *TWorkflowObject::Engine() const
{
    TWorkflow *workflow = Workflow();
    return workflow ? workflow->Engine() : nullptr;
}

TWorkflow *TWorkflowObject::Workflow() const
{
    return m_layer ? m_layer->Workflow() : nullptr;
}

double TWorkflowObject::zoom() const
{
    const TWorkflowEngineCore *engine = Engine();
    return engine ? engine->Zoom() : 1.0;
}

void TWorkflowObject::SetPosition(QPoint p)
{
    if (p == QPoint(m_x, m_y))
        return;
    // Each protected axis keeps its old value, while the other axis still takes the new one.
    if (!m_info.ProtectXPosition)
        m_x = p.x();
    if (!m_info.ProtectYPosition)
        m_y = p.y();
}

QPoint TWorkflowObject::GetPosition() const
{
    return QPoint(m_x, m_y);
}

void TWorkflowObject::SetSize(QPoint size)
{
    if (size == QPoint(m_width, m_height))
        return;
    if (!m_info.ProtectWidth)
        m_width = size.x();
    if (!m_info.ProtectHeight)
        m_height = size.y();
}

QPoint TWorkflowObject::GetSize() const
{
    return QPoint(m_width, m_height);
}

Rect TWorkflowObject::GetBounds(bool screen) const
{
    // The sums are computed in 64 bits and clamped, so an x near the int limit plus a large width
    // does not wrap around.
    const Rect r{m_x, m_y, Workflow::ClampCoordinate(qint64(m_x) + m_width),
                 Workflow::ClampCoordinate(qint64(m_y) + m_height)};
    if (!screen)
        return r;
    const TWorkflowEngineCore *engine = Engine();
    return engine ? engine->ModelToScreen(r) : r;
}

int TWorkflowObject::HalfPenWidth() const
{
    return m_style->Line()->HalfWidth(zoom());
}

Rect TWorkflowObject::HandleFrame() const
{
    const qint64 w = HalfPenWidth();
    return GetBounds(true).grown(w + 5, w + 5, w + 6, w + 6);
}

Rect TWorkflowObject::HandleRect(THitKind kind) const
{
    const Rect R = HandleFrame();
    // Example: a frame 100 wide gives cx = left + 47, so the 6-wide middle handle spans left+47 to
    // left+53, centred.
    const int cx = R.left + (R.width() - 6) / 2;
    const int cy = R.top + (R.height() - 6) / 2;
    switch (kind) {
    case hkTopLeft: return {R.left, R.top, R.left + 6, R.top + 6};
    case hkTop: return {cx, R.top, cx + 6, R.top + 6};
    case hkTopRight: return {R.right - 6, R.top, R.right, R.top + 6};
    case hkLeft: return {R.left, cy, R.left + 6, cy + 6};
    case hkRight: return {R.right - 6, cy, R.right, cy + 6};
    case hkBottomLeft: return {R.left, R.bottom - 6, R.left + 6, R.bottom};
    case hkBottom: return {cx, R.bottom - 6, cx + 6, R.bottom};
    case hkBottomRight: return {R.right - 6, R.bottom - 6, R.right, R.bottom};
    default: return {};
    }
}

THitKind TWorkflowObject::baseHitTest(int x, int y) const
{
    // Handles exist only while the object is selected. They are tested before the body in enum
    // order from hkTopLeft, so where handles overlap on a small object the first matching square
    // wins.
    if (m_selectState != 0)
        for (int k = hkTopLeft; k <= hkBottomRight; ++k)
            if (HandleRect(THitKind(k)).contains(x, y))
                return THitKind(k);
    return GetBounds(true).contains(x, y) ? hkBody : hkNone;
}

THitKind TWorkflowObject::protect(THitKind kind) const
{
    // ProtectSelection is checked first, so a corner or side handle turned into hkBody below is
    // still returned even for a selection-protected object. Example: with ProtectWidth set,
    // hkTopLeft becomes hkBody, so a drag moves the object instead of resizing it.
    if (m_info.ProtectSelection && kind == hkBody)
        return hkNone;
    const bool corner = kind == hkTopLeft || kind == hkTopRight || kind == hkBottomLeft || kind == hkBottomRight;
    if ((m_info.ProtectWidth || m_info.ProtectHeight) && corner)
        return hkBody;
    if (m_info.ProtectWidth && (kind == hkLeft || kind == hkRight))
        return hkBody;
    if (m_info.ProtectHeight && (kind == hkTop || kind == hkBottom))
        return hkBody;
    return kind;
}

THitKind TWorkflowObject::HitTest(int x, int y) const
{
    return protect(baseHitTest(x, y));
}

bool TWorkflowObject::IsInsideRect(const Rect &screenRect) const
{
    return GetBounds(true).inside(screenRect) && !m_info.ProtectSelection;
}

Rect TWorkflowObject::GetPaintBounds() const
{
    const qint64 w = HalfPenWidth();
    // The margins are two larger than HandleFrame's on each side, so repainting these bounds also
    // covers the handles.
    Rect r = GetBounds(true).grown(w + 7, w + 7, w + 8, w + 8);
    const TWShadowStyle *shadow = m_style->Shadow()->Resolve();
    if (shadow->Visible()) {
        const double z = zoom();
        const qint64 ox = RoundEven(shadow->OffsetX() * z);
        const qint64 oy = RoundEven(shadow->OffsetY() * z);
        // A negative shadow offset widens the left or top margin, and a positive one widens the
        // right or bottom margin. Example: OffsetX -4 at zoom 2 adds 8 on the left.
        r = r.grown(ox < 0 ? -ox : 0, oy < 0 ? -oy : 0, ox > 0 ? ox : 0, oy > 0 ? oy : 0);
    }
    return r;
}

void TWorkflowObject::SetBounds(int x, int y, int width, int height)
{
    SetPosition(QPoint(x, y));
    SetSize(QPoint(width, height));
}

void TWorkflowObject::SetBoundsRect(const Rect &r)
{
    SetBounds(r.left, r.top, r.width(), r.height());
}

void TWorkflowObject::OffsetBy(int dx, int dy)
{
    // Unlike SetPosition, this ignores the protection flags; each 64-bit sum is clamped.
    m_x = Workflow::ClampCoordinate(qint64(m_x) + dx);
    m_y = Workflow::ClampCoordinate(qint64(m_y) + dy);
}

void TWorkflowObject::ScaleByPercent(double px, double py)
{
    // Example: a 200 by 100 object at px 50 and py 150 asks for 100 by 150, which SetSize may
    // partly refuse under protection.
    SetSize(QPoint(RoundEven(m_width * px / 100.0), RoundEven(m_height * py / 100.0)));
}

void TWorkflowObject::ScaleByFactor(float fx, float fy)
{
    SetSize(QPoint(RoundEven(m_width * double(fx)), RoundEven(m_height * double(fy))));
}

void TWorkflowObject::saveHeader(WmlWriter &w) const
{
    // The virtual getters are used, so a group writes the geometry of its members' union.
    const QPoint pos = GetPosition();
    const QPoint size = GetSize();
    w.AttributeAscii("id", Wml::GuidText(m_id).view());
    w.AttributeRaw("class", ClassName());
    w.AttributeAscii("x", Wml::IntText(pos.x()).view());
    w.AttributeAscii("y", Wml::IntText(pos.y()).view());
    w.AttributeAscii("width", Wml::IntText(size.x()).view());
    w.AttributeAscii("height", Wml::IntText(size.y()).view());
}

void TWorkflowObject::SaveToXml(WmlWriter &w) const
{
    w.StartElement("object");
    saveHeader(w);
    // The order is fixed: header, subclass attributes, info, style, and then the body, which a
    // group fills with its member elements.
    extraAttributes(w);
    m_info.SaveToXml(w);
    m_style->SaveToXml(w);
    saveBody(w);
    w.EndElement();
}

void TWorkflowObject::loadCommon(const WmlElement &e)
{
    if (const auto id = e.attributeBytes("id"))
        m_id = Wml::ParseGuid(*id, m_id);
    // Position and size are taken as stored; protection is for edits.
    auto read = [&e](const char *name, int &value) {
        // A missing attribute leaves the value as it was.
        if (const auto t = e.attributeBytes(name))
            value = Workflow::ClampCoordinate(Wml::ParseInt(*t));
    };
    read("x", m_x);
    read("y", m_y);
    const QPoint size = GetSize();
    int width = size.x();
    int height = size.y();
    read("width", width);
    read("height", height);
    m_width = width;
    m_height = height;
    m_info.LoadFromXml(e);
    if (const WmlElement style = e.firstChild("style"))
        m_style->LoadFromXml(style);
}

void TWorkflowObject::LoadFromXml(const WmlElement &e, WmlReadContext &)
{
    loadCommon(e);
}
