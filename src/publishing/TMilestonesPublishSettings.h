/*
 * Declares the milestone settings: index, link and sub-milestone switches, stored template text,
 * and a template with the milestone placeholders described.
 */
#pragma once

#include "TBasePublishSettings.h"
#include "TPublishTemplate.h"

class TMilestonesPublishSettings : public TBasePublishSettings
{
public:
    explicit TMilestonesPublishSettings(const TPublishArea &area);

    bool GenerateIndex = true;
    bool IncludeLinks = true;
    bool IncludeSubMilestones = true;
    QString TemplateText;
    TPublishTemplate Template;

    void Reset() override;
    void LoadFromXml(const XmlNode *element) override;
    void SaveToXml(XmlNode *element) const override;
};
