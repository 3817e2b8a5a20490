/*
 * Converts a QTextDocument, or HTML or RTF first loaded into one, into flat item lists whose text,
 * paragraph and list styles are indexes into a style sheet that it extends as needed; plain text
 * is split by lines and leaves the sheet alone. fromDocument seeds the sheet, then an Importer
 * walks the root frame through RichFormats::readFrame, which is handed readBlock for paragraphs
 * and readTable for tables, and readTable comes back to read for each cell. Each derived style
 * starts from a base style, takes the format's set properties on top and is then matched in the
 * sheet or appended. The Importer remembers the lists it has met, so a whole document must go
 * through one Importer for list numbering to restart as it should.
 */
#include "RichImport.h"

#include "RichFormats.h"
#include "RichRtfReader.h"
#include "RichStyleSheet.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QSet>
#include <QUrl>
#include <QTextFormat>

namespace {

class Importer
{
public:
    // The base styles are copied once, so every style derived later starts from the same values
    // even after the sheet grows.
    Importer(const QTextDocument &doc, RichStyleSheet &sheet, int baseText, int basePara)
        : m_doc(doc), m_sheet(sheet), m_baseText(sheet.textStyle(baseText)), m_basePara(sheet.paraStyle(basePara))
    {
    }

    RichItemList read(QTextFrame::iterator it)
    {
        return RichFormats::readFrame(
            it, [this](QTextTable *t) { return readTable(t); },
            [this](const QTextBlock &b, RichItemList &out) { readBlock(b, out); });
    }

private:
    // Standard styles are searched before non-standard ones, so when both kinds match, the
    // standard style's index is returned. A style not found is appended as non-standard and its
    // new index returned, e.g. 5 for a list of 5.
    static int findOrAdd(QList<TextStyle> &list, TextStyle s)
    {
        for (bool standard : {true, false})
            for (int i = 0; i < list.size(); ++i)
                if (list[i].standard == standard && list[i].sameFormat(s))
                    return i;
        s.standard = false;
        list.append(s);
        return int(list.size()) - 1;
    }
    static int findOrAdd(QList<ParaStyle> &list, ParaStyle s)
    {
        for (bool standard : {true, false})
            for (int i = 0; i < list.size(); ++i)
                if (list[i].standard == standard && list[i].sameFormat(s))
                    return i;
        s.standard = false;
        list.append(s);
        return int(list.size()) - 1;
    }

    // Only properties the format really sets override the base; a run with no explicit font keeps
    // the base font, size and flags.
    TextStyle textStyle(const QTextCharFormat &f, const TextStyle &base) const
    {
        TextStyle s = base;
        const QStringList families = f.fontFamilies().toStringList();
        if (!families.isEmpty() && !families.first().trimmed().isEmpty())
            s.fontName = families.first().trimmed();
        if (f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0)
            s.size = std::clamp(qRound(f.fontPointSize()), 1, 1638);
        else if (f.hasProperty(QTextFormat::FontPixelSize) && f.intProperty(QTextFormat::FontPixelSize) > 0)
            s.size = std::clamp(qRound(f.intProperty(QTextFormat::FontPixelSize) * 0.75), 1, 1638);
        // Any weight from DemiBold up counts as bold.
        if (f.hasProperty(QTextFormat::FontWeight))
            s.bold = f.fontWeight() >= QFont::DemiBold;
        if (f.hasProperty(QTextFormat::FontItalic))
            s.italic = f.fontItalic();
        if (f.hasProperty(QTextFormat::TextUnderlineStyle) || f.hasProperty(QTextFormat::FontUnderline))
            s.underline = f.fontUnderline();
        if (f.hasProperty(QTextFormat::FontStrikeOut))
            s.strikeOut = f.fontStrikeOut();
        if (f.hasProperty(QTextFormat::FontOverline))
            s.overline = f.fontOverline();
        if (f.hasProperty(QTextFormat::FontCapitalization))
            s.allCaps = f.fontCapitalization() == QFont::AllUppercase;
        if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
            s.color = f.foreground().color();
        // An explicit NoBrush background clears the base's back colour instead of keeping it.
        if (f.hasProperty(QTextFormat::BackgroundBrush))
            s.backColor = f.background().style() == Qt::NoBrush ? QColor() : f.background().color();
        if (f.hasProperty(QTextFormat::TextVerticalAlignment)) {
            const auto va = f.verticalAlignment();
            s.vShift = va == QTextCharFormat::AlignSuperScript ? 33 : va == QTextCharFormat::AlignSubScript ? -33 : 0;
        }
        // Links are kept as links, not as their blue underlined look.
        if (f.isAnchor()) {
            s.color = base.color;
            s.underline = base.underline;
        }
        return s;
    }

