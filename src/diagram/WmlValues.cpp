/*
 * Converts diagram values between their document text and program types. Format functions wrap the
 * ASCII texts built by the Wml writer helpers in QString, so writing and reading share one
 * encoding. Parse functions turn text back into values: booleans and numbers fall back to false or
 * zero, while GUIDs and colours keep the caller's current value. The Read functions look up a
 * child element or attribute of a WmlElement and assign only when it is present.
 */
#include "WmlValues.h"

#include "WmlWriter.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace Wml {

namespace {
// The value texts are plain ASCII, so a Latin-1 conversion turns each byte into one character.
QString latin1(std::string_view v)
{
    return QString::fromLatin1(v.data(), qsizetype(v.size()));
}
} // namespace

QString FormatBool(bool value)
{
    return latin1(BoolText(value));
}

QString FormatInt(qint64 value)
{
    return latin1(IntText(value).view());
}

QString FormatFloat(double value)
{
    return latin1(FloatText(value).view());
}

QString FormatGuid(const QUuid &value)
{
    return latin1(GuidText(value).view());
}

QString FormatRgb(TColor value)
{
    return latin1(RgbText(value).view());
}

QString FormatArgb(TArgb value)
{
    return latin1(ArgbText(value).view());
}

bool ParseBool(const QByteArray &text)
{
    // Only the exact bytes yes give true; no, Yes, blank or anything else give false, which
    // matches what BoolText writes.
    return text == "yes";
}

bool ParseBool(const QString &text)
{
    return text == QLatin1String("yes");
}

int ParseInt(const QByteArray &text)
{
    const QByteArray t = text.trimmed();
    int value = 0;
    // A leading plus is skipped here because from_chars does not take one, so " +42 " parses as 42
    // after trimming.
    const auto r = std::from_chars(t.constData() + (t.startsWith('+') ? 1 : 0), t.constData() + t.size(), value);
    // Zero comes back for empty text, for trailing characters such as 12px, and for values outside
    // int range, since from_chars then reports an error or stops early.
    return r.ec == std::errc() && r.ptr == t.constData() + t.size() && !t.isEmpty() ? value : 0;
}

int ParseInt(const QString &text)
{
    return ParseInt(text.toUtf8());
}

float ParseFloat(const QByteArray &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // Infinite or NaN text gives zero.
    if (!ok || !std::isfinite(v))
        return 0;
    // A finite double can still overflow single precision; 1e39, for example, becomes infinity as
    // a float, so that case also gives zero.
    const float f = float(v);
    return std::isfinite(f) ? f : 0;
}

float ParseFloat(const QString &text)
{
    return ParseFloat(text.toUtf8());
}

QUuid ParseGuid(const QByteArray &text, const QUuid &current)
{
    const QByteArray t = text.trimmed();
    // Text that fromString can't read yields a null QUuid, and the caller's current value is
    // returned instead.
    const QUuid uid = QUuid::fromString(QLatin1StringView(t.constData(), t.size()));
    return uid.isNull() ? current : uid;
}

QUuid ParseGuid(const QString &text, const QUuid &current)
{
    return ParseGuid(text.toUtf8(), current);
}

namespace {

// "prefix(a,b,c...)" with at least count integer parts; false when it does not parse.
bool parseParts(const QByteArray &text, const char *prefix, int count, int *parts)
{
    const qsizetype p = qsizetype(std::strlen(prefix));
    // The prefix must sit at the very start, with no leading space, and the text must end in a
    // closing parenthesis; the parts lie between the two.
    if (!text.startsWith(prefix) || !text.endsWith(')') || text.size() < p + 1)
        return false;
    const char *s = text.constData() + p;
    const char *end = text.constData() + text.size() - 1;
    for (int i = 0; i < count; ++i) {
        // Each part runs to the next comma, or, for the last part, to the closing parenthesis;
        // rgb(1,2,3,4) stops after 3 because the third part ends at the comma before 4.
        const char *comma = static_cast<const char *>(std::memchr(s, ',', size_t(end - s)));
        const char *partEnd = comma ? comma : end;
        // Too few commas, as in rgb(1,2), fail here before the last number is read.
        if (!comma && i < count - 1)
            return false;
        const QByteArray part = QByteArray::fromRawData(s, partEnd - s);
        const QByteArray t = part.trimmed();
        if (t.isEmpty())
            return false;
        // Each part is trimmed and may carry a leading plus, so rgb( 10, +20 ,30) gives 10, 20 and
        // 30.
        const auto r = std::from_chars(t.constData() + (t.startsWith('+') ? 1 : 0), t.constData() + t.size(), parts[i]);
        if (r.ec != std::errc() || r.ptr != t.constData() + t.size())
            return false;
        s = partEnd + 1;
    }
    return true;
}

} // namespace

