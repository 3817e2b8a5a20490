/*
 * Stores text styles in INI files and turns them into Qt character formats. saveToIni and
 * loadFromIni write and read one key per field under a caller-given prefix, with colours stored as
 * "#rrggbb" text. loadFromIni falls back to a default-constructed style's value for a missing key,
 * an out-of-range size or scale, or an unreadable text colour. applyTo copies every formatting
 * field onto a QTextCharFormat.
 */
#include "TextStyle.h"

#include "IniFile.h"

#include <QFont>
#include <QTextCharFormat>

QString FormatStyleColor(const QColor &color)
{
    // An invalid colour is written as an empty string, which ParseStyleColor reads back as an
    // invalid colour.
    return color.isValid() ? color.name(QColor::HexRgb) : QString();
}

QColor ParseStyleColor(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    // fromString accepts any colour name Qt knows, such as "red" or "#ff0000". Any other text
    // gives an invalid colour.
    QColor c = QColor::fromString(t);
    return c.isValid() ? c : QColor();
}

bool TextStyle::sameFormat(const TextStyle &other) const
{
    // The copy takes over the other style's name and standard mark, so the defaulted == compares
    // only the formatting fields.
    TextStyle a = *this;
    a.name = other.name;
    a.standard = other.standard;
    return a == other;
}

static QString quoted(const QString &s)
{
    // IniFile trims values and drops one pair of quotes: quoting keeps the text exact.
    return QLatin1Char('"') + s + QLatin1Char('"');
}

void TextStyle::saveToIni(IniFile &ini, const QString &section, const QString &prefix) const
{
    ini.writeString(section, prefix + QLatin1String("Name"), quoted(name));
    ini.writeString(section, prefix + QLatin1String("FontName"), quoted(fontName));
    ini.writeInteger(section, prefix + QLatin1String("Size"), size);
    ini.writeString(section, prefix + QLatin1String("Color"), FormatStyleColor(color));
    ini.writeString(section, prefix + QLatin1String("BackColor"), FormatStyleColor(backColor));
    ini.writeBool(section, prefix + QLatin1String("Bold"), bold);
    ini.writeBool(section, prefix + QLatin1String("Italic"), italic);
    ini.writeBool(section, prefix + QLatin1String("Underline"), underline);
    ini.writeBool(section, prefix + QLatin1String("StrikeOut"), strikeOut);
    ini.writeBool(section, prefix + QLatin1String("Overline"), overline);
    ini.writeBool(section, prefix + QLatin1String("AllCaps"), allCaps);
    ini.writeInteger(section, prefix + QLatin1String("Charset"), charset);
    ini.writeInteger(section, prefix + QLatin1String("Spacing"), spacing);
    ini.writeInteger(section, prefix + QLatin1String("Scale"), scale);
    ini.writeInteger(section, prefix + QLatin1String("VShift"), vShift);
    ini.writeBool(section, prefix + QLatin1String("Standard"), standard);
}

void TextStyle::loadFromIni(const IniFile &ini, const QString &section, const QString &prefix)
{
    // A default-constructed style supplies every fallback value below.
    const TextStyle d;
    name = ini.readString(section, prefix + QLatin1String("Name"), d.name);
    fontName = ini.readString(section, prefix + QLatin1String("FontName"), d.fontName);
    size = ini.readInteger(section, prefix + QLatin1String("Size"), d.size);
    // A size outside 1 to 1638 falls back to the default of 10. For example, a stored 0 or 2000
    // loads as 10.
    if (size <= 0 || size > 1638)
        size = d.size;
    const QString key = prefix + QLatin1String("Color");
    // A missing key or an unreadable Color value gives black through the check below. BackColor
    // has no such fallback: a missing or unreadable value stays invalid, which means no
    // background.
    color = ini.valueExists(section, key) ? ParseStyleColor(ini.readString(section, key)) : d.color;
    if (!color.isValid())
        color = d.color;
    backColor = ParseStyleColor(ini.readString(section, prefix + QLatin1String("BackColor")));
    bold = ini.readBool(section, prefix + QLatin1String("Bold"), d.bold);
    italic = ini.readBool(section, prefix + QLatin1String("Italic"), d.italic);
    underline = ini.readBool(section, prefix + QLatin1String("Underline"), d.underline);
    strikeOut = ini.readBool(section, prefix + QLatin1String("StrikeOut"), d.strikeOut);
    overline = ini.readBool(section, prefix + QLatin1String("Overline"), d.overline);
    allCaps = ini.readBool(section, prefix + QLatin1String("AllCaps"), d.allCaps);
    charset = ini.readInteger(section, prefix + QLatin1String("Charset"), d.charset);
    spacing = ini.readInteger(section, prefix + QLatin1String("Spacing"), d.spacing);
    scale = ini.readInteger(section, prefix + QLatin1String("Scale"), d.scale);
    // A scale outside 1 to 1000 percent falls back to 100.
    if (scale <= 0 || scale > 1000)
        scale = d.scale;
    vShift = ini.readInteger(section, prefix + QLatin1String("VShift"), d.vShift);
    standard = ini.readBool(section, prefix + QLatin1String("Standard"), d.standard);
}

void TextStyle::applyTo(QTextCharFormat &f) const
{
    f.setFontFamilies(QStringList{fontName});
    f.setFontPointSize(size);
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(italic);
    f.setFontUnderline(underline);
    f.setFontStrikeOut(strikeOut);
    f.setFontOverline(overline);
    f.setFontCapitalization(allCaps ? QFont::AllUppercase : QFont::MixedCase);
    f.setFontLetterSpacingType(QFont::AbsoluteSpacing);
    f.setFontLetterSpacing(spacing);
    // Stretch 0 leaves the stretch unset, so normal width (100) adds no property. Any other
    // percentage is passed as it is.
    f.setFontStretch(scale == 100 ? 0 : scale);
    f.setForeground(color);
    // Clearing the property, rather than setting an invalid colour, leaves the run with no
    // background.
    if (backColor.isValid())
        f.setBackground(backColor);
    else
        f.clearBackground();
    // The baseline offset is a percentage of the font height, matching vShift's unit.
    f.setBaselineOffset(vShift);
}
