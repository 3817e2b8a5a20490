#include "TPageInfo.h"

#include "WmlDom.h"
#include "WmlValues.h"
#include "WmlWriter.h"

void TPageInfo::SaveToXml(WmlWriter &w) const
{
    w.StartElement("pageinfo");
    w.TextElement("zoom", Wml::FormatFloat(Zoom));
    w.TextElement("bgcolor", Wml::FormatRgb(BgColor));
    w.TextElement("pagewidth", Wml::FormatInt(PageWidth));
    w.TextElement("pageheight", Wml::FormatInt(PageHeight));
    w.EndElement();
}

void TPageInfo::LoadFromXml(const WmlElement &workflowElement)
{
    const WmlElement e = workflowElement.firstChild("pageinfo");
    if (!e)
        return;
    Zoom = 1.0f;
    Wml::ReadFloat(e, "zoom", Zoom);
    Wml::ReadRgb(e, "bgcolor", BgColor);
    Wml::ReadInt(e, "pagewidth", PageWidth);
    Wml::ReadInt(e, "pageheight", PageHeight);
    PageWidth = Workflow::ClampCoordinate(PageWidth);
    PageHeight = Workflow::ClampCoordinate(PageHeight);
}
