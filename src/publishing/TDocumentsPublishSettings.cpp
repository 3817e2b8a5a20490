/*
 * Options for publishing document collections: which documents, which output formats as a bit set,
 * and a page template and style. They are read from and written to one setting element.
 */
#include "TDocumentsPublishSettings.h"

#include "PublishGuids.h"
#include "TBase64.h"
#include "XmlNode.h"
#include "XmlValues.h"

namespace {
// Attribute names in bit order: index 0 is ptHtml (1), 1 is ptWord (2), 2 is ptPdf (4) and 3 is
// ptText (8).
const char *const TypeKeys[4] = {"publish-html", "publish-word", "publish-pdf", "publish-txt"};
}

TDocumentsPublishSettings::TDocumentsPublishSettings(const TPublishArea &area)
    : TBasePublishSettings(area)
{
    Reset();
}

bool TDocumentsPublishSettings::Includes(const QUuid &document) const
{
    return PublishGuids::includes(LimitDocuments, document);
}

void TDocumentsPublishSettings::Reset()
{
    LimitDocuments.clear();
    PublishTypes = ptAll;
    PageStyle.clear();
}

void TDocumentsPublishSettings::LoadFromXml(const XmlNode *element)
{
    Reset();
    LimitDocuments = PublishGuids::read(element->firstElement(QStringLiteral("publish-documents")), QStringLiteral("document"));
    // The formats are rebuilt from the four attributes, and a missing attribute counts as false;
    // with only publish-html and publish-pdf true the result is 1 | 4 = 5.
    PublishTypes = 0;
    for (int bit = 0; bit < 4; ++bit)
        if (Xml::readAttrBool(element, QLatin1String(TypeKeys[bit]), false))
            PublishTypes |= 1 << bit;
    PageTemplate = Base64ToBytes(Xml::readCData(element, QStringLiteral("page-template")));
    PageStyle = Xml::readCData(element, QStringLiteral("page-style"));
}

void TDocumentsPublishSettings::SaveToXml(XmlNode *element) const
{
    TBasePublishSettings::SaveToXml(element);
    for (int bit = 0; bit < 4; ++bit)
        Xml::writeAttrBool(element, QLatin1String(TypeKeys[bit]), PublishTypes & (1 << bit));
    PublishGuids::write(element, QStringLiteral("publish-documents"), QStringLiteral("document"), LimitDocuments);
    Xml::writeCData(element, QStringLiteral("page-template"), TBase64::Encode(PageTemplate));
    Xml::writeCData(element, QStringLiteral("page-style"), PageStyle);
}