    // Only standard styles whose name equals "Heading N" (case ignored) count; kind "text"
    // searches text styles, any other value paragraph styles; -1 when none is found.
    int heading(const QString &kind, int level) const
    {
        const QString name = QStringLiteral("Heading %1").arg(level);
        if (kind == QLatin1String("text")) {
            for (int i = 0; i < m_sheet.textStyles.size(); ++i)
                if (m_sheet.textStyles[i].standard && m_sheet.textStyles[i].name.compare(name, Qt::CaseInsensitive) == 0)
                    return i;
        } else {
            for (int i = 0; i < m_sheet.paraStyles.size(); ++i)
                if (m_sheet.paraStyles[i].standard && m_sheet.paraStyles[i].name.compare(name, Qt::CaseInsensitive) == 0)
                    return i;
        }
        return -1;
    }

    int paraStyle(const QTextBlockFormat &f)
    {
        ParaStyle s = m_basePara;
        if (f.hasProperty(QTextFormat::BlockAlignment)) {
            // Right is tested before centre and justify, so a combined flag resolves to the first
            // match; left, absolute or no horizontal flag give Left.
            const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
            s.alignment = a & Qt::AlignRight     ? ParaAlignment::Right
                          : a & Qt::AlignHCenter ? ParaAlignment::Center
                          : a & Qt::AlignJustify ? ParaAlignment::Justify
                                                 : ParaAlignment::Left;
        }
        // Negative margins are clamped to 0, while the first-line indent may stay negative for a
        // hanging indent.
        s.leftIndent = std::max(0, qRound(f.leftMargin()));
        s.rightIndent = std::max(0, qRound(f.rightMargin()));
        s.firstIndent = qRound(f.textIndent());
        s.spaceBefore = std::max(0, qRound(f.topMargin()));
        s.spaceAfter = std::max(0, qRound(f.bottomMargin()));
        // Only proportional line heights carry over; fixed, minimum or distance heights fall back
        // to 100.
        if (f.lineHeightType() == QTextBlockFormat::ProportionalHeight && f.lineHeight() > 0)
            s.lineSpacing = qRound(f.lineHeight());
        else
            s.lineSpacing = 100;
        s.noWrap = f.nonBreakableLines();
        s.tabs.clear();
        for (const QTextOption::Tab &t : f.tabPositions()) {
            TabStop ts;
            // Tab positions are stored relative to the left indent: a tab at 100 in a paragraph
            // indented 20 becomes 80.
            ts.position = qRound(t.position) - s.leftIndent;
            ts.align = t.type == QTextOption::RightTab ? TabAlignment::Right
                       : t.type == QTextOption::CenterTab ? TabAlignment::Center : TabAlignment::Left;
            s.tabs.append(ts);
        }
        // Without a background brush the base style's background stays.
        if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
            s.background.color = f.background().color();
        return findOrAdd(m_sheet.paraStyles, s);
    }

    // Only the list's marker kind, its bullet character for bullets, and its depth are taken from
    // the QTextListFormat; other list formatting is not imported.
    int listStyle(const QTextList *list)
    {
        const QTextListFormat lf = list->format();
        ListLevel l;
        switch (lf.style()) {
        case QTextListFormat::ListCircle: l.bullet = QString(QChar(0x25E6)); break;
        case QTextListFormat::ListSquare: l.bullet = QString(QChar(0x25AA)); break;
        case QTextListFormat::ListDecimal: l.kind = ListKind::Decimal; break;
        case QTextListFormat::ListLowerAlpha: l.kind = ListKind::LowerAlpha; break;
        case QTextListFormat::ListUpperAlpha: l.kind = ListKind::UpperAlpha; break;
        case QTextListFormat::ListLowerRoman: l.kind = ListKind::LowerRoman; break;
        case QTextListFormat::ListUpperRoman: l.kind = ListKind::UpperRoman; break;
        default: break;
        }
        // A list style of the sheet whose level has this kind of marker serves; else a new one.
        const int level = std::max(0, lf.indent() - 1);
        // The first sheet list style whose level at this depth matches is reused, even if its
        // other levels differ.
        for (int i = 0; i < m_sheet.listStyles.size(); ++i) {
            const ListLevel &have = m_sheet.listStyles[i].level(level);
            if (have.kind == l.kind && (l.kind != ListKind::Bullet || have.bullet == l.bullet))
                return i;
        }
        // A new list style uses the bullets or numbering template with every level given this
        // marker kind.
        ListStyle s = l.kind == ListKind::Bullet ? ListStyle::bullets() : ListStyle::numbering();
        for (ListLevel &lv : s.levels) {
            lv.kind = l.kind;
            if (l.kind == ListKind::Bullet)
                lv.bullet = l.bullet;
        }
        m_sheet.listStyles.append(s);
        return int(m_sheet.listStyles.size()) - 1;
    }

