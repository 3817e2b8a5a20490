/*
 * Milestone publishing options: three switches and template text, saved as attributes and a CDATA
 * element after the base collection id. The constructor registers the placeholders a milestone
 * page can use, then sets the defaults.
 */
#include "TMilestonesPublishSettings.h"

#include "XmlValues.h"

TMilestonesPublishSettings::TMilestonesPublishSettings(const TPublishArea &area)
    : TBasePublishSettings(area)
{
    Template.DescribeParam(QStringLiteral("VERSION"), QStringLiteral("Version of current Milestone"));
    Template.DescribeParam(QStringLiteral("STATUS"), QStringLiteral("Status of current Milestone"));
    Template.DescribeParam(QStringLiteral("CODE"), QStringLiteral("Code Description of current Milestone"));
    Template.DescribeParam(QStringLiteral("PLANNED"), QStringLiteral("Planned Release Date of current Milestone"));
    Template.DescribeParam(QStringLiteral("EFFECTIVE"), QStringLiteral("Effective Release Date of current Milestone"));
    Template.DescribeParam(QStringLiteral("COMMENT"), QStringLiteral("Comment of current Milestone"));
    Template.DescribeParam(QStringLiteral("SUBMILESTONES"), QStringLiteral("List of sub-milestones"));
    Template.DescribeParam(QStringLiteral("REFERENCES"), QStringLiteral("References List"));
    Reset();
}

void TMilestonesPublishSettings::Reset()
{
    GenerateIndex = true;
    IncludeLinks = true;
    IncludeSubMilestones = true;
}

void TMilestonesPublishSettings::LoadFromXml(const XmlNode *element)
{
    // Reset runs first and the reads pass the fresh defaults, so an attribute missing from the
    // element yields true rather than the value held before loading.
    Reset();
    GenerateIndex = Xml::readAttrBool(element, QStringLiteral("generate-index"), GenerateIndex);
    IncludeLinks = Xml::readAttrBool(element, QStringLiteral("inc-links"), IncludeLinks);
    IncludeSubMilestones = Xml::readAttrBool(element, QStringLiteral("inc-sub-milestones"), IncludeSubMilestones);
    // Only the text is stored; Template keeps its registered placeholders and is not filled from
    // this text here.
    TemplateText = Xml::readCData(element, QStringLiteral("template"));
}

void TMilestonesPublishSettings::SaveToXml(XmlNode *element) const
{
    // The base writes the collection attribute that TPublishProfile::LoadFromXml matches against
    // AreaId when reading back.
    TBasePublishSettings::SaveToXml(element);
    Xml::writeAttrBool(element, QStringLiteral("generate-index"), GenerateIndex);
    Xml::writeAttrBool(element, QStringLiteral("inc-links"), IncludeLinks);
    Xml::writeAttrBool(element, QStringLiteral("inc-sub-milestones"), IncludeSubMilestones);
    Xml::writeCData(element, QStringLiteral("template"), TemplateText);
}
