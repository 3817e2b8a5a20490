/*
 * Turns a paragraph style into layout numbers: the room a border and background box takes, the Qt
 * block format used to lay the text out, and a key-per-field INI form. boxPadding builds on
 * lineWidth, and applyTo adds that padding to the indents and spacing, leaving the box itself to
 * be drawn elsewhere. loadFromIni reads the keys saveToIni writes, clamping enum values to their
 * ranges and falling back to a default-built style for a missing border colour and widths.
 */
#include "ParaStyle.h"

#include "IniFile.h"
#include "TextStyle.h"

#include <QTextBlockFormat>
#include <QTextOption>

int ParaBorder::lineWidth() const
{
    // A border hidden by style, zero width or no drawn side takes no room. A double border is two
    // lines plus the gap, so width 2 with gap 1 gives 5; a thick one doubles the width.
    if (!visible())
        return 0;
    if (style == BorderStyle::Double)
        return 2 * width + internalWidth;
    if (style == BorderStyle::Thick)
        return 2 * width;
    return width;
}

bool ParaStyle::sameFormat(const ParaStyle &other) const
{
    // The name and the standard flag are copied from other, so only the formatting fields decide
    // the result.
    ParaStyle a = *this;
    a.name = other.name;
    a.standard = other.standard;
    return a == other;
}

SideValues ParaStyle::boxPadding() const
{
    SideValues p;
    // Each drawn side takes its text offset plus the line width; an undrawn side takes none. A
    // background widens a side to its own reach if that is larger: a single border 2 wide with
    // left offset 4 gives 6, and a background reaching 8 on the left raises it to 8.
    if (border.visible()) {
        const int w = border.lineWidth();
        p.left = border.left ? border.offsets.left + w : 0;
        p.top = border.top ? border.offsets.top + w : 0;
        p.right = border.right ? border.offsets.right + w : 0;
        p.bottom = border.bottom ? border.offsets.bottom + w : 0;
    }
    if (background.color.isValid()) {
        p.left = std::max(p.left, background.offsets.left);
        p.top = std::max(p.top, background.offsets.top);
        p.right = std::max(p.right, background.offsets.right);
        p.bottom = std::max(p.bottom, background.offsets.bottom);
    }
    return p;
}

