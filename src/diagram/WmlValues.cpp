#include "WmlValues.h"

#include "XmlValues.h"

#include <cmath>

namespace Wml {

QString FormatBool(bool value)
{
    return Xml::formatBool(value);
}

QString FormatInt(qint64 value)
{
    return QString::number(value);
}

QString FormatFloat(double value)
{
    return Xml::formatReal(value);
}

QString FormatGuid(const QUuid &value)
{
    return Xml::formatGuid(value);
}

QString FormatRgb(TColor value)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(value & 0xFF).arg((value >> 8) & 0xFF).arg((value >> 16) & 0xFF);
}

QString FormatArgb(TArgb value)
{
    return QStringLiteral("argb(%1,%2,%3,%4)")
        .arg((value >> 24) & 0xFF)
        .arg((value >> 16) & 0xFF)
        .arg((value >> 8) & 0xFF)
        .arg(value & 0xFF);
}

bool ParseBool(const QString &text)
{
    return text == QLatin1String("yes");
}

int ParseInt(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

float ParseFloat(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return 0;
    const float f = float(v);
    return std::isfinite(f) ? f : 0;
}

QUuid ParseGuid(const QString &text, const QUuid &current)
{
    const QUuid uid = QUuid::fromString(text.trimmed());
    return uid.isNull() ? current : uid;
}

namespace {

// "prefix(a,b,c...)" with at least count integer parts; false when it does not parse.
bool parseParts(const QString &text, QLatin1String prefix, int count, int *parts)
{
    if (!text.startsWith(prefix) || !text.endsWith(QLatin1Char(')')) || text.size() < prefix.size() + 1)
        return false;
    const QStringView inner = QStringView(text).mid(prefix.size(), text.size() - prefix.size() - 1);
    const auto split = inner.split(QLatin1Char(','));
    if (split.size() < count)
        return false;
    for (int i = 0; i < count; ++i) {
        bool ok = false;
        parts[i] = split[i].trimmed().toInt(&ok);
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

TColor ParseRgb(const QString &text, TColor current)
{
    int p[3];
    if (!parseParts(text, QLatin1String("rgb("), 3, p))
        return current;
    return TColor(p[0] & 0xFF) | TColor(p[1] & 0xFF) << 8 | TColor(p[2] & 0xFF) << 16;
}

TArgb ParseArgb(const QString &text, TArgb current)
{
    int p[4];
    if (!parseParts(text, QLatin1String("argb("), 4, p))
        return current;
    return TArgb(p[0] & 0xFF) << 24 | TArgb(p[1] & 0xFF) << 16 | TArgb(p[2] & 0xFF) << 8 | TArgb(p[3] & 0xFF);
}

void ReadBool(const WmlElement &e, const char *name, bool &value)
{
    if (const auto t = e.childText(name))
        value = ParseBool(*t);
}

void ReadInt(const WmlElement &e, const char *name, int &value)
{
    if (const auto t = e.childText(name))
        value = ParseInt(*t);
}

void ReadFloat(const WmlElement &e, const char *name, float &value)
{
    if (const auto t = e.childText(name))
        value = ParseFloat(*t);
}

void ReadFloat(const WmlElement &e, const char *name, double &value)
{
    if (const auto t = e.childText(name))
        value = ParseFloat(*t);
}

void ReadString(const WmlElement &e, const char *name, QString &value)
{
    if (const auto t = e.childText(name))
        value = *t;
}

void ReadRgb(const WmlElement &e, const char *name, TColor &value)
{
    if (const auto t = e.childText(name))
        value = ParseRgb(*t, value);
}

void ReadArgb(const WmlElement &e, const char *name, TArgb &value)
{
    if (const auto t = e.childText(name))
        value = ParseArgb(*t, value);
}

void ReadAttrBool(const WmlElement &e, const char *name, bool &value)
{
    if (const auto t = e.attribute(name))
        value = ParseBool(*t);
}

void ReadAttrInt(const WmlElement &e, const char *name, int &value)
{
    if (const auto t = e.attribute(name))
        value = ParseInt(*t);
}

void ReadAttrFloat(const WmlElement &e, const char *name, float &value)
{
    if (const auto t = e.attribute(name))
        value = ParseFloat(*t);
}

} // namespace Wml