    // Appends one paragraph to out: an optional list marker, then pictures and text runs, and at
    // least one item. The paragraph style, start flag and page break go on its first item.
    void readBlock(const QTextBlock &block, RichItemList &out)
    {
        const QTextBlockFormat bf = block.blockFormat();
        const int headingLevel = bf.headingLevel();
        const int headingPara = headingLevel > 0 ? heading(QStringLiteral("para"), headingLevel) : -1;
        const int headingText = headingLevel > 0 ? heading(QStringLiteral("text"), headingLevel) : -1;
        // Index of this paragraph's first item in out, used later to mark the start and to clear
        // the flag on the rest.
        const size_t first = out.size();
        if (QTextList *list = block.textList()) {
            const int level = std::max(0, list->format().indent() - 1);
            RichItem m = RichItem::listMarker(listStyle(list), level);
            // A list that is not the first one of its kind restarts its numbering.
            if (m_lists.contains(list))
                m.listStart = -1;
            else
                m.listStart = m_seenListNos.contains(m.listNo) ? 1 : -1;
            m_lists.insert(list);
            m_seenListNos.insert(m.listNo);
            out.push_back(m);
        }
        // Runs of a heading start from the heading's text style so that unchanged runs match it.
        const TextStyle base = headingText >= 0 ? m_sheet.textStyles[headingText] : m_baseText;
        for (QTextBlock::iterator fi = block.begin(); !fi.atEnd(); ++fi) {
            const QTextFragment frag = fi.fragment();
            if (!frag.isValid())
                continue;
            const QTextCharFormat cf = frag.charFormat();
            if (cf.isImageFormat()) {
                const QTextImageFormat imf = cf.toImageFormat();
                // The image comes from the document's resources, either as a QImage or as encoded
                // bytes; an image that cannot be loaded is dropped without an item.
                const QVariant res = m_doc.resource(QTextDocument::ImageResource, QUrl(imf.name()));
                QImage img = res.value<QImage>();
                if (img.isNull())
                    img.loadFromData(res.toByteArray());
                if (!img.isNull()) {
                    RichItem p = RichItem::picture(img, QUrl(imf.name()).fileName());
                    p.paraStart = false;
                    // Sizes are set only when positive; otherwise 0 keeps the image's own size.
                    if (imf.width() > 0)
                        p.width = qRound(imf.width());
                    if (imf.height() > 0)
                        p.height = qRound(imf.height());
                    out.push_back(p);
                }
                continue;
            }
            // Other embedded objects are skipped; their replacement characters are also removed
            // from text below.
            if (cf.objectType() != 0)
                continue;
            QString text = frag.text();
            text.remove(QChar::ObjectReplacementCharacter);
            text.replace(QChar::LineSeparator, QLatin1Char('\n'));
            text.replace(QChar::Nbsp, QLatin1Char(' '));
            // A run that is empty after cleanup adds nothing, which may leave the paragraph
            // without text.
            if (text.isEmpty())
                continue;
            TextStyle ts = textStyle(cf, base);
            // A run that looks exactly like the heading's text style keeps the heading style even
            // when findOrAdd would pick an earlier standard style.
            const int no = headingText >= 0 && ts.sameFormat(m_sheet.textStyles[headingText])
                               ? headingText : findOrAdd(m_sheet.textStyles, ts);
            RichItem item = RichItem::textItem(text, no);
            if (cf.isAnchor() && !cf.anchorHref().isEmpty())
                item.href = cf.anchorHref();
            out.push_back(item);
        }
        // An empty paragraph, or one holding only its list marker, gets an empty text item in the
        // block's character format, so out[first] exists and every paragraph holds some text item.
        if (out.size() == first || (out.size() == first + 1 && out[first].kind == RichItemKind::ListMarker))
            out.push_back(RichItem::textItem(QString(), findOrAdd(m_sheet.textStyles, textStyle(block.charFormat(), base))));
        // For a list paragraph the start item is the list marker, not the first run.
        RichItem &start = out[first];
        start.paraStart = true;
        // A heading paragraph style, when found, wins over the block's own formatting.
        start.paraNo = headingPara >= 0 ? headingPara : paraStyle(bf);
        start.pageBreakBefore = bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
        // Pictures and runs are already non-starts; this also holds the empty filler item to the
        // one start per paragraph.
        for (size_t k = first + 1; k < out.size(); ++k)
            out[k].paraStart = false;
    }

