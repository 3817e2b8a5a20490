#pragma once

#include "TBasePublishSettings.h"
#include "TPublishTemplate.h"

class TRoadmapsPublishSettings : public TBasePublishSettings
{
public:
    enum { gbCategory = 0, gbType = 1 };

    explicit TRoadmapsPublishSettings(const TPublishArea &area);

    // Kept in memory only: every profile read from the file starts with gbCategory.
    int GroupBy = gbCategory;
    QString TemplateText;
    TPublishTemplate Template;

    void Reset() override;
    void LoadFromXml(const XmlNode *element) override;
    void SaveToXml(XmlNode *element) const override;
};
