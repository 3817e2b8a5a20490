/*
 * Reads and writes a roadmap's XML element: the base item fields first, then the milestone guid
 * and status key as attributes, the title as text and the comment as CDATA, with loading reading
 * them back in that order.
 */
#include "TRoadmap.h"

#include "ItemStatus.h"
#include "XmlValues.h"

QString TRoadmap::GetColumnText() const
{
    return StatusNameOf(Status);
}

void TRoadmap::SaveToXml(XmlNode *e) const
{
    TBaseStructItem::SaveToXml(e);
    Xml::writeAttrGuid(e, QStringLiteral("milestone"), MilestoneUid);
    Xml::writeAttr(e, QStringLiteral("status"), StatusKeyOf(Status));
    Xml::writeText(e, QStringLiteral("title"), Title);
    Xml::writeCData(e, QStringLiteral("comment"), Comment);
}

void TRoadmap::LoadFromXml(const XmlNode *e)
{
    TBaseStructItem::LoadFromXml(e);
    SetMilestone(Xml::readAttrGuid(e, QStringLiteral("milestone")));
    // The stored key is turned back into the numeric Status that StatusNameOf shows in the tree's
    // side column.
    Status = StatusFromKey(Xml::readAttr(e, QStringLiteral("status")));
    Title = Xml::readText(e, QStringLiteral("title"));
    Comment = Xml::readCData(e, QStringLiteral("comment"));
}