    RichItem readTable(QTextTable *table)
    {
        RichItem item = RichItem::table(table->rows(), table->columns());
        // The full grid made by RichItem::table is dropped, so that only cells that are not
        // covered by a span are added below.
        item.cells.clear();
        const QTextTableFormat f = table->format();
        RichTableFormat &tf = item.tableFormat;
        // Borders with style None become width 0; other widths are clamped to 0..20.
        tf.borderWidth = f.borderStyle() == QTextFrameFormat::BorderStyle_None ? 0 : std::clamp(qRound(f.border()), 0, 20);
        if (f.borderBrush().style() != Qt::NoBrush)
            tf.borderColor = f.borderBrush().color();
        tf.cellPadding = std::clamp(qRound(f.cellPadding()), 0, 50);
        tf.cellSpacing = std::clamp(qRound(f.cellSpacing()), 0, 50);
        // Only a percentage width is kept; fixed or variable widths give 0, meaning as wide as the
        // content.
        tf.widthPercent = f.width().type() == QTextLength::PercentageLength ? std::clamp(qRound(f.width().rawValue()), 1, 100) : 0;
        if (f.background().style() != Qt::NoBrush)
            tf.background = f.background().color();
        for (int r = 0; r < item.rows; ++r)
            for (int c = 0; c < item.cols; ++c) {
                const QTextTableCell qc = table->cellAt(r, c);
                // cellAt on a spanned position returns the covering cell, whose origin differs, so
                // each merged cell is added once, at its top-left, in row-major order.
                if (qc.row() != r || qc.column() != c)
                    continue;
                RichCell cell;
                cell.row = r;
                cell.col = c;
                cell.rowSpan = qc.rowSpan();
                cell.colSpan = qc.columnSpan();
                const QTextCharFormat cf = qc.format();
                if (cf.background().style() != Qt::NoBrush)
                    cell.background = cf.background().color();
                // Only top, middle and bottom map to a cell alignment; anything else gives
                // Default.
                cell.vAlign = cf.verticalAlignment() == QTextCharFormat::AlignMiddle   ? CellVAlign::Middle
                              : cf.verticalAlignment() == QTextCharFormat::AlignBottom ? CellVAlign::Bottom
                              : cf.verticalAlignment() == QTextCharFormat::AlignTop    ? CellVAlign::Top
                                                                                       : CellVAlign::Default;
                // Cell content is read recursively with the same Importer, so nested tables and
                // list numbering share state.
                cell.items = read(qc.begin());
                // An empty cell still gets one empty paragraph in text style 0, which fromDocument
                // guarantees exists.
                if (cell.items.empty())
                    cell.items.push_back(RichItem::textItem(QString(), 0, true));
                item.cells.push_back(std::move(cell));
            }
        return item;
    }

    const QTextDocument &m_doc;
    RichStyleSheet &m_sheet;
    TextStyle m_baseText;
    ParaStyle m_basePara;
    QSet<const QTextList *> m_lists;
    QSet<int> m_seenListNos;
};

} // namespace

namespace RichImport {

RichItemList fromDocument(const QTextDocument &document, RichStyleSheet &sheet, int baseText, int basePara)
{
    // Guarantees index 0 exists in both style lists, since empty table cells use text style 0.
    if (sheet.textStyles.isEmpty())
        sheet.textStyles.append(TextStyle{});
    if (sheet.paraStyles.isEmpty())
        sheet.paraStyles.append(ParaStyle{});
    Importer im(document, sheet, baseText, basePara);
    RichItemList items = im.read(document.rootFrame()->begin());
    // A trailing empty paragraph is the end of the foreign document, not content.
    if (items.size() > 1) {
        const RichItem &last = items.back();
        if (last.paraStart && last.kind == RichItemKind::Text && last.text.isEmpty())
            items.pop_back();
    }
    return items;
}

RichItemList fromHtml(const QString &html, RichStyleSheet &sheet, int baseText, int basePara)
{
    // The HTML is parsed by Qt's rich-text importer, so only what QTextDocument keeps can reach
    // the items.
    QTextDocument doc;
    doc.setHtml(html);
    return fromDocument(doc, sheet, baseText, basePara);
}

RichItemList fromRtf(const QByteArray &rtf, RichStyleSheet &sheet, int baseText, int basePara)
{
    QTextDocument doc;
    RichRtfReader::read(rtf, doc);
    return fromDocument(doc, sheet, baseText, basePara);
}

RichItemList fromPlainText(const QString &text, int textStyle, int paraStyle)
{
    // CR LF is replaced before lone CR so it yields one break: "a\r\nb\rc" gives "a", "b", "c". A
    // trailing newline adds a final empty paragraph, and empty input yields one empty paragraph.
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    RichItemList items;
    for (const QString &line : t.split(QLatin1Char('\n')))
        items.push_back(RichItem::textItem(line, textStyle, true, paraStyle));
    return items;
}

} // namespace RichImport
