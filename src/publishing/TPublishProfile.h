#pragma once

#include "TBasePublishSettings.h"

#include <QString>
#include <QUuid>
#include <memory>
#include <vector>

class TPublishProfiles;
class XmlNode;

struct TPublishParam
{
    QString Name;
    QString Value;
};

// One named way of publishing the project: which milestone, where to, which areas,
// and the options of every publishable collection.
class TPublishProfile
{
public:
    explicit TPublishProfile(TPublishProfiles *owner);

    QString Name;
    QUuid Milestone;       // null: all milestones
    QString PublishTo;     // empty: the project's publish path
    QList<int> Areas;
    QList<TPublishParam> Parameters;
    std::vector<std::unique_ptr<TBasePublishSettings>> Settings;

    TPublishProfiles *Owner() const { return m_owner; }
    // One settings object per publishable collection of the project, in its order.
    void CreateSettings();
    TBasePublishSettings *SettingsFor(int areaId) const;
    template<typename T> T *SettingsAs(int areaId) const { return dynamic_cast<T *>(SettingsFor(areaId)); }

    void LoadFromXml(const XmlNode *element);
    void SaveToXml(XmlNode *element) const;

private:
    TPublishProfiles *m_owner;
};
