/*
 * Base of the per-collection publish options: it keeps the area it was made for and writes that
 * area's id, and Create picks the subclass that matches the area's kind.
 */
#include "TBasePublishSettings.h"

#include "TDocumentsPublishSettings.h"
#include "TMilestonesPublishSettings.h"
#include "TParticipantsPublishSettings.h"
#include "TRoadmapsPublishSettings.h"
#include "XmlValues.h"

TBasePublishSettings::TBasePublishSettings(const TPublishArea &area)
    : m_area(area)
{
}

void TBasePublishSettings::SaveToXml(XmlNode *element) const
{
    Xml::writeAttrInt(element, QStringLiteral("collection"), m_area.AreaId);
}

std::unique_ptr<TBasePublishSettings> TBasePublishSettings::Create(const TPublishArea &area)
{
    switch (area.Kind) {
    case TPublishSettingsKind::pkParticipants: return std::make_unique<TParticipantsPublishSettings>(area);
    case TPublishSettingsKind::pkMilestones: return std::make_unique<TMilestonesPublishSettings>(area);
    case TPublishSettingsKind::pkRoadmaps: return std::make_unique<TRoadmapsPublishSettings>(area);
    case TPublishSettingsKind::pkDocuments: return std::make_unique<TDocumentsPublishSettings>(area);
    // pkNone, and any kind not listed, falls through to nullptr, and
    // TPublishProfile::CreateSettings skips such areas.
    case TPublishSettingsKind::pkNone: break;
    }
    return nullptr;
}
