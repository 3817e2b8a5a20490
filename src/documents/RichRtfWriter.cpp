/*
 * Turns a RichPage into RTF bytes: the Writer first walks the item list into a body, registering
 * fonts and colours as it meets them, then emits the font table, the colour table, the style
 * sheet, the page setup and the optional page background, and appends the body last. Paragraphs,
 * tables, list markers, pictures, hyperlinks and checkpoints each map to their own RTF groups.
 * Widths and offsets stored in pixels become twips through a factor of 15. toRtf builds a Writer
 * for a single pass, and save writes the result through QSaveFile.
 */
#include "RichRtfWriter.h"

#include "RichListNumbering.h"
#include "RichPage.h"

#include <QBuffer>
#include <QSaveFile>

namespace {

// Pixels to twips at 96 pixels per inch, since 1440 twips make an inch: 10 px becomes 150 twips.
int tw(int px) { return px * 15; }

// Escapes RTF specials and turns tabs and newlines into \tab and \line; other control characters
// are dropped.
QByteArray rtfText(const QString &s)
{
    QByteArray out;
    for (const QChar ch : s) {
        const ushort u = ch.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u == '\n') {
            out += "\\line ";
        } else if (u < 0x20) {
            continue;
        } else if (u < 0x80) {
            out += char(u);
        } else {
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return out;
}

// One Writer serves one export: font and colour indices only grow while the document is written,
// so a single instance must not be reused for another page.
class Writer
{
public:
    Writer(const RichPage &page, const RtfExportOptions &options)
        : m_styles(page.styles()), m_options(options), m_numbering(page.styles()), m_background(page.background())
    {
        // Black is registered first so it always has colour index 1. Every style's fonts and
        // colours are registered here because the style sheet is emitted after the tables, and any
        // index it asks for must already be in them. Font 0 is the first text style's font, which
        // \deff0 makes the default.
        color(Qt::black);
        for (const TextStyle &t : m_styles.textStyles) {
            font(t.fontName);
            color(t.color);
            if (t.backColor.isValid())
                color(t.backColor);
        }
        for (const ParaStyle &p : m_styles.paraStyles) {
            color(p.border.color);
            if (p.background.color.isValid())
                color(p.background.color);
        }
        // Arial is appended after the style fonts, so it only takes a new index when no style uses
        // it.
        font(QStringLiteral("Arial"));
    }

    QByteArray document(const RichItemList &items)
    {
        QByteArray body;
        // The body is built before the header so that every font and colour it uses is in the
        // tables written below.
        writeList(body, items, 0);
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
        for (int i = 0; i < m_fonts.size(); ++i)
            out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 " + rtfText(m_fonts[i]) + ";}";
        out += "}\n{\\colortbl;";
        for (const QColor &c : std::as_const(m_colors))
            out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue"
                   + QByteArray::number(c.blue()) + ';';
        out += "}\n{\\stylesheet\n";
        for (int i = 0; i < m_styles.paraStyles.size(); ++i)
            out += "{\\s" + QByteArray::number(i) + paraProps(m_styles.paraStyles[i]) + ' '
                   + rtfText(m_styles.paraStyles[i].name) + ";}\n";
        // Character styles are numbered from 100 so they match the \cs100+styleNo groups that
        // itemRtf writes around text runs.
        for (int i = 0; i < m_styles.textStyles.size(); ++i)
            out += "{\\*\\cs" + QByteArray::number(100 + i) + " \\additive" + charProps(m_styles.textStyles[i]) + ' '
                   + rtfText(m_styles.textStyles[i].name) + ";}\n";
        // A4 in twips with 1134-twip (20 mm) margins: 11906 - 2 * 1134 = 9638, the default
        // textWidthTwips used for tables.
        out += "}\n\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1134\n";
        if (!m_background.isEmpty()) {
            // The page background as the document's background shape (fillColor is BGR);
            // a picture fills as a texture when tiled, else stretched over the page.
            QByteArray props;
            auto prop = [&props](const char *name, const QByteArray &value) {
                props += QByteArray("{\\sp{\\sn ") + name + "}{\\sv " + value + "}}";
            };
            if (m_background.color.isValid()) {
                const QColor &c = m_background.color;
                // The red channel goes in the low byte: pure red gives 255, pure blue gives
                // 16711680.
                prop("fillColor", QByteArray::number(c.red() | (c.green() << 8) | (c.blue() << 16)));
            }
            if (!m_background.image.isNull()) {
                prop("fillType", m_background.style == RichBackground::Tiled ? "2" : "3");
                prop("fillBlip", picture(RichItem::picture(m_background.image), false));
            }
            out += "\\viewbksp1{\\*\\background{\\shp{\\*\\shpinst" + props + "}}}\n";
        }
        out += body;
        out += "}\n";
        return out;
    }

private:
    // Returns the font table index for a name, appending it on first use; a repeated name keeps
    // its first index.
    int font(const QString &name)
    {
        int i = int(m_fonts.indexOf(name));
        if (i < 0) {
            m_fonts << name;
            i = int(m_fonts.size()) - 1;
        }
        return i;
    }

    // Colour table index (1-based; 0 is "auto").
    int color(const QColor &c)
    {
        // An invalid colour is stored as black, so it shares black's index instead of adding an
        // entry; the returned index is one past the list position.
        const QColor rgb = c.isValid() ? c.toRgb() : QColor(Qt::black);
        int i = int(m_colors.indexOf(rgb));
        if (i < 0) {
            m_colors << rgb;
            i = int(m_colors.size()) - 1;
        }
        return i + 1;
    }

    QByteArray charProps(const TextStyle &t)
    {
        // \fs counts half points, so size 12 is written as \fs24.
        QByteArray p = "\\f" + QByteArray::number(font(t.fontName)) + "\\fs" + QByteArray::number(t.size * 2) + "\\cf"
                       + QByteArray::number(color(t.color));
        if (t.backColor.isValid())
            p += "\\chcbpat" + QByteArray::number(color(t.backColor)) + "\\highlight" + QByteArray::number(color(t.backColor));
        if (t.bold) p += "\\b";
        if (t.italic) p += "\\i";
        if (t.underline) p += "\\ul";
        if (t.strikeOut) p += "\\strike";
        if (t.allCaps) p += "\\caps";
        if (t.spacing) p += "\\expndtw" + QByteArray::number(tw(t.spacing));
        if (t.scale != 100) p += "\\charscalex" + QByteArray::number(t.scale);
        // The vertical offset is left out: LibreOffice reads \up and \dn as super- and
        // subscript at a reduced size, which changes the text far more than the offset.
        return p;
    }

    QByteArray borderProps(const ParaBorder &b)
    {
        QByteArray kind = "\\brdrs";
        if (b.style == BorderStyle::Double) kind = "\\brdrdb";
        else if (b.style == BorderStyle::Thick) kind = "\\brdrth";
        else if (b.style == BorderStyle::Dotted) kind = "\\brdrdot";
        else if (b.style == BorderStyle::Dashed) kind = "\\brdrdash";
        // Width is capped at 75 twips: 3 px gives 45, 6 px would give 90 and is written as 75.
        return kind + "\\brdrw" + QByteArray::number(std::min(75, tw(b.width))) + "\\brdrcf" + QByteArray::number(color(b.color));
    }

    // extraLeft adds list indentation on top of the style's left indent, and firstOverride
    // replaces the first-line indent; INT_MIN means keep the style's own value.
    QByteArray paraProps(const ParaStyle &s, int extraLeft = 0, int firstOverride = INT_MIN)
    {
        // Indexed directly by the alignment enum value, so the entries follow that enum's order.
        static const char *const align[] = {"\\ql", "\\qr", "\\qc", "\\qj"};
        QByteArray p = align[int(s.alignment)];
        const int first = firstOverride == INT_MIN ? s.firstIndent : firstOverride;
        p += "\\li" + QByteArray::number(tw(s.leftIndent + extraLeft)) + "\\ri" + QByteArray::number(tw(s.rightIndent))
             + "\\fi" + QByteArray::number(tw(first)) + "\\sb" + QByteArray::number(tw(s.spaceBefore)) + "\\sa"
             + QByteArray::number(tw(s.spaceAfter));
        // With \slmult1, 240 means single spacing, so 150 % becomes \sl360. At exactly 100 %
        // nothing is written.
        if (s.lineSpacing != 100)
            p += "\\sl" + QByteArray::number(240 * s.lineSpacing / 100) + "\\slmult1";
        if (s.keepLinesTogether) p += "\\keep";
        if (s.keepWithNext) p += "\\keepn";
        for (const TabStop &t : s.tabs) {
            if (t.align == TabAlignment::Right) p += "\\tqr";
            if (t.align == TabAlignment::Center) p += "\\tqc";
            if (t.leader == QLatin1String(".")) p += "\\tldot";
            else if (t.leader == QLatin1String("-")) p += "\\tlhyph";
            else if (t.leader == QLatin1String("_")) p += "\\tlul";
            // Tab positions are stored relative to the left indent, but RTF measures them from the
            // margin: a tab at 50 px with a 20 px indent gives \tx1050.
            p += "\\tx" + QByteArray::number(tw(s.leftIndent + t.position));
        }
        const ParaBorder &b = s.border;
        if (b.visible()) {
            const QByteArray props = borderProps(b);
            if (b.top) p += "\\brdrt" + props + "\\brsp" + QByteArray::number(tw(b.offsets.top));
            if (b.left) p += "\\brdrl" + props + "\\brsp" + QByteArray::number(tw(b.offsets.left));
            if (b.bottom) p += "\\brdrb" + props + "\\brsp" + QByteArray::number(tw(b.offsets.bottom));
            if (b.right) p += "\\brdrr" + props + "\\brsp" + QByteArray::number(tw(b.offsets.right));
        }
        if (s.background.color.isValid())
            p += "\\cbpat" + QByteArray::number(color(s.background.color)) + "\\shading0";
        return p;
    }

    // Encodes the image as PNG or JPEG. \picw and \pich carry its pixel size, while the goal sizes
    // carry the displayed size from pictureSize in twips.
    QByteArray picture(const RichItem &it, bool jpeg)
    {
        QByteArray data;
        QBuffer buf(&data);
        buf.open(QIODevice::WriteOnly);
        // JPEG has no alpha channel, so the image is converted to opaque RGB32 before saving.
        if (jpeg)
            it.image.convertToFormat(QImage::Format_RGB32).save(&buf, "JPEG", m_options.jpegQuality);
        else
            it.image.save(&buf, "PNG");
        const QSize size = it.pictureSize();
        QByteArray out = "{\\pict";
        out += jpeg ? "\\jpegblip" : "\\pngblip";
        out += "\\picw" + QByteArray::number(it.image.width()) + "\\pich" + QByteArray::number(it.image.height())
               + "\\picwgoal" + QByteArray::number(tw(size.width())) + "\\pichgoal" + QByteArray::number(tw(size.height()))
               + '\n';
        // The hex dump is split into lines of 128 characters, 64 bytes each, to keep the output
        // lines short.
        const QByteArray hex = data.toHex();
        for (qsizetype i = 0; i < hex.size(); i += 128)
            out += hex.mid(i, 128) + '\n';
        out += '}';
        return out;
    }

    // Wraps result in a HYPERLINK field. An empty href, or an empty target after the link
    // callback, returns result without a link.
    QByteArray linked(const QString &href, const QByteArray &result)
    {
        if (href.isEmpty())
            return result;
        const QString target = m_options.link ? m_options.link(href) : href;
        if (target.isEmpty())
            return result;
        // The target is written inside double quotes in the field instruction, so any quotes in it
        // are removed.
        QString quoted = target;
        quoted.remove(QLatin1Char('"'));
        // A '#' target becomes a local \l link to the checkpoint bookmark: "#intro" gives
        // HYPERLINK \l "checkpoint_intro", the same name the Checkpoint case writes.
        const QByteArray inst = target.startsWith(QLatin1Char('#'))
                                    ? "HYPERLINK \\\\l \"" + rtfText(QStringLiteral("checkpoint_") + quoted.mid(1)) + '"'
                                    : "HYPERLINK \"" + rtfText(quoted) + '"';
        return "{\\field{\\*\\fldinst{" + inst + "}}{\\fldrslt" + result + "}}";
    }

    QByteArray itemRtf(const RichItem &it)
    {
        switch (it.kind) {
        case RichItemKind::Text: {
            // An empty run produces nothing, not even an empty style group.
            if (it.text.isEmpty())
                return {};
            const QByteArray run = "{\\cs" + QByteArray::number(100 + it.styleNo) + charProps(m_styles.textStyle(it.styleNo))
                                   + ' ' + rtfText(it.text) + '}';
            return linked(it.href, run);
        }
        case RichItemKind::Picture:
            return linked(it.href, picture(it, m_options.pictureFormat == RtfExportOptions::Jpeg));
        case RichItemKind::Marker: {
            // Drawn as on screen, as a PNG picture.
            return picture(RichItem::picture(it.marker.image(), it.marker.Caption), false);
        }
        // A checkpoint becomes an empty bookmark, with start and end written next to each other at
        // that position.
        case RichItemKind::Checkpoint: {
            const QByteArray name = rtfText(QStringLiteral("checkpoint_") + it.text);
            return "{\\*\\bkmkstart " + name + "}{\\*\\bkmkend " + name + '}';
        }
        default:
            return {};
        }
    }

    // Writes paragraphs; inside a table cell they carry \intbl, and when closeCell is
    // set the last one ends the cell.
    void writeList(QByteArray &out, const RichItemList &items, int depth, bool inCell = false, bool closeCell = false)
    {
        // SplitParagraphs yields [first, last) index ranges into items, and each range is written
        // as one RTF paragraph.
        const auto paras = SplitParagraphs(items);
        for (size_t k = 0; k < paras.size(); ++k) {
            const auto [first, last] = paras[k];
            const RichItem &start = items[first];
            // Only the very last paragraph of a cell's list ends with \cell instead of \par.
            const bool lastInCell = closeCell && k + 1 == paras.size();
            if (start.isTable()) {
                // Only top-level tables keep their grid. Deeper tables are flattened into the
                // enclosing cell, one cell list after another.
                if (depth == 0)
                    writeTable(out, start);
                else
                    // Tables inside cells are written as their cells' paragraphs.
                    for (const RichCell &c : start.cells)
                        writeList(out, c.items, depth + 1, inCell, false);
                if (lastInCell)
                    out += "\\pard\\intbl\\cell\n";
                continue;
            }
            // A horizontal line is an empty paragraph with a bottom border; \fs4 (2 pt) keeps its
            // height small.
            if (start.kind == RichItemKind::HorizontalLine) {
                out += "\\pard\\plain" + QByteArray(inCell ? "\\intbl" : "")
                       + "\\brdrb\\brdrs\\brdrw15\\brdrcf0\\fs4 " + (lastInCell ? "\\cell\n" : "\\par\n");
                continue;
            }
            const ParaStyle &ps = m_styles.paraStyle(start.paraNo);
            QByteArray body;
            int extraLeft = 0;
            int firstIndent = INT_MIN;
            for (size_t i = first; i < last; ++i) {
                const RichItem &it = items[i];
                // A list marker creates a hanging indent: the text starts at the numbering indent
                // and the first line moves back by the marker width. With no style indent,
                // extraLeft 24 and width 24, this gives \li360\fi-360 plus a tab stop at 360.
                if (it.kind == RichItemKind::ListMarker) {
                    extraLeft = m_numbering.indent(it);
                    const int markerWidth = m_styles.listStyle(it.listNo).level(it.listLevel).indent;
                    firstIndent = -markerWidth;
                    // The marker text takes the character style of the text run that follows it,
                    // or style 0 when none follows.
                    const int st = i + 1 < last && items[i + 1].kind == RichItemKind::Text ? items[i + 1].styleNo : 0;
                    body += "{" + charProps(m_styles.textStyle(st)) + ' ' + rtfText(m_numbering.next(it)) + "\\tab}";
                    continue;
                }
                body += itemRtf(it);
            }
            out += "\\pard\\plain" + QByteArray(inCell ? "\\intbl" : "") + "\\s" + QByteArray::number(start.paraNo)
                   + paraProps(ps, extraLeft, firstIndent);
            // Page breaks are ignored inside table cells.
            if (start.pageBreakBefore && !inCell)
                out += "\\pagebb";
            // This tab stop is where the \tab after the list marker lands, so the text lines up
            // with the hanging indent.
            if (firstIndent != INT_MIN)
                out += "\\tx" + QByteArray::number(tw(ps.leftIndent + extraLeft));
            // Paragraph-level character properties come from the first item's style, or style 0
            // when the paragraph does not start with text.
            const TextStyle &baseStyle = m_styles.textStyle(start.kind == RichItemKind::Text ? start.styleNo : 0);
            out += charProps(baseStyle) + ' ' + body + (lastInCell ? "\\cell\n" : "\\par\n");
        }
        // A cell with no paragraphs still needs an empty paragraph ending in \cell, or the row
        // would have fewer cells than its \cellx definitions.
        if (closeCell && paras.empty())
            out += "\\pard\\intbl\\cell\n";
    }

    void writeTable(QByteArray &out, const RichItem &t)
    {
        const RichTableFormat &f = t.tableFormat;
        // Total table width in twips: 50 % of 9638 gives 4819, and a width of 0 or less means full
        // width.
        const int total = m_options.textWidthTwips * (f.widthPercent > 0 ? f.widthPercent : 100) / 100;
        // Right edge of each column: the stored widths, else even columns.
        QList<int> rights;
        {
            int sum = 0;
            // Stored column widths count as percentages of the total width, and they are used only
            // when every column has a positive width. With 30 and 70 on 9638 the right edges are
            // 2891 and 9638; without them three columns end at 3212, 6425 and 9638.
            const bool given = f.columnWidths.size() == t.cols
                               && std::all_of(f.columnWidths.begin(), f.columnWidths.end(), [](int w) { return w > 0; });
            for (int c = 0; c < t.cols; ++c) {
                sum += given ? f.columnWidths[c] : 0;
                rights << (given ? total * sum / 100 : total * (c + 1) / std::max(1, t.cols));
            }
        }
        const QByteArray border = f.borderWidth > 0
                                      ? "\\brdrs\\brdrw" + QByteArray::number(std::min(75, tw(f.borderWidth))) + "\\brdrcf"
                                            + QByteArray::number(color(f.borderColor))
                                      : QByteArray("\\brdrnone");
        for (int r = 0; r < t.rows; ++r) {
            // The padding goes out both as half-gap and as explicit left and right padding
            // (\trpaddf 3 = twips), for readers that honour only one of them.
            out += "\\trowd\\trgaph" + QByteArray::number(tw(f.cellPadding)) + "\\trleft0";
            out += "\\trpaddl" + QByteArray::number(tw(f.cellPadding)) + "\\trpaddr" + QByteArray::number(tw(f.cellPadding))
                   + "\\trpaddfl3\\trpaddfr3\n";
            // One RTF cell per grid position that is not covered horizontally; vertically
            // merged cells continue with \clvmrg.
            QList<const RichCell *> rowCells;
            // c jumps past the columns a cell spans, so each cell is defined once per row;
            // positions with no cell are skipped.
            for (int c = 0; c < t.cols;) {
                const RichCell *cell = t.cellAt(r, c);
                if (!cell) {
                    ++c;
                    continue;
                }
                rowCells << cell;
                // The right edge is that of the last spanned column, clamped to the table width.
                const int right = rights.value(std::min(t.cols, cell->col + cell->colSpan) - 1);
                // The row where a vertical merge starts opens it with \clvmgf. Rows the merge
                // covers get \clvmrg and, below, an empty cell.
                if (cell->rowSpan > 1 && cell->row == r)
                    out += "\\clvmgf";
                else if (cell->row != r)
                    out += "\\clvmrg";
                out += cell->vAlign == CellVAlign::Middle   ? "\\clvertalc"
                       : cell->vAlign == CellVAlign::Bottom ? "\\clvertalb"
                       : cell->vAlign == CellVAlign::Top    ? "\\clvertalt"
                                                            : "";
                // A non-negative borders value is a bit mask of the sides to draw. Those sides use
                // the table border colour, at least 1 px wide, even when the table itself has no
                // border.
                if (cell->borders >= 0) {
                    const QByteArray line = "\\brdrs\\brdrw" + QByteArray::number(std::min(75, tw(std::max(1, f.borderWidth))))
                                            + "\\brdrcf" + QByteArray::number(color(f.borderColor));
                    auto side = [&](int bit) { return cell->borders & bit ? line : QByteArray("\\brdrnone"); };
                    out += "\\clbrdrt" + side(CellTop) + "\\clbrdrl" + side(CellLeft) + "\\clbrdrb" + side(CellBottom)
                           + "\\clbrdrr" + side(CellRight);
                } else {
                    out += "\\clbrdrt" + border + "\\clbrdrl" + border + "\\clbrdrb" + border + "\\clbrdrr" + border;
                }
                // A cell's own background wins; otherwise the table background applies, and
                // without either no shading is written.
                const QColor bg = cell->background.isValid() ? cell->background : f.background;
                if (bg.isValid())
                    out += "\\clcbpat" + QByteArray::number(color(bg)) + "\\clshdng0";
                out += "\\cellx" + QByteArray::number(right) + '\n';
                c = cell->col + cell->colSpan;
            }
            // Cell contents go out in the same order as the \cellx definitions above, one \cell
            // per definition.
            for (const RichCell *cell : std::as_const(rowCells)) {
                if (cell->row != r)
                    out += "\\pard\\intbl\\cell\n";
                else
                    writeList(out, cell->items, 1, true, true);
            }
            out += "\\row\n";
        }
        // \pard after the last \row resets paragraph properties, so the next paragraph is not read
        // as part of the table.
        out += "\\pard\n";
    }

    // References into the page's style sheet and the caller's options, so the Writer must not
    // outlive either.
    const RichStyleSheet &m_styles;
    const RtfExportOptions &m_options;
    RichListNumbering m_numbering;
    // A copy of the page background, written into the header by document().
    RichBackground m_background;
    QStringList m_fonts;
    QList<QColor> m_colors;
};

} // namespace

namespace RichRtfWriter {

QByteArray toRtf(const RichPage &page, const RtfExportOptions &options)
{
    Writer w(page, options);
    return w.document(page.items());
}

// QSaveFile replaces the file only when commit succeeds, so a failed write leaves any existing
// file untouched and returns false.
bool save(const RichPage &page, const QString &fileName, const RtfExportOptions &options)
{
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(toRtf(page, options));
    return f.commit();
}

} // namespace RichRtfWriter
