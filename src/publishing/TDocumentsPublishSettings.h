#pragma once

#include "TBasePublishSettings.h"

#include <QByteArray>
#include <QUuid>

class TDocumentsPublishSettings : public TBasePublishSettings
{
public:
    enum PublishType { ptHtml = 1, ptWord = 2, ptPdf = 4, ptText = 8, ptAll = 15 };

    explicit TDocumentsPublishSettings(const TPublishArea &area);

    QList<QUuid> LimitDocuments;
    int PublishTypes = ptAll;
    // The page template in the rich-text editor's own format; kept as bytes here.
    QByteArray PageTemplate;
    QString PageStyle;

    bool Includes(const QUuid &document) const;

    void Reset() override;
    void LoadFromXml(const XmlNode *element) override;
    void SaveToXml(XmlNode *element) const override;
};
