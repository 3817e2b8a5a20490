/*
 * Keeps the three numbered style lists (text, paragraph, list) that items refer to by index. A new
 * sheet starts with one default text style and one default paragraph style, so index 0 exists.
 * Lookups outside the range fall back to the first entry, or to a static default when the list is
 * empty. merge and removeUnused change the lists and return a StyleMapping from old to new
 * indices, which callers need to renumber their items. The sheet is stored as an INI section of
 * counts and numbered keys, and the style text form uses the section "_STYLE".
 */
#include "RichStyleSheet.h"

#include "IniFile.h"

#include <QSet>

RichStyleSheet::RichStyleSheet()
{
    textStyles.append(TextStyle{});
    paraStyles.append(ParaStyle{});
}

void RichStyleSheet::clear()
{
    // Leaves all three lists empty, with no default styles, until the caller adds some.
    textStyles.clear();
    paraStyles.clear();
    listStyles.clear();
}

const TextStyle &RichStyleSheet::textStyle(int n) const
{
    static const TextStyle fallback;
    // Negative or too-large numbers resolve to style 0, so a dangling index still gets a usable
    // style.
    if (n >= 0 && n < textStyles.size())
        return textStyles[n];
    return textStyles.isEmpty() ? fallback : textStyles.first();
}

const ParaStyle &RichStyleSheet::paraStyle(int n) const
{
    static const ParaStyle fallback;
    if (n >= 0 && n < paraStyles.size())
        return paraStyles[n];
    return paraStyles.isEmpty() ? fallback : paraStyles.first();
}

const ListStyle &RichStyleSheet::listStyle(int n) const
{
    static const ListStyle fallback;
    if (n >= 0 && n < listStyles.size())
        return listStyles[n];
    return listStyles.isEmpty() ? fallback : listStyles.first();
}

int RichStyleSheet::findTextStyle(const QString &name, bool standardOnly) const
{
    // Returns the first matching index, or -1. With standardOnly, styles whose standard flag is
    // false are skipped even when the name matches.
    for (int i = 0; i < textStyles.size(); ++i)
        if (textStyles[i].name == name && (!standardOnly || textStyles[i].standard))
            return i;
    return -1;
}

int RichStyleSheet::findParaStyle(const QString &name, bool standardOnly) const
{
    for (int i = 0; i < paraStyles.size(); ++i)
        if (paraStyles[i].name == name && (!standardOnly || paraStyles[i].standard))
            return i;
    return -1;
}

int RichStyleSheet::findListStyle(const QString &name) const
{
    for (int i = 0; i < listStyles.size(); ++i)
        if (listStyles[i].name == name)
            return i;
    return -1;
}

template <typename T>
static int findOrAdd(QList<T> &list, const T &style)
{
    // Matching uses the style type's equality, so an identical style is reused rather than
    // duplicated.
    const int i = int(list.indexOf(style));
    if (i >= 0)
        return i;
    list.append(style);
    return int(list.size()) - 1;
}

int RichStyleSheet::findOrAddTextStyle(const TextStyle &style) { return findOrAdd(textStyles, style); }
int RichStyleSheet::findOrAddParaStyle(const ParaStyle &style) { return findOrAdd(paraStyles, style); }
int RichStyleSheet::findOrAddListStyle(const ListStyle &style) { return findOrAdd(listStyles, style); }

// The mapping is keyed by the other sheet's indices: when other's text style 3 equals this sheet's
// style 1, text maps 3 to 1; a style with no match is appended and maps to the new last index.
StyleMapping RichStyleSheet::merge(const RichStyleSheet &other)
{
    StyleMapping m;
    for (int i = 0; i < other.textStyles.size(); ++i)
        m.text.insert(i, findOrAddTextStyle(other.textStyles[i]));
    for (int i = 0; i < other.paraStyles.size(); ++i)
        m.para.insert(i, findOrAddParaStyle(other.paraStyles[i]));
    for (int i = 0; i < other.listStyles.size(); ++i)
        m.list.insert(i, findOrAddListStyle(other.listStyles[i]));
    return m;
}

