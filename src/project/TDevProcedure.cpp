/*
 * Reads and writes a procedure's milestone reference and title on top of the base item's XML.
 */
#include "TDevProcedure.h"

#include "XmlValues.h"

void TDevProcedure::SaveToXml(XmlNode *e) const
{
    TBaseStructItem::SaveToXml(e);
    // A null milestone writes no attribute.
    if (!MilestoneUid.isNull())
        Xml::writeAttrGuid(e, QStringLiteral("milestone"), MilestoneUid);
    Xml::writeAttr(e, QStringLiteral("title"), Title);
}

void TDevProcedure::LoadFromXml(const XmlNode *e)
{
    TBaseStructItem::LoadFromXml(e);
    SetMilestone(Xml::readAttrGuid(e, QStringLiteral("milestone")));
    Title = Xml::readAttr(e, QStringLiteral("title"));
}
