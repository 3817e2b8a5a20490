/*
 * Writes a page's items and background as line-based UTF-8 text and parses it back.
 * EncodeRichItems writes a header line, optional background and backpicture lines, then encodeList
 * writes one record per item, with picture data as base64 PNG lines and table cells as nested item
 * lists between cell and endcell. DecodeRichItems hands the text to Decoder, which walks the lines
 * with a shared position, splits each into tokens and checks every field, throwing AppError with
 * the 1-based line number on the first malformed line.
 */
#include "RichContentCodec.h"

#include "AppError.h"

#include <QBuffer>
#include <QStringList>

namespace {

// The required first line; decoding compares it after trimming.
const char *const Header = "TarnwellPage 1";

// Wraps text in double quotes and escapes quote, backslash and line breaks, so a record stays on
// one line and Decoder::tokens can read it back with its spaces: a"b becomes "a\"b" and a tab
// becomes \t.
QString quote(const QString &s)
{
    QString out = QStringLiteral("\"");
    for (const QChar ch : s) {
        switch (ch.unicode()) {
        case '"': out += QLatin1String("\\\""); break;
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default:
            if (ch.unicode() < 0x20 || ch.unicode() == 0x2028 || ch.unicode() == 0x2029 || ch.unicode() == 0x7f)
                out += QStringLiteral("\\u%1").arg(ch.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += ch;
        }
    }
    out += QLatin1Char('"');
    return out;
}

// An invalid colour is written as a single dash, which toColor reads back as invalid.
QString colorText(const QColor &c) { return c.isValid() ? c.name(QColor::HexRgb) : QStringLiteral("-"); }

const char *alignName(CellVAlign a)
{
    // Unknown values are written as top, the same fallback the decoder uses for unknown valign
    // words.
    return a == CellVAlign::Middle ? "middle" : a == CellVAlign::Bottom ? "bottom" : a == CellVAlign::Default ? "default" : "top";
}

QByteArray pictureData(const QImage &image)
{
    if (image.isNull())
        return {};
    // A fixed pixel format makes the PNG bytes depend on the pixels only.
    const QImage img = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    // Base64 lets the PNG be cut into plain text lines; a null image gives no bytes and so no png
    // lines.
    return png.toBase64();
}

void encodeList(QStringList &out, const RichItemList &items, const QString &indent)
{
    for (const RichItem &i : items) {
        // A para line precedes each paragraph start and always precedes tables and horizontal
        // lines, so after decoding those two kinds always start a paragraph.
        if (i.paraStart || i.kind == RichItemKind::Table || i.kind == RichItemKind::HorizontalLine)
            out << indent + QStringLiteral("para %1%2").arg(i.paraNo).arg(i.pageBreakBefore ? QStringLiteral(" pagebreak") : QString());
        switch (i.kind) {
        case RichItemKind::Text:
            out << indent + QStringLiteral("text %1 %2").arg(i.styleNo).arg(quote(i.text))
                       + (i.href.isEmpty() ? QString() : QStringLiteral(" link ") + quote(i.href));
            break;
        case RichItemKind::Picture: {
            out << indent + QStringLiteral("picture %1 %2 %3").arg(quote(i.text)).arg(i.width).arg(i.height)
                       + (i.href.isEmpty() ? QString() : QStringLiteral(" link ") + quote(i.href));
            const QByteArray data = pictureData(i.image);
            // 76 base64 characters per png line; the decoder joins all the following png lines
            // back together.
            for (qsizetype p = 0; p < data.size(); p += 76)
                out << indent + QStringLiteral("png ") + QString::fromLatin1(data.mid(p, 76));
            break;
        }
        case RichItemKind::Marker:
            // The two quoted strings fill %2 and %3 in one arg call, then the height fills %4.
            out << indent + QStringLiteral("marker %1 %2 %3 %4")
                                .arg(i.marker.DivType == dtClose ? QStringLiteral("close") : QStringLiteral("open"))
                                .arg(quote(i.marker.Milestone), quote(i.marker.Caption))
                                .arg(i.marker.Height);
            break;
        case RichItemKind::Checkpoint:
            out << indent + QStringLiteral("checkpoint ") + quote(i.text);
            break;
        case RichItemKind::HorizontalLine:
            out << indent + QStringLiteral("hline");
            break;
        case RichItemKind::ListMarker:
            out << indent + QStringLiteral("list %1 %2").arg(i.listNo).arg(i.listLevel)
                       + (i.listStart >= 0 ? QStringLiteral(" start %1").arg(i.listStart) : QString());
            break;
        case RichItemKind::Table: {
            const RichTableFormat &f = i.tableFormat;
            out << indent + QStringLiteral("table %1 %2 border %3 %4 padding %5 spacing %6 width %7 background %8")
                                .arg(i.rows).arg(i.cols).arg(f.borderWidth).arg(colorText(f.borderColor))
                                .arg(f.cellPadding).arg(f.cellSpacing).arg(f.widthPercent).arg(colorText(f.background))
                       + (f.columnWidths.isEmpty() ? QString() : QStringLiteral(" columns ") + [&] {
                             QStringList w;
                             for (int c : f.columnWidths)
                                 w << QString::number(c);
                             return w.join(QLatin1Char(','));
                         }());
            for (const RichCell &c : i.cells) {
                out << indent + QStringLiteral("  cell %1 %2 span %3 %4 background %5 valign %6")
                                    .arg(c.row).arg(c.col).arg(c.rowSpan).arg(c.colSpan).arg(colorText(c.background))
                                    .arg(QLatin1String(alignName(c.vAlign)))
                           + (c.borders >= 0 ? QStringLiteral(" borders %1").arg(c.borders) : QString());
                // Cell content is encoded recursively four spaces deeper; the indent is only for
                // reading, since the decoder trims every line.
                encodeList(out, c.items, indent + QStringLiteral("    "));
                out << indent + QStringLiteral("  endcell");
            }
            out << indent + QStringLiteral("endtable");
            break;
        }
        }
    }
}

class Decoder
{
public:
    // CRLF becomes LF, and trailing blank lines, such as the one after the final newline, are
    // dropped, because a blank line anywhere else fails to parse.
    explicit Decoder(const QByteArray &content)
    {
        QString text = QString::fromUtf8(content);
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        m_lines = text.split(QLatin1Char('\n'));
        while (!m_lines.isEmpty() && m_lines.last().trimmed().isEmpty())
            m_lines.removeLast();
    }

    RichItemList decode(RichBackground *background)
    {
        if (m_lines.isEmpty() || m_lines.first().trimmed() != QLatin1String(Header))
            fail(0);
        m_pos = 1;
        RichBackground back;
        // Optional; when present it must hold exactly one colour token, a dash meaning none.
        if (m_pos < m_lines.size() && m_lines[m_pos].trimmed().startsWith(QLatin1String("background "))) {
            const QStringList t = tokens(m_pos);
            if (t.size() != 2)
                fail(m_pos);
            back.color = toColor(t[1], m_pos);
            ++m_pos;
        }
        if (m_pos < m_lines.size() && m_lines[m_pos].trimmed().startsWith(QLatin1String("backpicture "))) {
            const qsizetype line = m_pos;
            const QStringList t = tokens(line);
            if (t.size() != 2 || !RichBackground::styleFromName(t[1], back.style))
                fail(line);
            ++m_pos;
            // A backpicture line must be followed by png lines that decode; otherwise the picture
            // is null and decoding fails at the backpicture line.
            back.image = pngLines(line);
            if (back.image.isNull())
                fail(line);
        }
        // Assigned before the items are decoded, so a later item failure still leaves the parsed
        // background in place.
        if (background)
            *background = back;
        RichItemList items = decodeList(QString());
        if (m_pos < m_lines.size())
            fail(m_pos);
        return items;
    }

private:
    [[noreturn]] void fail(qsizetype line) const
    {
        // Line indices count from 0, the message from 1.
        throw AppError(QStringLiteral("The page content is damaged (line %1).").arg(line + 1));
    }

    QStringList tokens(qsizetype line) const
    {
        QStringList out;
        const QString s = m_lines[line].trimmed();
        qsizetype i = 0;
        while (i < s.size()) {
            if (s[i] == QLatin1Char(' ')) {
                ++i;
                continue;
            }
            if (s[i] == QLatin1Char('"')) {
                QString t;
                ++i;
                bool closed = false;
                while (i < s.size()) {
                    const QChar ch = s[i++];
                    if (ch == QLatin1Char('"')) {
                        closed = true;
                        break;
                    }
                    if (ch != QLatin1Char('\\')) {
                        t += ch;
                        continue;
                    }
                    if (i >= s.size())
                        fail(line);
                    const QChar e = s[i++];
                    switch (e.unicode()) {
                    case 'n': t += QLatin1Char('\n'); break;
                    case 'r': t += QLatin1Char('\r'); break;
                    case 't': t += QLatin1Char('\t'); break;
                    case 'u': {
                        bool ok = false;
                        const uint code = s.mid(i, 4).toUInt(&ok, 16);
                        if (!ok || i + 4 > s.size())
                            fail(line);
                        t += QChar(char16_t(code));
                        i += 4;
                        break;
                    }
                    default: t += e;
                    }
                }
                if (!closed)
                    fail(line);
                out << t;
                continue;
            }
            // An unquoted token runs to the next space or to the end of the line.
            const qsizetype end = s.indexOf(QLatin1Char(' '), i);
            out << s.mid(i, end < 0 ? -1 : end - i);
            i = end < 0 ? s.size() : end;
        }
        return out;
    }

    int toInt(const QString &t, qsizetype line) const
    {
        bool ok = false;
        const int v = t.toInt(&ok);
        if (!ok)
            fail(line);
        return v;
    }

    // The dash written by colorText reads back as an invalid colour; any other text must be a
    // colour QColor can parse.
    QColor toColor(const QString &t, qsizetype line) const
    {
        if (t == QLatin1String("-"))
            return {};
        const QColor c = QColor::fromString(t);
        if (!c.isValid())
            fail(line);
        return c;
    }

    // The "png" lines that follow: a picture, null when there are none.
    QImage pngLines(qsizetype line)
    {
        QByteArray data;
        // Consumes every following png line and joins the text after the four-character prefix. No
        // png lines give a null image without failing, but bad base64 or PNG data fails at the
        // owning item's line.
        while (m_pos < m_lines.size() && m_lines[m_pos].trimmed().startsWith(QLatin1String("png "))) {
            data += m_lines[m_pos].trimmed().mid(4).toLatin1();
            ++m_pos;
        }
        QImage image;
        if (!data.isEmpty()) {
            const auto decoded = QByteArray::fromBase64Encoding(data, QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded || !image.loadFromData(*decoded, "PNG"))
                fail(line);
        }
        return image;
    }

    // Optional trailing "link <text>".
    QString link(const QStringList &t, qsizetype at, qsizetype line) const
    {
        if (t.size() == at)
            return {};
        // Either nothing follows the fixed tokens, or exactly link and one text, e.g. text 3
        // "Home" link "page2".
        if (t.size() != at + 2 || t[at] != QLatin1String("link"))
            fail(line);
        return t[at + 1];
    }

    // Parses item records until endWord, which it leaves unconsumed for the caller, or until the
    // lines run out when endWord is empty. A para line only records paraNo and the page break;
    // take() hands them to the next item, so every para must be followed by an item before another
    // para, the end word or the end of the text.
    RichItemList decodeList(const QString &endWord)
    {
        RichItemList items;
        bool pendingPara = false;
        int paraNo = 0;
        bool pageBreak = false;
        auto take = [&](RichItem item) {
            item.paraStart = pendingPara;
            if (pendingPara) {
                item.paraNo = paraNo;
                item.pageBreakBefore = pageBreak;
            }
            pendingPara = false;
            items.push_back(std::move(item));
        };
        while (m_pos < m_lines.size()) {
            const qsizetype line = m_pos;
            const QStringList t = tokens(line);
            if (t.isEmpty())
                fail(line);
            const QString &w = t[0];
            if (!endWord.isEmpty() && w == endWord) {
                if (pendingPara)
                    fail(line);
                return items;
            }
            ++m_pos;
            if (w == QLatin1String("para")) {
                if (pendingPara || t.size() < 2 || t.size() > 3 || (t.size() == 3 && t[2] != QLatin1String("pagebreak")))
                    fail(line);
                pendingPara = true;
                paraNo = toInt(t[1], line);
                pageBreak = t.size() == 3;
            } else if (w == QLatin1String("text")) {
                if (t.size() < 3)
                    fail(line);
                RichItem i = RichItem::textItem(t[2], toInt(t[1], line));
                i.href = link(t, 3, line);
                take(i);
            } else if (w == QLatin1String("picture")) {
                if (t.size() < 4)
                    fail(line);
                RichItem i = RichItem::picture(QImage(), t[1]);
                i.width = toInt(t[2], line);
                i.height = toInt(t[3], line);
                // Sizes outside 0..100000 fail; the picture's bytes come from the png lines that
                // follow.
                if (i.width < 0 || i.height < 0 || i.width > 100000 || i.height > 100000)
                    fail(line);
                i.href = link(t, 4, line);
                i.image = pngLines(line);
                take(i);
            } else if (w == QLatin1String("marker")) {
                // Exactly five tokens: marker, open or close, milestone, caption and height.
                if (t.size() != 5 || (t[1] != QLatin1String("open") && t[1] != QLatin1String("close")))
                    fail(line);
                TMilestoneDiv d;
                d.DivType = t[1] == QLatin1String("close") ? dtClose : dtOpen;
                d.Milestone = t[2];
                d.Caption = t[3];
                d.Height = toInt(t[4], line);
                if (d.Height < 1 || d.Height > 1000)
                    fail(line);
                take(RichItem::markerItem(d));
            } else if (w == QLatin1String("checkpoint")) {
                if (t.size() != 2)
                    fail(line);
                take(RichItem::checkpoint(t[1]));
            } else if (w == QLatin1String("hline")) {
                if (t.size() != 1)
                    fail(line);
                RichItem h;
                h.kind = RichItemKind::HorizontalLine;
                take(h);
            } else if (w == QLatin1String("list")) {
                // Either list, number and level, or the same followed by start n, with a negative
                // n clamped to 0.
                if (t.size() != 3 && (t.size() != 5 || t[3] != QLatin1String("start")))
                    fail(line);
                RichItem m = RichItem::listMarker(toInt(t[1], line), toInt(t[2], line));
                if (t.size() == 5)
                    m.listStart = std::max(0, toInt(t[4], line));
                take(m);
            } else if (w == QLatin1String("table")) {
                // A table line has 14 tokens, or 16 with a trailing columns list, and its keywords
                // must sit at fixed positions: table 2 3 border 1 #000000 padding 2 spacing 0
                // width 100 background - is valid.
                if ((t.size() != 14 && (t.size() != 16 || t[14] != QLatin1String("columns"))) || t[3] != QLatin1String("border") || t[6] != QLatin1String("padding")
                    || t[8] != QLatin1String("spacing") || t[10] != QLatin1String("width")
                    || t[12] != QLatin1String("background"))
                    fail(line);
                RichItem i;
                i.kind = RichItemKind::Table;
                i.rows = toInt(t[1], line);
                i.cols = toInt(t[2], line);
                if (i.rows < 1 || i.cols < 1 || i.rows > 10000 || i.cols > 1000)
                    fail(line);
                i.tableFormat.borderWidth = toInt(t[4], line);
                i.tableFormat.borderColor = toColor(t[5], line);
                i.tableFormat.cellPadding = toInt(t[7], line);
                i.tableFormat.cellSpacing = toInt(t[9], line);
                i.tableFormat.widthPercent = toInt(t[11], line);
                const RichTableFormat &tf = i.tableFormat;
                if (tf.borderWidth < 0 || tf.borderWidth > 100 || tf.cellPadding < 0 || tf.cellPadding > 1000
                    || tf.cellSpacing < 0 || tf.cellSpacing > 1000 || tf.widthPercent < 0 || tf.widthPercent > 100)
                    fail(line);
                i.tableFormat.background = toColor(t[13], line);
                if (t.size() == 16) {
                    const QStringList widths = t[15].split(QLatin1Char(','));
                    // The columns list must give one width per column, each 0..100.
                    if (widths.size() != i.cols)
                        fail(line);
                    for (const QString &w : widths) {
                        const int v = toInt(w, line);
                        if (v < 0 || v > 100)
                            fail(line);
                        i.tableFormat.columnWidths << v;
                    }
                }
                // Cell lines follow until endtable; running out of lines first fails at the table
                // line.
                while (true) {
                    if (m_pos >= m_lines.size())
                        fail(line);
                    const qsizetype cl = m_pos;
                    const QStringList ct = tokens(cl);
                    ++m_pos;
                    if (!ct.isEmpty() && ct[0] == QLatin1String("endtable"))
                        break;
                    // A cell line has 10 tokens, or 12 with borders, e.g. cell 0 1 span 1 2
                    // background - valign top.
                    if ((ct.size() != 10 && (ct.size() != 12 || ct[10] != QLatin1String("borders")))
                        || ct[0] != QLatin1String("cell") || ct[3] != QLatin1String("span")
                        || ct[6] != QLatin1String("background") || ct[8] != QLatin1String("valign"))
                        fail(cl);
                    RichCell c;
                    c.row = toInt(ct[1], cl);
                    c.col = toInt(ct[2], cl);
                    c.rowSpan = toInt(ct[4], cl);
                    c.colSpan = toInt(ct[5], cl);
                    // Cells must start inside the table and span at least one row and one column.
                    if (c.row < 0 || c.col < 0 || c.row >= i.rows || c.col >= i.cols || c.rowSpan < 1 || c.colSpan < 1)
                        fail(cl);
                    c.background = toColor(ct[7], cl);
                    c.vAlign = ct[9] == QLatin1String("middle")   ? CellVAlign::Middle
                               : ct[9] == QLatin1String("bottom") ? CellVAlign::Bottom
                               : ct[9] == QLatin1String("default") ? CellVAlign::Default
                                                                  : CellVAlign::Top;
                    if (ct.size() == 12)
                        c.borders = std::clamp(toInt(ct[11], cl), 0, int(CellAllSides));
                    c.items = decodeList(QStringLiteral("endcell"));
                    // decodeList stops on endcell without consuming it, so it is skipped here.
                    ++m_pos;    // endcell
                    i.cells.push_back(std::move(c));
                }
                take(i);
            } else {
                fail(line);
            }
        }
        // Lines running out inside a cell, or after a para line with no item, fail.
        if (!endWord.isEmpty() || pendingPara)
            fail(m_pos);
        return items;
    }

    QStringList m_lines;
    qsizetype m_pos = 0;
};

} // namespace

QByteArray EncodeRichItems(const RichItemList &items, const RichBackground &background)
{
    QStringList out;
    out << QLatin1String(Header);
    // Written whenever there is a colour or a picture; with a picture only, the colour is a dash.
    if (!background.isEmpty())
        out << QStringLiteral("background ") + colorText(background.color);
    if (!background.image.isNull()) {
        out << QStringLiteral("backpicture ") + RichBackground::styleName(background.style);
        const QByteArray data = pictureData(background.image);
        for (qsizetype p = 0; p < data.size(); p += 76)
            out << QStringLiteral("png ") + QString::fromLatin1(data.mid(p, 76));
    }
    encodeList(out, items, QString());
    // Lines are joined with LF and end with one, which the decoder's trailing-blank trimming
    // absorbs.
    return (out.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

RichItemList DecodeRichItems(const QByteArray &content, RichBackground *background)
{
    // Reset first, so the caller sees an empty background if decoding throws before the background
    // lines are read.
    if (background)
        *background = RichBackground();
    return Decoder(content).decode(background);
}
