#include "TWorkflowShape.h"

#include "TWorkflow.h"
#include "WmlDom.h"
#include "WmlReadContext.h"
#include "WmlValues.h"
#include "WmlWriter.h"

TWorkflowShape::TWorkflowShape(TWorkflowLayer *layer) : TWorkflowObject(layer) {}

TWorkflowShape::TWorkflowShape(TWorkflowGroup *group) : TWorkflowObject(group) {}

TWorkflowShape::~TWorkflowShape() = default;

void TWorkflowShape::SetHasSubworkflow(bool value)
{
    if (value == HasSubworkflow())
        return;
    if (value)
        m_subworkflow = std::make_unique<TWorkflow>(Engine(), Workflow(), this);
    else
        m_subworkflow.reset();
}

bool TWorkflowShape::BuildPath(QPainterPath &) const
{
    return false;
}

void TWorkflowShape::extraAttributes(WmlWriter &w) const
{
    w.AttributeAscii("workflow", Wml::BoolText(HasSubworkflow()));
}

void TWorkflowShape::saveBody(WmlWriter &w) const
{
    w.TextElement("text", m_text);
    if (m_subworkflow)
        m_subworkflow->SaveToXml(w);
}

void TWorkflowShape::LoadFromXml(const WmlElement &e, WmlReadContext &context)
{
    loadCommon(e);
    Wml::ReadString(e, "text", m_text);
    // Starting from the current state means a missing attribute leaves the nested workflow as it
    // is.
    bool has = HasSubworkflow();
    Wml::ReadAttrBool(e, "workflow", has);
    SetHasSubworkflow(has);
    if (m_subworkflow) {
        context.enter();
        m_subworkflow->LoadFromXml(e, context);
        context.leave();
    }
}
