#pragma once

#include "ListStyle.h"
#include "ParaStyle.h"
#include "TextStyle.h"

#include <QList>
#include <QMap>

class IniFile;

// Renumbering of a style sheet's styles: old number -> new number.
struct StyleMapping
{
    QMap<int, int> text, para, list;
    int mapText(int n) const { return text.value(n, 0); }
    int mapPara(int n) const { return para.value(n, 0); }
    int mapList(int n) const { return list.value(n, 0); }
};

// Numbered text, paragraph and list styles of a page.
class RichStyleSheet
{
public:
    // A fresh sheet: text style "Normal text" in Arial and paragraph style "Paragraph Style".
    RichStyleSheet();

    QList<TextStyle> textStyles;
    QList<ParaStyle> paraStyles;
    QList<ListStyle> listStyles;

    bool operator==(const RichStyleSheet &) const = default;

    // Empties all three lists.
    void clear();
    // A style number that always resolves: out-of-range numbers map to 0.
    const TextStyle &textStyle(int n) const;
    const ParaStyle &paraStyle(int n) const;
    const ListStyle &listStyle(int n) const;

    // The first style of that name; -1 when there is none.
    int findTextStyle(const QString &name, bool standardOnly = false) const;
    int findParaStyle(const QString &name, bool standardOnly = false) const;
    int findListStyle(const QString &name) const;
    // The style with this formatting (the name too), appended when missing.
    int findOrAddTextStyle(const TextStyle &style);
    int findOrAddParaStyle(const ParaStyle &style);
    int findOrAddListStyle(const ListStyle &style);

    // Adds the styles of another sheet, reusing equal styles; returns the numbering
    // of the other sheet's styles in this one.
    StyleMapping merge(const RichStyleSheet &other);
    // Keeps only the used styles (style 0 of text and paragraphs always stays, so new
    // text has a style) and returns the renumbering.
    StyleMapping removeUnused(const QSet<int> &usedText, const QSet<int> &usedPara, const QSet<int> &usedList);

    // The sheet as INI keys of one section ("_STYLE" in a page's style text,
    // "STYLES" in "DocumentStyles.ini").
    void saveToIni(IniFile &ini, const QString &section) const;
    // Reads a section; a missing section leaves the lists empty.
    void loadFromIni(const IniFile &ini, const QString &section);
    // The style text of a page: the sheet under "[_STYLE]".
    QString toStyleText() const;
    void fromStyleText(const QString &text);
};
