/*
 * Converts values to and from the text stored in XML attributes and child elements, and reads or
 * writes them on an XmlNode. The format/parse pairs fix how each value is spelled; the attribute,
 * text, CDATA and list helpers build on them. A missing attribute or element gives the caller's
 * default, while one that is present but malformed parses to 0, false or a null GUID. Reals are
 * rounded to single precision both when written and when read.
 */
#include "XmlValues.h"

#include <cmath>

namespace Xml {

QString formatInt(qint64 value)
{
    return QString::number(value);
}

qint64 parseInt(const QString &text)
{
    bool ok = false;
    // Blanks around the number are allowed; any text that does not convert, including an empty
    // one, gives 0.
    const qint64 v = text.trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

QString formatBool(bool value)
{
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

bool parseBool(const QString &text)
{
    // Case sensitive and without trimming, so "Yes" or " yes" read as false.
    return text == QLatin1String("yes");
}

double toSingle(double value)
{
    // Rounding through float drops precision beyond single; e.g. 0.1 becomes 0.100000001490116...
    return double(float(value));
}

QString formatReal(double value)
{
    const double v = toSingle(value);
    // Infinity, NaN and both zeros are all written as "0", so a negative zero loses its sign.
    if (!std::isfinite(v) || v == 0)
        return QStringLiteral("0");
    // 'g' with 15 digits gives the general format; only the exponent's spelling
    // differs ("1e-05" becomes "1E-5").
    QString s = QString::number(v, 'g', 15);
    const qsizetype e = s.indexOf(QLatin1Char('e'));
    if (e >= 0)
        s = s.left(e) + QLatin1Char('E') + QString::number(s.mid(e + 1).toInt());
    return s;
}

double parseReal(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // A text that converts to infinity or NaN also reads as 0, matching what formatReal writes for
    // them.
    return ok && std::isfinite(v) ? toSingle(v) : 0.0;
}

QString formatGuid(const QUuid &uid)
{
    return uid.toString(QUuid::WithBraces).toUpper();
}

QUuid parseGuid(const QString &text)
{
    return QUuid::fromString(text.trimmed());
}

void writeAttr(XmlNode *node, const QString &name, const QString &value)
{
    // A blank value is not written, so readAttr later returns its default, unless the node already
    // had that attribute.
    if (!value.trimmed().isEmpty())
        node->setAttribute(name, value);
}

QString readAttr(const XmlNode *node, const QString &name, const QString &defaultValue)
{
    return node->hasAttribute(name) ? node->attribute(name) : defaultValue;
}

void writeAttrInt(XmlNode *node, const QString &name, qint64 value)
{
    node->setAttribute(name, formatInt(value));
}

qint64 readAttrInt(const XmlNode *node, const QString &name, qint64 defaultValue)
{
    return node->hasAttribute(name) ? parseInt(node->attribute(name)) : defaultValue;
}

void writeAttrBool(XmlNode *node, const QString &name, bool value)
{
    node->setAttribute(name, formatBool(value));
}

bool readAttrBool(const XmlNode *node, const QString &name, bool defaultValue)
{
    return node->hasAttribute(name) ? parseBool(node->attribute(name)) : defaultValue;
}

void writeAttrReal(XmlNode *node, const QString &name, double value)
{
    node->setAttribute(name, formatReal(value));
}

double readAttrReal(const XmlNode *node, const QString &name, double defaultValue)
{
    return node->hasAttribute(name) ? parseReal(node->attribute(name)) : defaultValue;
}

void writeAttrGuid(XmlNode *node, const QString &name, const QUuid &value)
{
    node->setAttribute(name, formatGuid(value));
}

QUuid readAttrGuid(const XmlNode *node, const QString &name)
{
    return parseGuid(node->attribute(name));
}

XmlNode *writeText(XmlNode *node, const QString &name, const QString &value)
{
    // Callers must check for nullptr, which is returned when nothing was written.
    if (value.isEmpty())
        return nullptr;
    XmlNode *child = node->appendElement(name);
    child->appendText(value);
    return child;
}

QString readText(const XmlNode *node, const QString &name, const QString &defaultValue)
{
    const XmlNode *child = node->firstElement(name);
    if (!child)
        return defaultValue;
    const QString text = child->firstText();
    // The default applies only when firstText returns a null string; an empty non-null text is
    // returned as it is.
    return text.isNull() ? defaultValue : text;
}

XmlNode *writeCData(XmlNode *node, const QString &name, const QString &value)
{
    XmlNode *child = node->appendElement(name);
    child->appendCData(value);
    return child;
}

QString readCData(const XmlNode *node, const QString &name)
{
    const XmlNode *child = node->firstElement(name);
    if (!child)
        return QString();
    const QString text = child->firstCData();
    return text.isNull() ? QString() : text;
}

XmlNode *writeList(XmlNode *node, const QString &listName, const QString &itemName, const QStringList &values)
{
    XmlNode *list = node->appendElement(listName);
    for (const QString &v : values) {
        XmlNode *item = list->appendElement(itemName);
        // An empty string still gets an item element, which readList reads back as an empty entry,
        // so the list keeps its length.
        if (!v.isEmpty())
            item->appendText(v);
    }
    return list;
}

QStringList readList(const XmlNode *node, const QString &listName, const QString &itemName)
{
    QStringList result;
    const XmlNode *list = node->firstElement(listName);
    if (!list)
        return result;
    // Only children named itemName are read; other children of the list element are ignored.
    for (const XmlNode *item : list->elements(itemName)) {
        const QString t = item->firstText();
        result.append(t.isNull() ? QString() : t);
    }
    return result;
}

} // namespace Xml
