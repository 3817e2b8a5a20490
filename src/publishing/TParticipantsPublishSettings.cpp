/*
 * Participant report options: an optional list of participants, an optional date range kept as two
 * real numbers that start at today, and template text. Load and save mirror each other, and the
 * base collection id is written first.
 */
#include "TParticipantsPublishSettings.h"

#include "DateTimeUtils.h"
#include "PublishGuids.h"
#include "XmlValues.h"

TParticipantsPublishSettings::TParticipantsPublishSettings(const TPublishArea &area)
    : TBasePublishSettings(area)
{
    // MONTHTOTAL must come before MONTH because replacement follows this order; with MONTH first,
    // the text $MONTHTOTAL would become the month string followed by TOTAL.
    Template.DescribeParam(QStringLiteral("MONTHTOTAL"), QStringLiteral("Total hours in current Month"));
    Template.DescribeParam(QStringLiteral("FULLNAME"), QStringLiteral("Full name of Participant"));
    Template.DescribeParam(QStringLiteral("MONTH"), QStringLiteral("Current Month String"));
    Template.DescribeParam(QStringLiteral("YEAR"), QStringLiteral("Current Year String"));
    Template.DescribeParam(QStringLiteral("HOURS"), QStringLiteral("Hours for the current Day"));
    Template.DescribeParam(QStringLiteral("DATE"), QStringLiteral("Current Day Date String"));
    Template.DescribeParam(QStringLiteral("SUBJECT"), QStringLiteral("Subject for the current Day"));
    Reset();
}

bool TParticipantsPublishSettings::Includes(const QUuid &participant) const
{
    return PublishGuids::includes(LimitParticipants, participant);
}

void TParticipantsPublishSettings::Reset()
{
    LimitParticipants.clear();
    LimitBetween = false;
    // Both range ends start at today, so a profile without stored dates limits reports to the
    // current day once LimitBetween is set.
    LimitFrom = DateTimeUtils::today();
    LimitTo = DateTimeUtils::today();
}

void TParticipantsPublishSettings::LoadFromXml(const XmlNode *element)
{
    Reset();
    // When the limit-reports element is absent, firstElement gives null and that null is passed to
    // PublishGuids::read.
    LimitParticipants = PublishGuids::read(element->firstElement(QStringLiteral("limit-reports")), QStringLiteral("participant"));
    LimitBetween = Xml::readAttrBool(element, QStringLiteral("limit-between"), LimitBetween);
    // A missing limit-from or limit-to attribute keeps the today value set by Reset.
    LimitFrom = Xml::readAttrReal(element, QStringLiteral("limit-from"), LimitFrom);
    LimitTo = Xml::readAttrReal(element, QStringLiteral("limit-to"), LimitTo);
    TemplateText = Xml::readCData(element, QStringLiteral("template"));
}

void TParticipantsPublishSettings::SaveToXml(XmlNode *element) const
{
    TBasePublishSettings::SaveToXml(element);
    Xml::writeAttrBool(element, QStringLiteral("limit-between"), LimitBetween);
    Xml::writeAttrReal(element, QStringLiteral("limit-from"), LimitFrom);
    Xml::writeAttrReal(element, QStringLiteral("limit-to"), LimitTo);
    PublishGuids::write(element, QStringLiteral("limit-reports"), QStringLiteral("participant"), LimitParticipants);
    Xml::writeCData(element, QStringLiteral("template"), TemplateText);
}
