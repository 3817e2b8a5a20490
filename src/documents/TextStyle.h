#pragma once

#include <QColor>
#include <QString>

class IniFile;
class QTextCharFormat;

// One numbered text style of a page: font and character effects. Text in a page
// refers to it by number, so editing the style restyles every run that uses it.
struct TextStyle
{
    QString name = QStringLiteral("Normal text");
    QString fontName = QStringLiteral("Arial");
    int size = 10;                  // points
    QColor color = Qt::black;
    QColor backColor;               // invalid: no background
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool overline = false;
    bool allCaps = false;
    int charset = 1;                // kept for the stored files; Unicode text needs none
    int spacing = 0;                // extra pixels between characters, negative condenses
    int scale = 100;                // character width in percent
    int vShift = 0;                 // baseline shift in percent of the font size, up when positive
    bool standard = false;          // belongs to the project's document styles

    bool operator==(const TextStyle &) const = default;
    // Equal formatting, ignoring the name and the standard mark.
    bool sameFormat(const TextStyle &other) const;

    // Key names are prefix + the property name ("TS" + "FontName").
    void saveToIni(IniFile &ini, const QString &section, const QString &prefix) const;
    void loadFromIni(const IniFile &ini, const QString &section, const QString &prefix);
    // The character format of text in this style (without the style number).
    void applyTo(QTextCharFormat &format) const;
};

// Colours in style files: "#rrggbb", empty for none.
QString FormatStyleColor(const QColor &color);
QColor ParseStyleColor(const QString &text);
