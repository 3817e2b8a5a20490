/*
 * Reads and writes lists of GUIDs as XML child elements, one GUID text per child. Parsing is
 * strict, so a text that is not a braced GUID raises AppError instead of becoming a null GUID.
 */
#include "PublishGuids.h"

#include "AppError.h"
#include "XmlNode.h"
#include "XmlValues.h"

#include <QCoreApplication>

namespace PublishGuids {

QUuid parseStrict(const QString &text)
{
    const QString t = text.trimmed();
    const QUuid uid = QUuid::fromString(t);
    // fromString gives a null GUID on failure, so a null result is accepted only when the text is
    // the formatted null GUID itself.
    if (uid.isNull() && t != Xml::formatGuid(QUuid()))
        throw AppError(QCoreApplication::translate("Publish", "'%1' is not a valid GUID value").arg(text));
    // Texts that QUuid would accept without braces are still rejected.
    if (!t.startsWith(QLatin1Char('{')))
        throw AppError(QCoreApplication::translate("Publish", "'%1' is not a valid GUID value").arg(text));
    return uid;
}

QList<QUuid> read(const XmlNode *listElement, const QString &itemName)
{
    QList<QUuid> result;
    if (!listElement)
        return result;
    for (const XmlNode *e : listElement->elements(itemName)) {
        const QString t = e->firstText();
        if (t.trimmed().isEmpty())
            continue;
        result.append(parseStrict(t));
    }
    return result;
}

void write(XmlNode *parent, const QString &listName, const QString &itemName, const QList<QUuid> &uids)
{
    XmlNode *list = parent->appendElement(listName);
    for (const QUuid &u : uids)
        list->appendElement(itemName)->appendText(Xml::formatGuid(u));
}

} // namespace PublishGuids