static QString quoted(const QString &s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

static QString sidesText(const SideValues &s)
{
    return QStringLiteral("%1,%2,%3,%4").arg(s.left).arg(s.top).arg(s.right).arg(s.bottom);
}

static SideValues parseSides(const QString &text)
{
    const QStringList p = text.split(QLatin1Char(','));
    SideValues s;
    // Anything but exactly four parts leaves all sides 0, and a part that is not a number reads as
    // 0 through toInt.
    if (p.size() == 4) {
        s.left = p[0].trimmed().toInt();
        s.top = p[1].trimmed().toInt();
        s.right = p[2].trimmed().toInt();
        s.bottom = p[3].trimmed().toInt();
    }
    return s;
}

void ParaStyle::saveToIni(IniFile &ini, const QString &section, const QString &prefix) const
{
    auto key = [&](const char *k) { return prefix + QLatin1String(k); };
    ini.writeString(section, key("Name"), quoted(name));
    ini.writeInteger(section, key("Alignment"), int(alignment));
    ini.writeInteger(section, key("FirstIndent"), firstIndent);
    ini.writeInteger(section, key("LeftIndent"), leftIndent);
    ini.writeInteger(section, key("RightIndent"), rightIndent);
    ini.writeInteger(section, key("SpaceBefore"), spaceBefore);
    ini.writeInteger(section, key("SpaceAfter"), spaceAfter);
    ini.writeInteger(section, key("LineSpacing"), lineSpacing);
    ini.writeBool(section, key("KeepLinesTogether"), keepLinesTogether);
    ini.writeBool(section, key("KeepWithNext"), keepWithNext);
    // Written only when set, so styles without it produce no NoWrap key.
    if (noWrap)
        ini.writeBool(section, key("NoWrap"), noWrap);
    // Each tab becomes position:alignment:leader, and the tabs are joined by semicolons, e.g.
    // 120:1:. for a right tab at 120 with a dot leader. The leader is cut to one character.
    QStringList tabTexts;
    for (const TabStop &t : tabs)
        tabTexts << QStringLiteral("%1:%2:%3").arg(t.position).arg(int(t.align)).arg(t.leader.left(1));
    ini.writeString(section, key("Tabs"), quoted(tabTexts.join(QLatin1Char(';'))));
    ini.writeInteger(section, key("BorderStyle"), int(border.style));
    ini.writeString(section, key("BorderColor"), FormatStyleColor(border.color));
    ini.writeInteger(section, key("BorderWidth"), border.width);
    ini.writeInteger(section, key("BorderInternalWidth"), border.internalWidth);
    ini.writeString(section, key("BorderOffsets"), sidesText(border.offsets));
    // Drawn sides are stored as letters, so LT means left and top only; loading treats a missing
    // key as LTRB.
    QString sides;
    if (border.left) sides += QLatin1Char('L');
    if (border.top) sides += QLatin1Char('T');
    if (border.right) sides += QLatin1Char('R');
    if (border.bottom) sides += QLatin1Char('B');
    ini.writeString(section, key("BorderSides"), quoted(sides));
    ini.writeString(section, key("BackColor"), FormatStyleColor(background.color));
    ini.writeString(section, key("BackOffsets"), sidesText(background.offsets));
    ini.writeBool(section, key("Standard"), standard);
}

void ParaStyle::loadFromIni(const IniFile &ini, const QString &section, const QString &prefix)
{
    auto key = [&](const char *k) { return prefix + QLatin1String(k); };
    const ParaStyle d;
    name = ini.readString(section, key("Name"), d.name);
    // Enum values are held to the enumerators' ranges: four alignments here, six border styles and
    // three tab alignments below.
    alignment = ParaAlignment(std::clamp(ini.readInteger(section, key("Alignment"), 0), 0, 3));
    firstIndent = ini.readInteger(section, key("FirstIndent"));
    leftIndent = ini.readInteger(section, key("LeftIndent"));
    rightIndent = ini.readInteger(section, key("RightIndent"));
    spaceBefore = ini.readInteger(section, key("SpaceBefore"));
    spaceAfter = ini.readInteger(section, key("SpaceAfter"));
    lineSpacing = ini.readInteger(section, key("LineSpacing"), 100);
    // A zero or negative percentage is replaced by single spacing, 100.
    if (lineSpacing <= 0)
        lineSpacing = 100;
    keepLinesTogether = ini.readBool(section, key("KeepLinesTogether"));
    keepWithNext = ini.readBool(section, key("KeepWithNext"));
    noWrap = ini.readBool(section, key("NoWrap"));
    tabs.clear();
    const QString tabText = ini.readString(section, key("Tabs"));
    // Empty entries are skipped, and fields missing from an entry read as 0 or empty through
    // value(), so an entry of just 60 gives a left tab at 60 with no leader.
    for (const QString &t : tabText.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList p = t.split(QLatin1Char(':'));
        TabStop ts;
        ts.position = p.value(0).toInt();
        ts.align = TabAlignment(std::clamp(p.value(1).toInt(), 0, 2));
        ts.leader = p.value(2).left(1);
        tabs.append(ts);
    }
    border.style = BorderStyle(std::clamp(ini.readInteger(section, key("BorderStyle"), 0), 0, 5));
    const QColor bc = ParseStyleColor(ini.readString(section, key("BorderColor")));
    // An unreadable or missing border colour keeps the default black rather than becoming invalid,
    // unlike the background colour below, where invalid means no fill.
    border.color = bc.isValid() ? bc : d.border.color;
    border.width = std::max(0, ini.readInteger(section, key("BorderWidth"), d.border.width));
    border.internalWidth = std::max(0, ini.readInteger(section, key("BorderInternalWidth"), d.border.internalWidth));
    border.offsets = parseSides(ini.readString(section, key("BorderOffsets")));
    const QString sides = ini.readString(section, key("BorderSides"), QStringLiteral("LTRB"));
    border.left = sides.contains(QLatin1Char('L'));
    border.top = sides.contains(QLatin1Char('T'));
    border.right = sides.contains(QLatin1Char('R'));
    border.bottom = sides.contains(QLatin1Char('B'));
    background.color = ParseStyleColor(ini.readString(section, key("BackColor")));
    background.offsets = parseSides(ini.readString(section, key("BackOffsets")));
    standard = ini.readBool(section, key("Standard"));
}

void ParaStyle::applyTo(QTextBlockFormat &f, bool joinedAbove, bool joinedBelow) const
{
    switch (alignment) {
    // AlignAbsolute keeps left and right literal in right-to-left text instead of mirroring them.
    case ParaAlignment::Left: f.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute); break;
    case ParaAlignment::Right: f.setAlignment(Qt::AlignRight | Qt::AlignAbsolute); break;
    case ParaAlignment::Center: f.setAlignment(Qt::AlignHCenter); break;
    case ParaAlignment::Justify: f.setAlignment(Qt::AlignJustify); break;
    }
    // The box (border, background) sits between the indents; the text keeps its
    // padding inside it. The box itself is drawn by RichPageRenderer.
    const SideValues pad = hasBox() ? boxPadding() : SideValues{};
    f.setLeftMargin(leftIndent + pad.left);
    f.setRightMargin(rightIndent + pad.right);
    // A side joined to the neighbouring paragraph's box drops its padding so the shared box has no
    // gap inside it; the paragraph spacing still applies.
    f.setTopMargin(spaceBefore + (joinedAbove ? 0 : pad.top));
    f.setBottomMargin(spaceAfter + (joinedBelow ? 0 : pad.bottom));
    f.setTextIndent(firstIndent);
    f.setNonBreakableLines(noWrap);
    // 100 percent maps to Qt's single height; other values are proportional, e.g. 150 for one and
    // a half lines.
    if (lineSpacing == 100)
        f.setLineHeight(0, QTextBlockFormat::SingleHeight);
    else
        f.setLineHeight(lineSpacing, QTextBlockFormat::ProportionalHeight);
    QList<QTextOption::Tab> qtabs;
    for (const TabStop &t : tabs) {
        QTextOption::Tab qt;
        // Stored tab positions count from the left indent, so the indent and the box's left
        // padding are added: a tab at 40 with indent 20 and padding 6 lands at 66.
        qt.position = leftIndent + pad.left + t.position;
        qt.type = t.align == TabAlignment::Right ? QTextOption::RightTab
                  : t.align == TabAlignment::Center ? QTextOption::CenterTab : QTextOption::LeftTab;
        qtabs.append(qt);
    }
    f.setTabPositions(qtabs);
    // Clears any block background, since the box colour is painted by the renderer and not as a Qt
    // block fill.
    f.clearBackground();
}
