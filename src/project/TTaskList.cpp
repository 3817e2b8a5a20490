/*
 * Writes and reads a task list's XML: the base item's data first, then the milestone uid as an
 * attribute, the title as text and the comment as CDATA.
 */
#include "TTaskList.h"

#include "XmlValues.h"

void TTaskList::SaveToXml(XmlNode *e) const
{
    TBaseStructItem::SaveToXml(e);
    Xml::writeAttrGuid(e, QStringLiteral("milestone"), MilestoneUid);
    Xml::writeText(e, QStringLiteral("title"), Title);
    Xml::writeCData(e, QStringLiteral("comment"), Comment);
}

void TTaskList::LoadFromXml(const XmlNode *e)
{
    TBaseStructItem::LoadFromXml(e);
    SetMilestone(Xml::readAttrGuid(e, QStringLiteral("milestone")));
    Title = Xml::readText(e, QStringLiteral("title"));
    Comment = Xml::readCData(e, QStringLiteral("comment"));
}
