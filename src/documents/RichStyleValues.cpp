/*
 * Collects and writes back the values of the format dialogs. Each of() builds one optional per
 * property through common(), which is set only when every style in the list gives an equal value,
 * so an empty list or any disagreement leaves it unset. Each applyTo() copies only the set
 * optionals into one style through put(). Some fields get extra checks: blank font names and
 * non-positive sizes, scales and line spacings are ignored, and negative indents, spacings and
 * border widths are clamped to zero.
 */
#include "RichStyleValues.h"

namespace {

// The value all styles share, or nothing.
template <typename S, typename F>
auto common(const QList<S> &styles, F get) -> std::optional<std::decay_t<decltype(get(styles.first()))>>
{
    // With no styles there is no common value, so an of() over an empty list leaves every field
    // unset.
    if (styles.isEmpty())
        return std::nullopt;
    // The first style's value is the reference. Only operator== is needed from the value type,
    // since a difference is tested as its negation.
    const auto first = get(styles.first());
    // Stops at the first style that differs: sizes 10, 10, 12 give nothing, while 10, 10, 10 give
    // 10.
    for (const S &s : styles)
        if (!(get(s) == first))
            return std::nullopt;
    return first;
}

// An unset value leaves the target as it was, so a field the dialog shows as indeterminate keeps
// each style's own value.
template <typename T>
void put(const std::optional<T> &value, T &target)
{
    if (value)
        target = *value;
}

} // namespace

TextStyleValues TextStyleValues::of(const QList<TextStyle> &s)
{
    TextStyleValues v;
    v.fontName = common(s, [](const TextStyle &t) { return t.fontName; });
    v.size = common(s, [](const TextStyle &t) { return t.size; });
    v.color = common(s, [](const TextStyle &t) { return t.color; });
    v.backColor = common(s, [](const TextStyle &t) { return t.backColor; });
    v.bold = common(s, [](const TextStyle &t) { return t.bold; });
    v.italic = common(s, [](const TextStyle &t) { return t.italic; });
    v.underline = common(s, [](const TextStyle &t) { return t.underline; });
    v.strikeOut = common(s, [](const TextStyle &t) { return t.strikeOut; });
    v.overline = common(s, [](const TextStyle &t) { return t.overline; });
    v.allCaps = common(s, [](const TextStyle &t) { return t.allCaps; });
    v.charset = common(s, [](const TextStyle &t) { return t.charset; });
    v.spacing = common(s, [](const TextStyle &t) { return t.spacing; });
    v.scale = common(s, [](const TextStyle &t) { return t.scale; });
    v.vShift = common(s, [](const TextStyle &t) { return t.vShift; });
    return v;
}

void TextStyleValues::applyTo(TextStyle &t) const
{
    // A blank or all-space name counts as not chosen. A set name is stored trimmed, so " Arial "
    // becomes "Arial".
    if (fontName && !fontName->trimmed().isEmpty())
        t.fontName = fontName->trimmed();
    // A size of zero or less is ignored rather than stored.
    if (size && *size > 0)
        t.size = *size;
    put(color, t.color);
    put(backColor, t.backColor);
    put(bold, t.bold);
    put(italic, t.italic);
    put(underline, t.underline);
    put(strikeOut, t.strikeOut);
    put(overline, t.overline);
    put(allCaps, t.allCaps);
    put(charset, t.charset);
    put(spacing, t.spacing);
    // The scale is taken only when positive, like the size above.
    if (scale && *scale > 0)
        t.scale = *scale;
    put(vShift, t.vShift);
}

ParaStyleValues ParaStyleValues::of(const QList<ParaStyle> &s)
{
    ParaStyleValues v;
    v.alignment = common(s, [](const ParaStyle &p) { return p.alignment; });
    v.firstIndent = common(s, [](const ParaStyle &p) { return p.firstIndent; });
    v.leftIndent = common(s, [](const ParaStyle &p) { return p.leftIndent; });
    v.rightIndent = common(s, [](const ParaStyle &p) { return p.rightIndent; });
    v.spaceBefore = common(s, [](const ParaStyle &p) { return p.spaceBefore; });
    v.spaceAfter = common(s, [](const ParaStyle &p) { return p.spaceAfter; });
    v.lineSpacing = common(s, [](const ParaStyle &p) { return p.lineSpacing; });
    v.keepLinesTogether = common(s, [](const ParaStyle &p) { return p.keepLinesTogether; });
    v.keepWithNext = common(s, [](const ParaStyle &p) { return p.keepWithNext; });
    v.noWrap = common(s, [](const ParaStyle &p) { return p.noWrap; });
    // The tab lists are compared whole: styles agree only with the same stops in the same order.
    v.tabs = common(s, [](const ParaStyle &p) { return p.tabs; });
    return v;
}

void ParaStyleValues::applyTo(ParaStyle &p) const
{
    put(alignment, p.alignment);
    put(firstIndent, p.firstIndent);
    // The indents and spacings are clamped at zero, so a left indent of -5 is stored as 0.
    // firstIndent is copied without clamping and may stay negative.
    if (leftIndent)
        p.leftIndent = std::max(0, *leftIndent);
    if (rightIndent)
        p.rightIndent = std::max(0, *rightIndent);
    if (spaceBefore)
        p.spaceBefore = std::max(0, *spaceBefore);
    if (spaceAfter)
        p.spaceAfter = std::max(0, *spaceAfter);
    // A line spacing of zero or less is ignored.
    if (lineSpacing && *lineSpacing > 0)
        p.lineSpacing = *lineSpacing;
    put(keepLinesTogether, p.keepLinesTogether);
    put(keepWithNext, p.keepWithNext);
    put(noWrap, p.noWrap);
    put(tabs, p.tabs);
}

BorderValues BorderValues::of(const QList<ParaStyle> &s)
{
    BorderValues v;
    v.style = common(s, [](const ParaStyle &p) { return p.border.style; });
    v.color = common(s, [](const ParaStyle &p) { return p.border.color; });
    v.width = common(s, [](const ParaStyle &p) { return p.border.width; });
    v.internalWidth = common(s, [](const ParaStyle &p) { return p.border.internalWidth; });
    v.borderOffsets = common(s, [](const ParaStyle &p) { return p.border.offsets; });
    v.left = common(s, [](const ParaStyle &p) { return p.border.left; });
    v.top = common(s, [](const ParaStyle &p) { return p.border.top; });
    v.right = common(s, [](const ParaStyle &p) { return p.border.right; });
    v.bottom = common(s, [](const ParaStyle &p) { return p.border.bottom; });
    // An invalid colour is a value like any other here, so paragraphs that all have no background
    // agree on it.
    v.background = common(s, [](const ParaStyle &p) { return p.background.color; });
    v.backgroundOffsets = common(s, [](const ParaStyle &p) { return p.background.offsets; });
    return v;
}

void BorderValues::applyTo(ParaStyle &p) const
{
    put(style, p.border.style);
    put(color, p.border.color);
    // Border widths are clamped at zero like the indents.
    if (width)
        p.border.width = std::max(0, *width);
    if (internalWidth)
        p.border.internalWidth = std::max(0, *internalWidth);
    put(borderOffsets, p.border.offsets);
    put(left, p.border.left);
    put(top, p.border.top);
    put(right, p.border.right);
    put(bottom, p.border.bottom);
    put(background, p.background.color);
    put(backgroundOffsets, p.background.offsets);
}
