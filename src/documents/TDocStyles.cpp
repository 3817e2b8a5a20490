/*
 * Keeps the project's named document styles, loads and saves them with one INI section per style,
 * copies them into page style sheets, and paints them as entries of a style list. TDocStyles owns
 * each style through unique_ptr, so pointers from add, at and ListStyles stay valid until that
 * style is removed or the collection is cleared or reloaded. Names are kept unique by add and
 * rename through indexOf, which ignores case by default. SyncStyles looks up the sheet's styles
 * with the standard-only flag set.
 */
#include "TDocStyles.h"

#include "IniFile.h"
#include "RichPage.h"
#include "RichStyleSheet.h"

#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

TDocStyle *TDocStyles::add(const QString &name)
{
    // A taken name, in any case, changes nothing and gives nullptr.
    if (indexOf(name) >= 0)
        return nullptr;
    auto s = std::make_unique<TDocStyle>();
    s->Name = name;
    s->TextStyle.standard = true;
    s->ParaStyle.standard = true;
    m_items.push_back(std::move(s));
    return m_items.back().get();
}

bool TDocStyles::rename(int index, const QString &name)
{
    if (index < 0 || index >= count())
        return false;
    const int other = indexOf(name);
    // Renaming a style to its own name, or only changing its case, succeeds, because the match
    // found is the style itself.
    if (other >= 0 && other != index)
        return false;
    m_items[size_t(index)]->Name = name;
    return true;
}

void TDocStyles::remove(int index)
{
    // An out-of-range index is ignored.
    if (index >= 0 && index < count())
        m_items.erase(m_items.begin() + index);
}

int TDocStyles::indexOf(const QString &name, Qt::CaseSensitivity cs) const
{
    for (int i = 0; i < count(); ++i)
        if (m_items[size_t(i)]->Name.compare(name, cs) == 0)
            return i;
    return -1;
}

void TDocStyles::LoadFromIni(const QString &fileName)
{
    // Clearing first destroys every style, so pointers taken before a reload no longer point to
    // anything.
    clear();
    if (!QFile::exists(fileName))
        return;
    const IniFile ini(fileName);
    for (const QString &section : ini.sections()) {
        // Section names are unique without regard to case in the file already.
        TDocStyle *s = add(section);
        // add refuses a name already taken, so a later section whose name matches an earlier one
        // in another case is skipped.
        if (!s)
            continue;
        s->TextStyle.loadFromIni(ini, section, QStringLiteral("TS"));
        s->ParaStyle.loadFromIni(ini, section, QStringLiteral("PS"));
        // Project styles are standard styles; files written without the key say nothing else.
        if (!ini.valueExists(section, QStringLiteral("TSStandard")))
            s->TextStyle.standard = true;
        if (!ini.valueExists(section, QStringLiteral("PSStandard")))
            s->ParaStyle.standard = true;
    }
}

bool TDocStyles::SaveToIni(const QString &fileName) const
{
    // The file is built from an empty IniFile, so sections of styles removed since the last save
    // do not reach the file.
    IniFile ini;
    for (const auto &s : m_items) {
        s->TextStyle.saveToIni(ini, s->Name, QStringLiteral("TS"));
        s->ParaStyle.saveToIni(ini, s->Name, QStringLiteral("PS"));
    }
    return ini.saveAs(fileName);
}

void TDocStyles::ListStyles(QStringList &names, QList<TDocStyle *> *objects) const
{
    names.clear();
    if (objects)
        objects->clear();
    for (const auto &s : m_items) {
        names << s->Name;
        if (objects)
            objects->append(s.get());
    }
}

void SyncStyles(RichStyleSheet &sheet, const TDocStyles &styles)
{
    for (int i = 0; i < styles.count(); ++i) {
        const TDocStyle *ds = styles.at(i);
        int t = sheet.findTextStyle(ds->Name, true);
        // A missing style is appended as a default one and is then overwritten whole below, so new
        // and existing entries end up the same.
        if (t < 0) {
            sheet.textStyles.append(TextStyle{});
            t = int(sheet.textStyles.size()) - 1;
        }
        // The whole style is replaced, then its name and standard flag are forced, so the project
        // style's own values of these two do not matter.
        sheet.textStyles[t] = ds->TextStyle;
        sheet.textStyles[t].name = ds->Name;
        sheet.textStyles[t].standard = true;
        int p = sheet.findParaStyle(ds->Name, true);
        if (p < 0) {
            sheet.paraStyles.append(ParaStyle{});
            p = int(sheet.paraStyles.size()) - 1;
        }
        sheet.paraStyles[p] = ds->ParaStyle;
        sheet.paraStyles[p].name = ds->Name;
        sheet.paraStyles[p].standard = true;
    }
}