TColor ParseRgb(const QByteArray &text, TColor current)
{
    int p[3];
    if (!parseParts(text, "rgb(", 3, p))
        return current;
    // Red goes to the low byte, so rgb(255,128,0) packs to 0x0080FF; each part is masked to 8
    // bits, so 256 becomes 0 and -1 becomes 255.
    return TColor(p[0] & 0xFF) | TColor(p[1] & 0xFF) << 8 | TColor(p[2] & 0xFF) << 16;
}

TColor ParseRgb(const QString &text, TColor current)
{
    return ParseRgb(text.toUtf8(), current);
}

TArgb ParseArgb(const QByteArray &text, TArgb current)
{
    int p[4];
    if (!parseParts(text, "argb(", 4, p))
        return current;
    // Alpha goes to the high byte, then red, green and blue: argb(255,0,0,255) packs to
    // 0xFF0000FF, the layout ArgbText writes back.
    return TArgb(p[0] & 0xFF) << 24 | TArgb(p[1] & 0xFF) << 16 | TArgb(p[2] & 0xFF) << 8 | TArgb(p[3] & 0xFF);
}

TArgb ParseArgb(const QString &text, TArgb current)
{
    return ParseArgb(text.toUtf8(), current);
}

void ReadBool(const WmlElement &e, const char *name, bool &value)
{
    // The value changes only when the child exists; a present but unreadable child still
    // overwrites it with false.
    if (const auto t = e.childBytes(name))
        value = ParseBool(*t);
}

void ReadInt(const WmlElement &e, const char *name, int &value)
{
    // A present but unreadable child sets zero, not the old value.
    if (const auto t = e.childBytes(name))
        value = ParseInt(*t);
}

void ReadFloat(const WmlElement &e, const char *name, float &value)
{
    if (const auto t = e.childBytes(name))
        value = ParseFloat(*t);
}

void ReadFloat(const WmlElement &e, const char *name, double &value)
{
    // The double passes through ParseFloat and so keeps only single precision; 0.1, for example,
    // reads as 0.100000001490116.
    if (const auto t = e.childBytes(name))
        value = ParseFloat(*t);
}

void ReadString(const WmlElement &e, const char *name, QString &value)
{
    // Unlike the numeric readers this uses childText, so the string is assigned without any
    // parsing.
    if (const auto t = e.childText(name))
        value = *t;
}

void ReadRgb(const WmlElement &e, const char *name, TColor &value)
{
    // The old value goes in as current, so an unreadable colour leaves it as it was.
    if (const auto t = e.childBytes(name))
        value = ParseRgb(*t, value);
}

void ReadArgb(const WmlElement &e, const char *name, TArgb &value)
{
    if (const auto t = e.childBytes(name))
        value = ParseArgb(*t, value);
}

void ReadAttrBool(const WmlElement &e, const char *name, bool &value)
{
    if (const auto t = e.attributeBytes(name))
        value = ParseBool(*t);
}

void ReadAttrInt(const WmlElement &e, const char *name, int &value)
{
    if (const auto t = e.attributeBytes(name))
        value = ParseInt(*t);
}

void ReadAttrFloat(const WmlElement &e, const char *name, float &value)
{
    if (const auto t = e.attributeBytes(name))
        value = ParseFloat(*t);
}

} // namespace Wml
