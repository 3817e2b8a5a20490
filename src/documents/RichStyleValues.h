#pragma once

#include "ParaStyle.h"
#include "TextStyle.h"

#include <QList>

#include <optional>

// What a format dialog shows and gives back for a style object or a selection of
// several styles: a value is set (determinate) only where all of them agree or the
// user chose it. Writing back changes only the set values.
struct TextStyleValues
{
    std::optional<QString> fontName;
    std::optional<int> size;
    std::optional<QColor> color, backColor;
    std::optional<bool> bold, italic, underline, strikeOut, overline, allCaps;
    std::optional<int> charset, spacing, scale, vShift;

    static TextStyleValues of(const QList<TextStyle> &styles);
    void applyTo(TextStyle &style) const;
    bool operator==(const TextStyleValues &) const = default;
};

struct ParaStyleValues
{
    std::optional<ParaAlignment> alignment;
    std::optional<int> firstIndent, leftIndent, rightIndent, spaceBefore, spaceAfter, lineSpacing;
    std::optional<bool> keepLinesTogether, keepWithNext, noWrap;
    // Tab stops are replaced only when the tab page was used.
    std::optional<QList<TabStop>> tabs;

    static ParaStyleValues of(const QList<ParaStyle> &styles);
    void applyTo(ParaStyle &style) const;
    bool operator==(const ParaStyleValues &) const = default;
};

struct BorderValues
{
    std::optional<BorderStyle> style;
    std::optional<QColor> color;
    std::optional<int> width, internalWidth;
    std::optional<SideValues> borderOffsets;
    std::optional<bool> left, top, right, bottom;
    std::optional<QColor> background;        // an invalid colour: no background
    std::optional<SideValues> backgroundOffsets;

    static BorderValues of(const QList<ParaStyle> &styles);
    void applyTo(ParaStyle &style) const;
    bool operator==(const BorderValues &) const = default;
};
