/*
 * Owns the project's publish profiles and reads and writes them as one profiles document. Each new
 * profile takes its settings from the areas callback at the moment Add runs, so loading builds
 * every profile against the project's current collections.
 */
#include "TPublishProfiles.h"

#include "AppError.h"
#include "XmlDocument.h"
#include "XmlValues.h"

#include <QFileInfo>

TPublishProfiles::TPublishProfiles(std::function<TPublishAreas()> areas)
    : m_areas(std::move(areas))
{
}

TPublishProfile *TPublishProfiles::Add()
{
    m_items.push_back(std::make_unique<TPublishProfile>(this));
    // The profile keeps a back pointer to this list, which owns it.
    return m_items.back().get();
}

void TPublishProfiles::Delete(int index)
{
    m_items.erase(m_items.begin() + index);
}

void TPublishProfiles::Clear()
{
    m_items.clear();
    Active.clear();
}

TPublishProfile *TPublishProfiles::FindByName(const QString &name) const
{
    for (const auto &p : m_items)
        if (p->Name == name)
            return p.get();
    return nullptr;
}

void TPublishProfiles::GetNames(QStringList &list) const
{
    list.clear();
    for (const auto &p : m_items)
        list.append(p->Name);
}

void TPublishProfiles::LoadFromFile(const QString &fileName)
{
    // Profiles and the active name are cleared before anything is read, so a missing file or a
    // raised error leaves no profiles and no active name.
    m_items.clear();
    Active.clear();
    if (!QFileInfo::exists(fileName))
        return;
    const XmlDocument doc = LoadXmlDocument(fileName);
    const XmlNode *root = doc.root();
    // Read as empty, the next save would drop every profile: refuse it instead.
    if (root->name() != QLatin1String("profiles"))
        throw AppError(QStringLiteral("%1: root element <%2> instead of <profiles>").arg(fileName, root->name()));
    Active = Xml::readAttr(root, QStringLiteral("active"));
    for (const XmlNode *e : root->elements(QStringLiteral("profile")))
        Add()->LoadFromXml(e);
}

void TPublishProfiles::SaveToFile(const QString &fileName) const
{
    ToDocument().save(fileName);
}

XmlDocument TPublishProfiles::ToDocument() const
{
    XmlDocument doc = NewXmlDocument(QStringLiteral("profiles"));
    doc.setDeclaredEncoding(QStringLiteral("UTF-8"));
    Xml::writeAttr(doc.root(), QStringLiteral("active"), Active);
    for (const auto &p : m_items)
        p->SaveToXml(doc.root()->appendElement(QStringLiteral("profile")));
    return doc;
}
