/*
 * Declares participant report settings: whose reports to publish, whether they are limited to a
 * date range, the template text, and a template with the report placeholders.
 */
#pragma once

#include "TBasePublishSettings.h"
#include "TPublishTemplate.h"

#include <QUuid>

class TParticipantsPublishSettings : public TBasePublishSettings
{
public:
    explicit TParticipantsPublishSettings(const TPublishArea &area);

    QList<QUuid> LimitParticipants;
    bool LimitBetween = false;
    double LimitFrom = 0;
    double LimitTo = 0;
    QString TemplateText;
    TPublishTemplate Template;

    bool Includes(const QUuid &participant) const;

    void Reset() override;
    void LoadFromXml(const XmlNode *element) override;
    void SaveToXml(XmlNode *element) const override;
};