template <typename T>
static QMap<int, int> keepUsed(QList<T> &list, const QSet<int> &used, bool keepFirst)
{
    QMap<int, int> map;
    QList<T> kept;
    for (int i = 0; i < list.size(); ++i) {
        // Indices missing from used are dropped and missing from the map. With used {2} and
        // keepFirst, the map is {0→0, 2→1}.
        if (used.contains(i) || (keepFirst && i == 0)) {
            map.insert(i, int(kept.size()));
            kept.append(list[i]);
        }
    }
    list = kept;
    return map;
}

StyleMapping RichStyleSheet::removeUnused(const QSet<int> &usedText, const QSet<int> &usedPara, const QSet<int> &usedList)
{
    StyleMapping m;
    // Entry 0 of the text and paragraph lists is always kept, so the fallback style survives; list
    // styles are kept only when used.
    m.text = keepUsed(textStyles, usedText, true);
    m.para = keepUsed(paraStyles, usedPara, true);
    m.list = keepUsed(listStyles, usedList, false);
    return m;
}

void RichStyleSheet::saveToIni(IniFile &ini, const QString &section) const
{
    ini.writeInteger(section, QStringLiteral("TextStyleCount"), int(textStyles.size()));
    for (int i = 0; i < textStyles.size(); ++i)
        textStyles[i].saveToIni(ini, section, QStringLiteral("TextStyle%1").arg(i));
    ini.writeInteger(section, QStringLiteral("ParaStyleCount"), int(paraStyles.size()));
    for (int i = 0; i < paraStyles.size(); ++i)
        paraStyles[i].saveToIni(ini, section, QStringLiteral("ParaStyle%1").arg(i));
    ini.writeInteger(section, QStringLiteral("ListStyleCount"), int(listStyles.size()));
    for (int i = 0; i < listStyles.size(); ++i)
        listStyles[i].saveToIni(ini, section, QStringLiteral("ListStyle%1").arg(i));
}

void RichStyleSheet::loadFromIni(const IniFile &ini, const QString &section)
{
    // Loading replaces the whole sheet. A count of 0 in the file leaves that list empty, and its
    // lookups then return the static default.
    clear();
    // Counts come from the file; a damaged count must not make us allocate wildly.
    const int tc = std::clamp(ini.readInteger(section, QStringLiteral("TextStyleCount")), 0, 100000);
    for (int i = 0; i < tc; ++i) {
        TextStyle s;
        s.loadFromIni(ini, section, QStringLiteral("TextStyle%1").arg(i));
        textStyles.append(s);
    }
    const int pc = std::clamp(ini.readInteger(section, QStringLiteral("ParaStyleCount")), 0, 100000);
    for (int i = 0; i < pc; ++i) {
        ParaStyle s;
        s.loadFromIni(ini, section, QStringLiteral("ParaStyle%1").arg(i));
        paraStyles.append(s);
    }
    const int lc = std::clamp(ini.readInteger(section, QStringLiteral("ListStyleCount")), 0, 100000);
    for (int i = 0; i < lc; ++i) {
        ListStyle s;
        s.loadFromIni(ini, section, QStringLiteral("ListStyle%1").arg(i));
        listStyles.append(s);
    }
}

QString RichStyleSheet::toStyleText() const
{
    IniFile ini;
    // toStyleText and fromStyleText both use the section name "_STYLE", so the text round-trips
    // through them.
    saveToIni(ini, QStringLiteral("_STYLE"));
    return ini.toText();
}

void RichStyleSheet::fromStyleText(const QString &text)
{
    IniFile ini;
    ini.loadFromText(text);
    loadFromIni(ini, QStringLiteral("_STYLE"));
}
