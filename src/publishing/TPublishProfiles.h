#pragma once

#include "TPublishArea.h"
#include "TPublishProfile.h"
#include "XmlDocument.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

// The publish profiles of a project ("publish.xml") and the name of the active one.
class TPublishProfiles
{
public:
    // areas gives the project's publishable collections at the time a profile is made.
    explicit TPublishProfiles(std::function<TPublishAreas()> areas = {});

    QString Active;

    TPublishAreas Areas() const { return m_areas ? m_areas() : TPublishAreas(); }
    int Count() const { return int(m_items.size()); }
    TPublishProfile *Item(int index) const { return m_items.at(size_t(index)).get(); }
    TPublishProfile *Add();
    void Delete(int index);
    void Clear();
    // The first profile of that name, or nullptr.
    TPublishProfile *FindByName(const QString &name) const;
    void GetNames(QStringList &list) const;

    // A missing file means no profiles; a malformed one raises AppError.
    void LoadFromFile(const QString &fileName);
    void SaveToFile(const QString &fileName) const;
    // The "publish.xml" document SaveToFile writes.
    XmlDocument ToDocument() const;

private:
    std::function<TPublishAreas()> m_areas;
    std::vector<std::unique_ptr<TPublishProfile>> m_items;
};
