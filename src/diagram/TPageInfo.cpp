/*
 * Saves zoom, background colour and page size as a pageinfo element and reads them back, clamping
 * the page size through Workflow::ClampCoordinate.
 */
#include "TPageInfo.h"

#include "WmlDom.h"
#include "WmlValues.h"
#include "WmlWriter.h"

void TPageInfo::SaveToXml(WmlWriter &w) const
{
    w.StartElement("pageinfo");
    w.TextAscii("zoom", Wml::FloatText(Zoom).view());
    w.TextAscii("bgcolor", Wml::RgbText(BgColor).view());
    w.TextAscii("pagewidth", Wml::IntText(PageWidth).view());
    w.TextAscii("pageheight", Wml::IntText(PageHeight).view());
    w.EndElement();
}

void TPageInfo::LoadFromXml(const WmlElement &workflowElement)
{
    const WmlElement e = workflowElement.firstChild("pageinfo");
    if (!e)
        return;
    // Without a pageinfo element nothing changes; with one, an earlier zoom does not survive when
    // zoom is absent.
    Zoom = 1.0f;
    Wml::ReadFloat(e, "zoom", Zoom);
    Wml::ReadRgb(e, "bgcolor", BgColor);
    Wml::ReadInt(e, "pagewidth", PageWidth);
    Wml::ReadInt(e, "pageheight", PageHeight);
    PageWidth = Workflow::ClampCoordinate(PageWidth);
    PageHeight = Workflow::ClampCoordinate(PageHeight);
}
