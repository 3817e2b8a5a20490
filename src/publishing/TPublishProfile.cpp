/*
 * A publish profile holds its name, milestone, target, chosen area ids, named parameters, and one
 * settings object per publishable area of its owner. The settings are built from the owner's areas
 * when the profile is made. Loading never adds or removes settings; it only matches stored setting
 * elements to them by area id.
 */
#include "TPublishProfile.h"

#include "PublishGuids.h"
#include "TPublishProfiles.h"
#include "XmlNode.h"
#include "XmlValues.h"

TPublishProfile::TPublishProfile(TPublishProfiles *owner)
    : m_owner(owner)
{
    CreateSettings();
}

void TPublishProfile::CreateSettings()
{
    Settings.clear();
    if (!m_owner)
        return;
    for (const TPublishArea &area : m_owner->Areas())
        if (auto s = TBasePublishSettings::Create(area))
            Settings.push_back(std::move(s));
}

TBasePublishSettings *TPublishProfile::SettingsFor(int areaId) const
{
    for (const auto &s : Settings)
        if (s->AreaId() == areaId)
            return s.get();
    return nullptr;
}

void TPublishProfile::LoadFromXml(const XmlNode *element)
{
    Name = Xml::readAttr(element, QStringLiteral("name"));
    // An absent attribute gives a null QUuid, meaning all milestones; a present one goes through
    // the strict parser.
    Milestone = element->hasAttribute(QStringLiteral("milestone"))
                    ? PublishGuids::parseStrict(element->attribute(QStringLiteral("milestone")))
                    : QUuid();
    PublishTo = Xml::readAttr(element, QStringLiteral("publish-to"));

    Areas.clear();
    if (const XmlNode *areas = element->firstElement(QStringLiteral("areas")))
        for (const XmlNode *a : areas->elements(QStringLiteral("area")))
            Areas.append(int(Xml::readAttrInt(a, QStringLiteral("id"), 0)));

    Parameters.clear();
    if (const XmlNode *params = element->firstElement(QStringLiteral("parameters")))
        for (const XmlNode *p : params->elements(QStringLiteral("param"))) {
            const QString v = p->firstText();
            Parameters.append({Xml::readAttr(p, QStringLiteral("name")), v.isNull() ? QString() : v});
        }

    const XmlNode *settings = element->firstElement(QStringLiteral("settings"));
    if (!settings)
        return;
    const QList<XmlNode *> entries = settings->elements(QStringLiteral("setting"));
    // Each existing setting looks for an entry whose collection attribute equals its area id, such
    // as "3" for area 3, and loads the first match. A setting with no stored entry is reset, so
    // nothing stays from before. Entries for areas the project no longer has are ignored.
    for (const auto &s : Settings) {
        const QString id = QString::number(s->AreaId());
        const XmlNode *found = nullptr;
        for (const XmlNode *e : entries)
            if (e->attribute(QStringLiteral("collection")) == id) {
                found = e;
                break;
            }
        if (found)
            s->LoadFromXml(found);
        else
            s->Reset();
    }
}

void TPublishProfile::SaveToXml(XmlNode *element) const
{
    Xml::writeAttr(element, QStringLiteral("name"), Name);
    Xml::writeAttrGuid(element, QStringLiteral("milestone"), Milestone);
    Xml::writeAttr(element, QStringLiteral("publish-to"), PublishTo);
    XmlNode *areas = element->appendElement(QStringLiteral("areas"));
    for (int id : Areas)
        Xml::writeAttrInt(areas->appendElement(QStringLiteral("area")), QStringLiteral("id"), id);
    XmlNode *params = element->appendElement(QStringLiteral("parameters"));
    for (const TPublishParam &p : Parameters) {
        XmlNode *e = params->appendElement(QStringLiteral("param"));
        e->setAttribute(QStringLiteral("name"), p.Name);
        // A blank or whitespace-only value is written as a param with no text, so it reads back as
        // an empty string.
        if (!p.Value.trimmed().isEmpty())
            e->appendText(p.Value);
    }
    XmlNode *settings = element->appendElement(QStringLiteral("settings"));
    for (const auto &s : Settings)
        s->SaveToXml(settings->appendElement(QStringLiteral("setting")));
}
