/*
 * Turns a list level's counter into marker text and keeps list styles: level lookup, INI save and
 * load, and two ready-made styles. markerText adds the paragraph index to startFrom and formats
 * the sum by kind, using roman and alpha for the letter forms. loadFromIni rebuilds the level list
 * from the keys saveToIni writes under the same section and prefix.
 */
#include "ListStyle.h"

#include "IniFile.h"

// Greedy subtraction over the table from largest to smallest, so pairs like cm and iv come out
// whole: 1994 gives m, cm, xc, iv, that is mcmxciv. Zero and negatives have no numeral and fall
// back to decimal digits.
static QString roman(int n)
{
    static const struct { int v; const char *s; } table[] = {
        {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"},
        {50, "l"}, {40, "xl"}, {10, "x"}, {9, "ix"}, {5, "v"}, {4, "iv"}, {1, "i"}};
    if (n <= 0)
        return QString::number(n);
    QString out;
    for (const auto &e : table)
        while (n >= e.v) {
            out += QLatin1String(e.s);
            n -= e.v;
        }
    return out;
}

// Bijective base 26, where a is 1 and z is 26 and there is no zero digit. The decrement before
// each digit makes 26 give z and 27 give aa (26 gives 'a', then 1 gives 'a'), and 28 gives ab.
// Zero and negatives print as digits.
static QString alpha(int n)
{
    if (n <= 0)
        return QString::number(n);
    QString out;
    while (n > 0) {
        --n;
        out.prepend(QChar('a' + n % 26));
        n /= 26;
    }
    return out;
}

QString ListLevel::markerText(int index) const
{
    // With startFrom 1, index 2 gives 3, shown as 3. for a decimal level with the default suffix,
    // or as c for lower alpha.
    const int n = startFrom + index;
    switch (kind) {
    case ListKind::Bullet: return bullet;
    case ListKind::Decimal: return prefix + QString::number(n) + suffix;
    case ListKind::LowerAlpha: return prefix + alpha(n) + suffix;
    case ListKind::UpperAlpha: return prefix + alpha(n).toUpper() + suffix;
    case ListKind::LowerRoman: return prefix + roman(n) + suffix;
    case ListKind::UpperRoman: return prefix + roman(n).toUpper() + suffix;
    }
    // Reached only for a kind value outside the enumerators, as a cast from an int can give.
    return bullet;
}

const ListLevel &ListStyle::level(int n) const
{
    // Out-of-range levels map to the nearest one: with three levels, level 5 gives the third and
    // -1 the first. An empty list gives a default bullet level.
    static const ListLevel fallback;
    if (levels.isEmpty())
        return fallback;
    return levels.at(std::clamp(n, 0, int(levels.size()) - 1));
}

static QString quoted(const QString &s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

void ListStyle::saveToIni(IniFile &ini, const QString &section, const QString &prefix) const
{
    ini.writeString(section, prefix + QLatin1String("Name"), quoted(name));
    ini.writeBool(section, prefix + QLatin1String("Standard"), standard);
    ini.writeInteger(section, prefix + QLatin1String("Levels"), int(levels.size()));
    for (int i = 0; i < levels.size(); ++i) {
        const ListLevel &l = levels[i];
        const QString p = prefix + QStringLiteral("Level%1").arg(i);
        ini.writeInteger(section, p + QLatin1String("Kind"), int(l.kind));
        ini.writeString(section, p + QLatin1String("Bullet"), quoted(l.bullet));
        ini.writeString(section, p + QLatin1String("Prefix"), quoted(l.prefix));
        ini.writeString(section, p + QLatin1String("Suffix"), quoted(l.suffix));
        ini.writeInteger(section, p + QLatin1String("StartFrom"), l.startFrom);
        ini.writeInteger(section, p + QLatin1String("Indent"), l.indent);
    }
}

void ListStyle::loadFromIni(const IniFile &ini, const QString &section, const QString &prefix)
{
    name = ini.readString(section, prefix + QLatin1String("Name"), QStringLiteral("List"));
    standard = ini.readBool(section, prefix + QLatin1String("Standard"));
    // A missing count reads as one level, and any count is held to 1..16, so a loaded style never
    // has an empty level list. Kinds are held to the six enumerators.
    const int count = std::clamp(ini.readInteger(section, prefix + QLatin1String("Levels"), 1), 1, 16);
    levels.clear();
    for (int i = 0; i < count; ++i) {
        ListLevel l;
        const QString p = prefix + QStringLiteral("Level%1").arg(i);
        l.kind = ListKind(std::clamp(ini.readInteger(section, p + QLatin1String("Kind")), 0, 5));
        l.bullet = ini.readString(section, p + QLatin1String("Bullet"), l.bullet);
        l.prefix = ini.readString(section, p + QLatin1String("Prefix"));
        l.suffix = ini.readString(section, p + QLatin1String("Suffix"));
        l.startFrom = ini.readInteger(section, p + QLatin1String("StartFrom"), 1);
        l.indent = std::max(0, ini.readInteger(section, p + QLatin1String("Indent"), 24));
        levels.append(l);
    }
}

ListStyle ListStyle::bullets()
{
    ListStyle s;
    s.name = QStringLiteral("Bullets");
    s.levels = {ListLevel{}, ListLevel{ListKind::Bullet, QString(QChar(0x25E6)), {}, {}, 1, 24},
                ListLevel{ListKind::Bullet, QString(QChar(0x25AA)), {}, {}, 1, 24}};
    return s;
}

ListStyle ListStyle::numbering()
{
    ListStyle s;
    s.name = QStringLiteral("Numbering");
    s.levels = {ListLevel{ListKind::Decimal, {}, {}, QStringLiteral("."), 1, 24},
                ListLevel{ListKind::LowerAlpha, {}, {}, QStringLiteral(")"), 1, 24},
                ListLevel{ListKind::LowerRoman, {}, {}, QStringLiteral("."), 1, 24}};
    return s;
}
