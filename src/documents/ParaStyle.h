#pragma once

#include <QColor>
#include <QList>
#include <QString>

class IniFile;
class QTextBlockFormat;

enum class ParaAlignment { Left, Right, Center, Justify };
enum class BorderStyle { None, Single, Double, Thick, Dotted, Dashed };
enum class TabAlignment { Left, Right, Center };

struct TabStop
{
    int position = 0;               // pixels from the left indent
    TabAlignment align = TabAlignment::Left;
    QString leader;                 // filling character, empty for none
    bool operator==(const TabStop &) const = default;
};

// Pixel distances on the four sides.
struct SideValues
{
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const SideValues &) const = default;
};

struct ParaBorder
{
    BorderStyle style = BorderStyle::None;
    QColor color = Qt::black;
    int width = 1;                  // pixels of each line
    int internalWidth = 1;          // gap between the two lines of a double border
    SideValues offsets;             // distance between the text and the border
    bool left = true, top = true, right = true, bottom = true;   // sides drawn
    bool operator==(const ParaBorder &) const = default;
    bool visible() const { return style != BorderStyle::None && width > 0 && (left || top || right || bottom); }
    // Width of the drawn line pattern (both lines and the gap for a double border).
    int lineWidth() const;
};

struct ParaBackground
{
    QColor color;                   // invalid: none
    SideValues offsets;             // how far the fill reaches beyond the text
    bool operator==(const ParaBackground &) const = default;
};

// One numbered paragraph style of a page.
struct ParaStyle
{
    QString name = QStringLiteral("Paragraph Style");
    ParaAlignment alignment = ParaAlignment::Left;
    int firstIndent = 0;            // pixels, hanging when negative
    int leftIndent = 0;
    int rightIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    int lineSpacing = 100;          // percent
    bool keepLinesTogether = false;
    bool keepWithNext = false;
    bool noWrap = false;            // lines are not wrapped at the right indent
    QList<TabStop> tabs;
    ParaBorder border;
    ParaBackground background;
    bool standard = false;

    bool operator==(const ParaStyle &) const = default;
    bool sameFormat(const ParaStyle &other) const;

    // The box drawn around the text (border and/or background) and the room it
    // takes on each side of the text, pixels.
    bool hasBox() const { return border.visible() || background.color.isValid(); }
    SideValues boxPadding() const;

    void saveToIni(IniFile &ini, const QString &section, const QString &prefix) const;
    void loadFromIni(const IniFile &ini, const QString &section, const QString &prefix);
    // joinedAbove/Below: the paragraph shares its box with the one above/below, so
    // the box padding on that side is left out.
    void applyTo(QTextBlockFormat &format, bool joinedAbove = false, bool joinedBelow = false) const;
};
