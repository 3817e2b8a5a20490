/*
 * Publish settings for roadmaps. The constructor describes seven template parameters on Template,
 * each with a display text, then calls Reset, which sets grouping to categories. Only the template
 * text is read from and written to XML, as CDATA under the key "template".
 */
#include "TRoadmapsPublishSettings.h"

#include "XmlValues.h"

TRoadmapsPublishSettings::TRoadmapsPublishSettings(const TPublishArea &area)
    : TBasePublishSettings(area)
{
    Template.DescribeParam(QStringLiteral("TITLE"), QStringLiteral("Title of current Roadmap"));
    Template.DescribeParam(QStringLiteral("STATUS"), QStringLiteral("Status of current Roadmap"));
    Template.DescribeParam(QStringLiteral("COMMENT"), QStringLiteral("Comment of current Roadmap"));
    Template.DescribeParam(QStringLiteral("CATEGORY"), QStringLiteral("Current Category"));
    Template.DescribeParam(QStringLiteral("TYPE"), QStringLiteral("Current Type"));
    Template.DescribeParam(QStringLiteral("ITEM"), QStringLiteral("Current Item"));
    Template.DescribeParam(QStringLiteral("DESCRIPTION"), QStringLiteral("Current Description"));
    Reset();
}

void TRoadmapsPublishSettings::Reset()
{
    GroupBy = gbCategory;
}

void TRoadmapsPublishSettings::LoadFromXml(const XmlNode *element)
{
    TemplateText = Xml::readCData(element, QStringLiteral("template"));
}

void TRoadmapsPublishSettings::SaveToXml(XmlNode *element) const
{
    // The base settings are written first, so the template element follows whatever the base class
    // writes into the same element.
    TBasePublishSettings::SaveToXml(element);
    Xml::writeCData(element, QStringLiteral("template"), TemplateText);
}
