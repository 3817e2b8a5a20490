/*
 * Turns a RichPage into a standalone XHTML 1.0 document. toHtml writes the head with either a
 * linked stylesheet or the inline CSS built by css, gives the body the page background, then hands
 * the page items to a Writer. The Writer goes through the items paragraph by paragraph, wrapping
 * each run of boxed paragraphs in one div and writing tables cell by cell through writeList again.
 * Across the whole page it keeps the list numbering counters, the running picture number passed to
 * the options callback and the set of checkpoint ids already used. save writes the UTF-8 result
 * through QSaveFile, so the target is replaced only when commit succeeds.
 */
#include "RichHtmlWriter.h"

#include "AppError.h"
#include "RichListNumbering.h"
#include "RichPage.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

namespace {

// Escapes the four markup characters and drops control characters other than tab and newline, as
// well as U+FFFE and U+FFFF; for example "a<b" followed by U+0001 becomes "a&lt;b". The single
// quote is kept, and every caller here places the result in text or in double-quoted attributes.
QString esc(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (const QChar ch : s) {
        switch (ch.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        default:
            // Characters XML forbids are dropped.
            if (ch.unicode() < 0x20 && ch != QLatin1Char('\t') && ch != QLatin1Char('\n'))
                continue;
            if (ch.unicode() == 0xFFFE || ch.unicode() == 0xFFFF)
                continue;
            out += ch;
        }
    }
    return out;
}

// Quotes a value as a CSS string: backslashes are doubled first, so the backslashes added for
// quotes are not doubled again, and '<' becomes the CSS escape "\3C " so "</style>" cannot appear
// in the inline stylesheet. For example it's gives 'it\'s'.
QString cssString(const QString &s)
{
    QString t = s;
    t.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    t.replace(QLatin1Char('\''), QLatin1String("\\'"));
    t.replace(QLatin1Char('<'), QLatin1String("\\3C "));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

QString px(int v) { return QString::number(v) + QLatin1String("px"); }

// Any other border style falls back to solid; a 2-pixel dotted red border gives "2px dotted
// #ff0000".
QString borderCss(const ParaBorder &b)
{
    QString style = QStringLiteral("solid");
    if (b.style == BorderStyle::Double)
        style = QStringLiteral("double");
    else if (b.style == BorderStyle::Dotted)
        style = QStringLiteral("dotted");
    else if (b.style == BorderStyle::Dashed)
        style = QStringLiteral("dashed");
    return px(b.lineWidth()) + QLatin1Char(' ') + style + QLatin1Char(' ') + b.color.name();
}

QString textStyleCss(const TextStyle &t)
{
    QStringList p;
    p << QStringLiteral("font-family: %1, sans-serif").arg(cssString(t.fontName));
    p << QStringLiteral("font-size: %1pt").arg(t.size);
    p << QStringLiteral("color: %1").arg(t.color.name());
    if (t.backColor.isValid())
        p << QStringLiteral("background-color: %1").arg(t.backColor.name());
    p << QStringLiteral("font-weight: %1").arg(t.bold ? "bold" : "normal");
    p << QStringLiteral("font-style: %1").arg(t.italic ? "italic" : "normal");
    QStringList deco;
    if (t.underline)
        deco << QStringLiteral("underline");
    if (t.strikeOut)
        deco << QStringLiteral("line-through");
    if (t.overline)
        deco << QStringLiteral("overline");
    p << QStringLiteral("text-decoration: %1").arg(deco.isEmpty() ? QStringLiteral("none") : deco.join(QLatin1Char(' ')));
    if (t.allCaps)
        p << QStringLiteral("text-transform: uppercase");
    if (t.spacing)
        p << QStringLiteral("letter-spacing: %1").arg(px(t.spacing));
    // The scale is a percentage of normal width; 100 writes nothing.
    if (t.scale != 100)
        p << QStringLiteral("font-stretch: %1%").arg(t.scale);
    // A positive vShift raises the text by that percentage of the font size: vShift 33 gives top:
    // -0.33em.
    if (t.vShift)
        p << QStringLiteral("position: relative") << QStringLiteral("top: %1em").arg(-t.vShift / 100.0);
    return p.join(QLatin1String("; "));
}

// A paragraph style's own properties; for a style with a box the indents, border,
// padding and background go to the box class (".boxN", a div around each run of
// paragraphs in that style), as on screen.
QString paraStyleCss(const ParaStyle &s)
{
    QStringList p;
    static const char *const align[] = {"left", "right", "center", "justify"};
    // Indexed by the alignment's integer value, so it relies on the alignment values being 0 to 3
    // in this order.
    p << QStringLiteral("text-align: %1").arg(QLatin1String(align[int(s.alignment)]));
    // A boxed style keeps only its vertical spacing here; its indents go to the box's margins so
    // the border and background enclose the indented text.
    if (s.hasBox())
        p << QStringLiteral("margin: %1 0 %2 0").arg(px(s.spaceBefore), px(s.spaceAfter));
    else
        p << QStringLiteral("margin: %1 %2 %3 %4").arg(px(s.spaceBefore), px(s.rightIndent), px(s.spaceAfter), px(s.leftIndent));
    p << QStringLiteral("text-indent: %1").arg(px(s.firstIndent));
    if (s.lineSpacing != 100)
        p << QStringLiteral("line-height: %1").arg(1.2 * s.lineSpacing / 100.0);
    if (s.keepLinesTogether)
        p << QStringLiteral("page-break-inside: avoid");
    if (s.keepWithNext)
        p << QStringLiteral("page-break-after: avoid");
    if (s.noWrap)
        p << QStringLiteral("white-space: nowrap");
    return p.join(QLatin1String("; "));
}

QString boxCss(const ParaStyle &s)
{
    QStringList p;
    const SideValues pad = s.boxPadding();
    const ParaBorder &b = s.border;
    // Each bordered side's padding is reduced by the border width and clamped at 0, so border plus
    // padding equals the style's box padding: padding 6 with a 2-pixel top border gives
    // padding-top 4px.
    const int w = b.visible() ? b.lineWidth() : 0;
    p << QStringLiteral("margin: 0 %1 0 %2").arg(px(s.rightIndent), px(s.leftIndent));
    p << QStringLiteral("padding: %1 %2 %3 %4")
             .arg(px(std::max(0, pad.top - (b.visible() && b.top ? w : 0))),
                  px(std::max(0, pad.right - (b.visible() && b.right ? w : 0))),
                  px(std::max(0, pad.bottom - (b.visible() && b.bottom ? w : 0))),
                  px(std::max(0, pad.left - (b.visible() && b.left ? w : 0))));
    if (s.background.color.isValid())
        p << QStringLiteral("background-color: %1").arg(s.background.color.name());
    if (b.visible()) {
        if (b.top) p << QStringLiteral("border-top: ") + borderCss(b);
        if (b.right) p << QStringLiteral("border-right: ") + borderCss(b);
        if (b.bottom) p << QStringLiteral("border-bottom: ") + borderCss(b);
        if (b.left) p << QStringLiteral("border-left: ") + borderCss(b);
    }
    return p.join(QLatin1String("; "));
}

// Encodes the image as PNG in memory and embeds it as a Base64 data URI; used for markers, the
// page background and pictures given no src.
QString pngDataUri(const QImage &image)
{
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    image.save(&buf, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

// One Writer serves one export: the numbering, picture number and used ids carry on through the
// page and into table cells.
class Writer
{
public:
    Writer(const RichPage &page, const HtmlExportOptions &options)
        : m_styles(page.styles()), m_options(options), m_numbering(page.styles())
    {
    }

    void writeList(QString &out, const RichItemList &items, const QString &indent)
    {
        // Each entry is a half-open range [first, last) of item indices forming one paragraph, a
        // table or a horizontal line.
        const auto paras = SplitParagraphs(items);
        auto boxedStart = [&](size_t k) -> const RichItem * {
            if (k >= paras.size())
                return nullptr;
            const RichItem &s = items[paras[k].first];
            return !s.isTable() && m_styles.paraStyle(s.paraNo).hasBox() ? &s : nullptr;
        };
        // Paragraph k joins k - 1 only when both are boxed, non-table paragraphs of the same style
        // and k has no page break before it; for k past the end boxedStart gives null, so the last
        // paragraph never joins a next one.
        auto joined = [&](size_t k) {      // paragraph k shares the box of paragraph k - 1
            const RichItem *a = k > 0 ? boxedStart(k - 1) : nullptr, *b = boxedStart(k);
            return a && b && a->paraNo == b->paraNo && !b->pageBreakBefore;
        };
        for (size_t k = 0; k < paras.size(); ++k) {
            const auto [first, last] = paras[k];
            const RichItem &start = items[first];
            if (start.isTable()) {
                writeTable(out, start, indent);
                continue;
            }
            if (start.kind == RichItemKind::HorizontalLine) {
                out += indent + QStringLiteral("<hr class=\"ps%1\" />\n").arg(start.paraNo);
                continue;
            }
            const ParaStyle &style = m_styles.paraStyle(start.paraNo);
            const bool boxed = style.hasBox();
            // For three consecutive paragraphs in boxed style 4, the first opens div.box4 with the
            // style's spacing and gets margin-top 0, the middle one gets nothing extra, and the
            // last gets margin-bottom 0 and closes the div; a lone boxed paragraph does both.
            const bool joinPrev = joined(k), joinNext = joined(k + 1);
            QString attrs = QStringLiteral(" class=\"ps%1\"").arg(start.paraNo);
            QStringList inline_;
            if (boxed && !joinPrev) {
                QStringList divStyle{QStringLiteral("margin-top: %1").arg(px(style.spaceBefore)),
                                     QStringLiteral("margin-bottom: %1").arg(px(style.spaceAfter))};
                if (start.pageBreakBefore)
                    divStyle << QStringLiteral("page-break-before: always");
                out += indent + QStringLiteral("<div class=\"box%1\" style=\"%2\">\n")
                                    .arg(start.paraNo).arg(divStyle.join(QLatin1String("; ")));
            }
            // The vertical spacing moved to the div, so the paragraph's own .psN margins are
            // cancelled at the edges of the box.
            if (boxed && !joinPrev)
                inline_ << QStringLiteral("margin-top: 0");
            if (boxed && !joinNext)
                inline_ << QStringLiteral("margin-bottom: 0");
            if (start.pageBreakBefore && !boxed)
                inline_ << QStringLiteral("page-break-before: always");
            QString body;
            bool hasText = false;
            for (size_t i = first; i < last; ++i) {
                const RichItem &it = items[i];
                // A list marker becomes an inline-block as wide as the level's indent, and the
                // paragraph gets a hanging indent: margin-left is the left indent (0 inside a box,
                // whose div already carries it) plus the numbering indent, and text-indent is
                // minus the level indent. The marker uses the text style of the following text
                // item, else style 0. next advances the counters, so paragraphs must be written in
                // document order.
                if (it.kind == RichItemKind::ListMarker) {
                    const ParaStyle &ps = m_styles.paraStyle(start.paraNo);
                    inline_ << QStringLiteral("margin-left: %1").arg(px((boxed ? 0 : ps.leftIndent) + m_numbering.indent(it)))
                            << QStringLiteral("text-indent: -%1").arg(px(m_styles.listStyle(it.listNo).level(it.listLevel).indent));
                    body += QStringLiteral("<span class=\"ts%1\" style=\"display: inline-block; width: %2; text-indent: 0\">%3</span>")
                                .arg(i + 1 < last && items[i + 1].kind == RichItemKind::Text ? items[i + 1].styleNo : 0)
                                .arg(px(m_styles.listStyle(it.listNo).level(it.listLevel).indent))
                                .arg(esc(m_numbering.next(it)));
                    continue;
                }
                body += itemHtml(it, hasText);
            }
            // A paragraph with no text or picture gets a non-breaking space so it keeps its line
            // height; a checkpoint alone does not count as text.
            if (!hasText)
                body += QStringLiteral("<span class=\"ts%1\">&#160;</span>").arg(start.kind == RichItemKind::Text ? start.styleNo : 0);
            if (!inline_.isEmpty())
                attrs += QStringLiteral(" style=\"%1\"").arg(inline_.join(QLatin1String("; ")));
            out += indent + QStringLiteral("<p") + attrs + QLatin1Char('>') + body + QStringLiteral("</p>\n");
            if (boxed && !joinNext)
                out += indent + QStringLiteral("</div>\n");
        }
    }

private:
    QString linkTarget(const QString &href) const
    {
        // The link callback may rewrite an href; an empty result writes the text without a link.
        return m_options.link ? m_options.link(href) : href;
    }

    QString itemHtml(const RichItem &it, bool &hasText)
    {
        switch (it.kind) {
        case RichItemKind::Text: {
            if (it.text.isEmpty())
                return {};
            hasText = true;
            QString t = esc(it.text);
            t.replace(QLatin1Char('\n'), QLatin1String("<br />"));
            t.replace(QLatin1Char('\t'), QLatin1String("&#160;&#160;&#160;&#160;"));
            // Runs of blanks keep their width.
            t.replace(QLatin1String("  "), QLatin1String(" &#160;"));
            const QString target = it.href.isEmpty() ? QString() : linkTarget(it.href);
            if (!target.isEmpty())
                return QStringLiteral("<a class=\"ts%1\" href=\"%2\">%3</a>").arg(it.styleNo).arg(esc(target), t);
            return QStringLiteral("<span class=\"ts%1\">%2</span>").arg(it.styleNo).arg(t);
        }
        case RichItemKind::Picture: {
            // Pictures and markers count as content, so no filler space is added beside them.
            hasText = true;
            const QSize size = it.pictureSize();
            QString img = QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\" alt=\"%4\" style=\"border: 0\" />")
                              .arg(esc(pictureSrc(it)))
                              .arg(size.width())
                              .arg(size.height())
                              .arg(esc(it.text));
            const QString target = it.href.isEmpty() ? QString() : linkTarget(it.href);
            if (!target.isEmpty())
                img = QStringLiteral("<a href=\"%1\">%2</a>").arg(esc(target), img);
            return img;
        }
        case RichItemKind::Marker: {
            // Drawn as on screen; the caption stays readable as the picture's text.
            hasText = true;
            const QImage img = it.marker.image();
            return QStringLiteral("<img class=\"%1\" src=\"%2\" width=\"%3\" height=\"%4\" alt=\"%5\" />")
                .arg(it.marker.DivType == dtOpen ? QStringLiteral("milestone-open") : QStringLiteral("milestone-close"),
                     pngDataUri(img))
                .arg(img.width())
                .arg(img.height())
                .arg(esc(it.marker.Caption));
        }
        case RichItemKind::Checkpoint:
            return QStringLiteral("<a id=\"%1\"></a>").arg(checkpointId(it.text));
        default:
            return {};
        }
    }

    // Letters and digits outside ASCII and all other characters become '_'. A name used again gets
    // a suffix: the second checkpoint "Intro" gives "checkpoint-Intro-2", and "A b" and "A_b" are
    // told apart the same way.
    QString checkpointId(const QString &name)
    {
        QString id = QStringLiteral("checkpoint-");
        for (const QChar ch : name)
            id += ch.isLetterOrNumber() && ch.unicode() < 128 ? ch : QLatin1Char('_');
        // Ids stay unique in the page.
        QString unique = id;
        for (int n = 2; m_ids.contains(unique); ++n)
            unique = id + QLatin1Char('-') + QString::number(n);
        m_ids.insert(unique);
        return unique;
    }

    QString pictureSrc(const RichItem &it)
    {
        HtmlPictureTarget target;
        // The callback receives the item and a running number that grows with each picture in the
        // whole page, cells included.
        if (m_options.picture)
            target = m_options.picture(it, m_pictureNumber++);
        // With a file name, the picture is written there as JPEG at the requested quality, after
        // creating its directory; the image is converted to RGB32 first because JPEG has no alpha.
        // A failed write throws AppError, which ends the whole export.
        if (!target.fileName.isEmpty()) {
            QDir().mkpath(QFileInfo(target.fileName).absolutePath());
            QImage img = it.image.convertToFormat(QImage::Format_RGB32);
            QImageWriter w(target.fileName, "jpeg");
            w.setQuality(target.jpegQuality);
            if (!w.write(img))
                throw AppError(QStringLiteral("The picture file \"%1\" cannot be written: %2").arg(target.fileName, w.errorString()));
        }
        if (!target.src.isEmpty())
            return target.src;
        // Without a src from the callback, the picture is embedded as a PNG data URI.
        return pngDataUri(it.image);
    }


    void writeTable(QString &out, const RichItem &t, const QString &indent)
    {
        const RichTableFormat &f = t.tableFormat;
        QStringList style{QStringLiteral("border-collapse: collapse")};
        if (f.widthPercent > 0)
            style << QStringLiteral("width: %1%").arg(f.widthPercent);
        if (f.background.isValid())
            style << QStringLiteral("background-color: %1").arg(f.background.name());
        out += indent + QStringLiteral("<table style=\"%1\">\n").arg(style.join(QLatin1String("; ")));
        for (int r = 0; r < t.rows; ++r) {
            out += indent + QStringLiteral("  <tr>\n");
            // For each row the whole cell list is scanned and cells whose row is r are written in
            // list order; cells are not added for positions covered by a span.
            for (const RichCell &c : t.cells) {
                if (c.row != r)
                    continue;
                QStringList cs;
                cs << QStringLiteral("padding: %1").arg(px(f.cellPadding));
                // A cell with its own border sides (borders >= 0) gets per-side lines at least 1
                // pixel wide, as SetCellBorders draws them; otherwise the table-wide border is
                // used only when its width is above 0.
                if (c.borders >= 0) {
                    const QString line = QStringLiteral("%1 solid %2").arg(px(std::max(1, f.borderWidth)), f.borderColor.name());
                    cs << QStringLiteral("border-left: %1").arg(c.borders & CellLeft ? line : QStringLiteral("none"))
                       << QStringLiteral("border-top: %1").arg(c.borders & CellTop ? line : QStringLiteral("none"))
                       << QStringLiteral("border-right: %1").arg(c.borders & CellRight ? line : QStringLiteral("none"))
                       << QStringLiteral("border-bottom: %1").arg(c.borders & CellBottom ? line : QStringLiteral("none"));
                } else if (f.borderWidth > 0) {
                    cs << QStringLiteral("border: %1 solid %2").arg(px(f.borderWidth), f.borderColor.name());
                }
                // A column percentage is written only when the widths cover every column and the
                // cell spans exactly one column.
                if (f.columnWidths.size() == t.cols && c.colSpan == 1 && f.columnWidths[c.col] > 0)
                    cs << QStringLiteral("width: %1%").arg(f.columnWidths[c.col]);
                if (c.background.isValid())
                    cs << QStringLiteral("background-color: %1").arg(c.background.name());
                cs << QStringLiteral("vertical-align: %1")
                          .arg(c.vAlign == CellVAlign::Middle ? "middle" : c.vAlign == CellVAlign::Bottom ? "bottom" : "top");
                QString attrs;
                if (c.rowSpan > 1)
                    attrs += QStringLiteral(" rowspan=\"%1\"").arg(c.rowSpan);
                if (c.colSpan > 1)
                    attrs += QStringLiteral(" colspan=\"%1\"").arg(c.colSpan);
                out += indent + QStringLiteral("    <td%1 style=\"%2\">\n").arg(attrs, cs.join(QLatin1String("; ")));
                // Cell contents go through writeList with a deeper indent, sharing the same
                // numbering and ids as the page.
                writeList(out, c.items, indent + QStringLiteral("      "));
                out += indent + QStringLiteral("    </td>\n");
            }
            out += indent + QStringLiteral("  </tr>\n");
        }
        out += indent + QStringLiteral("</table>\n");
    }

    // Both references are only held for the length of toHtml, where the page and options outlive
    // the Writer.
    const RichStyleSheet &m_styles;
    const HtmlExportOptions &m_options;
    RichListNumbering m_numbering;
    int m_pictureNumber = 0;
    QSet<QString> m_ids;
};

} // namespace

namespace RichHtmlWriter {

QString css(const RichStyleSheet &styles)
{
    QString out;
    out += QStringLiteral("body { background-color: #ffffff; margin: 8px; }\n");
    out += QStringLiteral("p { margin: 0; }\n");
    out += QStringLiteral("td p { margin: 0; }\n");
    out += QStringLiteral(".milestone-open, .milestone-close { vertical-align: middle; border: 0; }\n");
    for (int i = 0; i < styles.textStyles.size(); ++i)
        out += QStringLiteral(".ts%1 { %2; } /* %3 */\n").arg(i).arg(textStyleCss(styles.textStyles[i]),
                                                               QString(styles.textStyles[i].name).replace(QLatin1String("*/"), QLatin1String("* /")));
    for (int i = 0; i < styles.paraStyles.size(); ++i) {
        const ParaStyle &ps = styles.paraStyles[i];
        out += QStringLiteral(".ps%1 { %2; } /* %3 */\n").arg(i).arg(paraStyleCss(ps),
                                                               QString(ps.name).replace(QLatin1String("*/"), QLatin1String("* /")));
        if (ps.hasBox())
            out += QStringLiteral(".box%1 { %2; }\n").arg(i).arg(boxCss(ps));
    }
    return out;
}

QString toHtml(const RichPage &page, const HtmlExportOptions &options)
{
    QString out;
    out += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                          "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n"
                          "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n"
                          "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" />\n");
    out += QStringLiteral("<title>%1</title>\n").arg(esc(options.title));
    if (!options.cssHref.isEmpty())
        out += QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"%1\" />\n").arg(esc(options.cssHref));
    else
        out += QStringLiteral("<style type=\"text/css\">\n/*<![CDATA[*/\n") + css(page.styles())
               + QStringLiteral("/*]]>*/\n</style>\n");
    const RichBackground &back = page.background();
    QStringList body;
    if (back.color.isValid())
        body << QStringLiteral("background-color: %1").arg(back.color.name());
    if (!back.image.isNull()) {
        body << QStringLiteral("background-image: url(%1)").arg(pngDataUri(back.image));
        // Tiled keeps the CSS default of repeating; Stretched scales one copy to the viewport,
        // Centered places one copy in the middle, both fixed while scrolling; TopLeft shows one
        // copy at the top left.
        switch (back.style) {
        case RichBackground::Tiled: break;
        case RichBackground::Stretched:
            body << QStringLiteral("background-size: 100% 100%") << QStringLiteral("background-attachment: fixed");
            break;
        case RichBackground::Centered:
            body << QStringLiteral("background-repeat: no-repeat") << QStringLiteral("background-position: center")
                 << QStringLiteral("background-attachment: fixed");
            break;
        case RichBackground::TopLeft: body << QStringLiteral("background-repeat: no-repeat"); break;
        }
    }
    if (body.isEmpty())
        out += QStringLiteral("</head>\n<body>\n");
    else
        out += QStringLiteral("</head>\n<body style=\"%1\">\n").arg(body.join(QLatin1String("; ")));
    const RichItemList items = page.items();
    Writer w(page, options);
    w.writeList(out, items, QString());
    out += QStringLiteral("</body>\n</html>\n");
    return out;
}

// Returns false when the file cannot be opened or commit fails; an AppError from writing a picture
// passes through, and the uncommitted QSaveFile leaves any existing file unchanged.
bool save(const RichPage &page, const QString &fileName, const HtmlExportOptions &options)
{
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(toHtml(page, options).toUtf8());
    return f.commit();
}

} // namespace RichHtmlWriter