void SyncStyles(RichPage &page, const TDocStyles &styles)
{
    SyncStyles(page.styles(), styles);
    // The sheet must be updated before the page is restyled from it.
    page.applyStyles();
}

bool LoadDocumentStylesFile(const QString &fileName, RichStyleSheet &sheet)
{
    if (!QFile::exists(fileName))
        return false;
    sheet.loadFromIni(IniFile(fileName), QStringLiteral("STYLES"));
    return true;
}

// Four lines of text set as the alignment says, in a 16-pixel box.
static void drawAlignmentGlyph(QPainter &p, const QRect &box, ParaAlignment a)
{
    const int lines = 4;
    // With a box 16 high, step is 4 and lines fall at top+1, +5, +9 and +13. A lower box still
    // steps by 2 and skips lines that pass its bottom.
    const int step = std::max(2, box.height() / lines);
    for (int i = 0; i < lines; ++i) {
        const int y = box.top() + 1 + i * step;
        if (y > box.bottom())
            break;
        const bool shortLine = i % 2 == 1;
        int w = box.width();
        int x = box.left();
        // Odd lines are two thirds wide, except when justified. With width 16 and w = 10, right
        // alignment starts at left+6 and centre alignment at left+3.
        if (a != ParaAlignment::Justify && shortLine)
            w = box.width() * 2 / 3;
        if (a == ParaAlignment::Right)
            x = box.right() + 1 - w;
        else if (a == ParaAlignment::Center)
            x = box.left() + (box.width() - w) / 2;
        p.drawLine(x, y, x + w - 1, y);
    }
}

void DrawStyleSample(const TDocStyle &style, QPainter &painter, const QRect &itemRect, bool selected,
                     const QPalette &palette)
{
    painter.save();
    const QColor window = palette.color(QPalette::Base);
    painter.setPen(window);
    painter.setBrush(window);
    painter.fillRect(itemRect, window);
    // Paints over the whole item with the base colour first, so a previous selection frame is
    // erased.
    QRect r = itemRect.adjusted(2, 1, -2, -1);
    painter.setBrush(Qt::NoBrush);
    if (selected) {
        painter.setPen(QPen(palette.color(QPalette::Highlight), 2));
        painter.drawRect(r.adjusted(1, 1, -1, -1));
    } else {
        painter.setPen(QPen(window, 1));
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    }
    const QRect inner = r.adjusted(2, 2, -3, -3);
    if (style.ParaStyle.background.color.isValid())
        painter.fillRect(inner, style.ParaStyle.background.color);
    // The glyph box is 16 wide, ends 8 pixels short of the inner right edge, and leaves 10 pixels
    // above and below. When the item is too low its height is 0, and drawAlignmentGlyph then draws
    // no line.
    const QRect glyph(inner.right() + 1 - 24, inner.top() + 10, 16, std::max(0, inner.height() - 20));
    painter.setPen(QPen(palette.color(QPalette::Text), 1));
    drawAlignmentGlyph(painter, glyph, style.ParaStyle.alignment);

    const TextStyle &ts = style.TextStyle;
    QFont f(ts.fontName);
    f.setPointSize(ts.size);
    f.setBold(ts.bold);
    f.setItalic(ts.italic);
    f.setUnderline(ts.underline);
    f.setStrikeOut(ts.strikeOut);
    f.setOverline(ts.overline);
    f.setCapitalization(ts.allCaps ? QFont::AllUppercase : QFont::MixedCase);
    // A font whose line height would fill the inner box is set to 16 points instead.
    if (QFontMetrics(f).height() >= inner.height())
        f.setPointSize(16);
    painter.setFont(f);
    painter.setPen(ts.color);
    painter.drawText(inner.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, style.Name);
    painter.restore();
}

void DrawStyleSample(const TDocStyle &style, QPainter &painter, const QRect &itemRect, bool selected)
{
    // Uses the application palette.
    DrawStyleSample(style, painter, itemRect, selected, QGuiApplication::palette());
}
