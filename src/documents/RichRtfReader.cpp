/*
 * Converts RTF bytes into a QTextDocument by translating them to HTML in one pass. A stack of
 * groups holds the character state and the destination, which decides whether bytes are text, font
 * names, colour entries, picture hex, field instructions or dropped. Text becomes styled spans
 * collected into the current paragraph; paragraph ends produce <p> elements, and cell and row
 * words assemble an HTML table. The font and colour tables fill maps that later spans look up, and
 * a field whose instruction is a HYPERLINK wraps its result text in a link. At the end the HTML is
 * set on the document and the pictures are added again as resources.
 */
#include "RichRtfReader.h"

#include "AppError.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QMap>
#include <QStringDecoder>
#include <QTextDocument>
#include <QUrl>

namespace {

struct CharState
{
    // size is in half-points (24 gives 12pt); color and highlight index into the colour table, and
    // 0 leaves the default.
    int font = -1, size = 24, color = 0, highlight = 0;
    bool bold = false, italic = false, underline = false, strike = false, caps = false;
    int vpos = 0;       // 1 super, -1 sub
    int uc = 1;         // characters to skip after \uN
};

// Indents, spacing and line spacing are in twips; sl counts 240ths of a line when slMult is set.
struct ParaState
{
    QString align;
    int li = 0, ri = 0, fi = 0, sb = 0, sa = 0, sl = 0;
    bool slMult = false, intbl = false, pageBreak = false;
};

enum class Dest { Text, FontTable, ColorTable, Skip, Picture, FieldInst, FieldResult };

struct Group
{
    CharState chr;
    Dest dest = Dest::Text;
};

QString esc(const QString &s) { return s.toHtmlEscaped(); }
// 15 twips per pixel at 96 per inch: 720 twips gives 48px.
QString px(int twips) { return QString::number(qRound(twips / 15.0)) + QLatin1String("px"); }

class Reader
{
public:
    Reader(const QByteArray &data, QTextDocument &doc) : m_data(data), m_doc(doc) {}

    void run()
    {
        if (!m_data.trimmed().startsWith("{\\rtf"))
            throw AppError(QStringLiteral("The file is not in RTF format."));
        m_stack.push_back(Group{});
        const qsizetype n = m_data.size();
        while (m_pos < n) {
            const char ch = m_data[m_pos];
            if (ch == '{') {
                ++m_pos;
                // A new group starts as a copy of its parent, so formatting and destination carry
                // in and are restored when it closes.
                Group g = m_stack.back();
                m_stack.push_back(g);
                if (m_stack.size() > 200)
                    throw AppError(QStringLiteral("The RTF data is nested too deeply."));
            } else if (ch == '}') {
                ++m_pos;
                endGroup();
                // An empty stack means the outermost group has closed; any bytes after it are
                // ignored.
                if (m_stack.isEmpty())
                    break;
            } else if (ch == '\\') {
                control();
            } else if (ch == '\r' || ch == '\n') {
                ++m_pos;
            } else {
                ++m_pos;
                byteText(ch);
            }
        }
        // Flushes the last paragraph (endParagraph skips an empty one at the end of data), then
        // closes an open table.
        endParagraph(false);
        closeTable();
        m_doc.setHtml(QStringLiteral("<html><body>") + m_html + QStringLiteral("</body></html>"));
        // Setting the HTML may drop resources added before: the pictures go in again.
        for (auto it = m_images.cbegin(); it != m_images.cend(); ++it)
            m_doc.addResource(QTextDocument::ImageResource, QUrl(it.key()), it.value());
    }

private:
    Group &g() { return m_stack.back(); }

    void endGroup()
    {
        const Dest d = g().dest;
        if (d == Dest::Picture)
            finishPicture();
        if (d == Dest::FontTable && !m_fontName.isEmpty()) {
            m_fonts.insert(m_fontNo, m_fontName.trimmed().remove(QLatin1Char(';')));
            m_fontName.clear();
        }
        Dest outer = m_stack.size() > 1 ? m_stack[m_stack.size() - 2].dest : Dest::Text;
        // Only the outermost field-result group ends the link, so nested groups inside a result
        // keep it.
        if (d == Dest::FieldResult && outer != Dest::FieldResult)
            m_href.clear();
        m_stack.removeLast();
    }

    void control()
    {
        ++m_pos;
        if (m_pos >= m_data.size())
            return;
        const char c = m_data[m_pos];
        // A non-letter after the backslash is a one-character control symbol.
        if (!std::isalpha(uchar(c))) {
            ++m_pos;
            switch (c) {
            case '\'': {
                const int v = m_data.mid(m_pos, 2).toInt(nullptr, 16);
                m_pos += 2;
                if (m_skip > 0)
                    --m_skip;
                else
                    byteText(char(v));
                break;
            }
            // An optional destination is skipped unless a known word such as fldinst follows,
            // since keyword checks fldinst before it honours Skip.
            case '*': g().dest = Dest::Skip; break;
            case '~': text(QString(QChar::Nbsp)); break;
            case '-': break;
            case '_': text(QStringLiteral("-")); break;
            case '\n': case '\r': endParagraph(false); break;
            default: text(QString(QLatin1Char(c))); break;
            }
            return;
        }
        const qsizetype start = m_pos;
        // A control word is letters plus an optional signed number, ended by one optional space:
        // "\fs28 Hello" gives word fs, number 28, and text resumes at "H".
        while (m_pos < m_data.size() && std::isalpha(uchar(m_data[m_pos])))
            ++m_pos;
        const QByteArray word = m_data.mid(start, m_pos - start);
        bool hasNum = false;
        int num = 0;
        const qsizetype ns = m_pos;
        if (m_pos < m_data.size() && (m_data[m_pos] == '-' || std::isdigit(uchar(m_data[m_pos])))) {
            ++m_pos;
            while (m_pos < m_data.size() && std::isdigit(uchar(m_data[m_pos])))
                ++m_pos;
            num = m_data.mid(ns, m_pos - ns).toInt(&hasNum);
        }
        if (m_pos < m_data.size() && m_data[m_pos] == ' ')
            ++m_pos;
        keyword(word, hasNum, num);
    }

    void keyword(const QByteArray &w, bool hasNum, int num)
    {
        CharState &cs = g().chr;
        // A word without a number, or with a non-zero one, turns a flag on: \b sets bold, \b0
        // clears it.
        const bool on = !hasNum || num != 0;
        if (w == "fldinst") {
            // Written as an optional destination ("{\\*\\fldinst ...}") by most producers.
            g().dest = Dest::FieldInst;
            m_fieldInst.clear();
            return;
        }
        if (g().dest == Dest::Skip)
            return;
        if (g().dest == Dest::Picture) {
            if (w == "pngblip" || w == "jpegblip")
                m_pictOk = true;
            else if (w == "picwgoal")
                m_picW = num;
            else if (w == "pichgoal")
                m_picH = num;
            return;
        }
        if (w == "fonttbl") g().dest = Dest::FontTable;
        else if (w == "colortbl") { g().dest = Dest::ColorTable; m_colors.clear(); m_cur = QColor(0, 0, 0); }
        else if (w == "stylesheet" || w == "info" || w == "header" || w == "footer" || w == "headerl" || w == "headerr"
                 || w == "footerl" || w == "footerr" || w == "footnote" || w == "listtable" || w == "listoverridetable"
                 || w == "pntext" || w == "pntxta" || w == "pntxtb" || w == "xmlnstbl" || w == "rsidtbl" || w == "generator"
                 || w == "themedata" || w == "colorschememapping" || w == "latentstyles" || w == "datastore" || w == "listtext")
            g().dest = Dest::Skip;
        else if (w == "pict") { g().dest = Dest::Picture; m_pict.clear(); m_pictOk = false; m_picW = m_picH = 0; }
        else if (w == "fldrslt") { g().dest = Dest::FieldResult; m_href = hyperlinkTarget(m_fieldInst); }
        else if (g().dest == Dest::FontTable) {
            // Each \fN stores the name collected for the previous font and starts a new one.
            if (w == "f") { if (!m_fontName.isEmpty()) m_fonts.insert(m_fontNo, m_fontName.trimmed().remove(QLatin1Char(';'))); m_fontNo = num; m_fontName.clear(); }
        } else if (g().dest == Dest::ColorTable) {
            // Components are clamped to 0 to 255, and each ";" in the table adds m_cur as the next
            // entry.
            if (w == "red") m_cur.setRed(std::clamp(num, 0, 255));
            else if (w == "green") m_cur.setGreen(std::clamp(num, 0, 255));
            else if (w == "blue") m_cur.setBlue(std::clamp(num, 0, 255));
        }
        else if (w == "par") endParagraph(false);
        else if (w == "line") text(QString(QChar::LineSeparator));
        else if (w == "tab") text(QStringLiteral("\t"));
        else if (w == "page") m_para.pageBreak = true;
        else if (w == "pard") { const bool pb = m_para.pageBreak; m_para = ParaState{}; m_para.pageBreak = pb; }
        else if (w == "plain") { const int uc = cs.uc; cs = CharState{}; cs.uc = uc; }
        else if (w == "b") cs.bold = on;
        else if (w == "i") cs.italic = on;
        else if (w == "ul") cs.underline = on;
        else if (w == "ulnone") cs.underline = false;
        else if (w == "strike") cs.strike = on;
        else if (w == "caps") cs.caps = on;
        else if (w == "super") cs.vpos = 1;
        else if (w == "sub") cs.vpos = -1;
        else if (w == "nosupersub") cs.vpos = 0;
        else if (w == "f") cs.font = num;
        else if (w == "fs") cs.size = num > 0 ? num : 24;
        else if (w == "cf") cs.color = num;
        else if (w == "highlight" || w == "cb" || w == "chcbpat") cs.highlight = num;
        else if (w == "uc") cs.uc = std::max(0, num);
        else if (w == "u") { text(QString(QChar(char16_t(num < 0 ? num + 65536 : num)))); m_skip = cs.uc; }
        else if (w == "ql") m_para.align = QStringLiteral("left");
        else if (w == "qr") m_para.align = QStringLiteral("right");
        else if (w == "qc") m_para.align = QStringLiteral("center");
        else if (w == "qj") m_para.align = QStringLiteral("justify");
        else if (w == "li") m_para.li = num;
        else if (w == "ri") m_para.ri = num;
        else if (w == "fi") m_para.fi = num;
        else if (w == "sb") m_para.sb = num;
        else if (w == "sa") m_para.sa = num;
        else if (w == "sl") m_para.sl = num;
        else if (w == "slmult") m_para.slMult = on;
        else if (w == "intbl") m_para.intbl = true;
        else if (w == "trowd") { m_cellRight.clear(); m_merged.clear(); m_nextMerged = false; }
        else if (w == "clmrg") m_nextMerged = true;
        else if (w == "cellx") { m_cellRight << num; m_merged << m_nextMerged; m_nextMerged = false; }
        else if (w == "cell") { endParagraph(true); m_cells << m_cellHtml; m_cellHtml.clear(); }
        else if (w == "row") endRow();
        else if (w == "emdash") text(QString(QChar(0x2014)));
        else if (w == "endash") text(QString(QChar(0x2013)));
        else if (w == "bullet") text(QString(QChar(0x2022)));
        else if (w == "lquote") text(QString(QChar(0x2018)));
        else if (w == "rquote") text(QString(QChar(0x2019)));
        else if (w == "ldblquote") text(QString(QChar(0x201C)));
        else if (w == "rdblquote") text(QString(QChar(0x201D)));
        else if (w == "ansicpg") m_codec = QByteArray("windows-") + QByteArray::number(num);
    }

    static QString hyperlinkTarget(const QString &inst)
    {
        const QString t = inst.trimmed();
        if (!t.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive))
            return {};
        const qsizetype a = t.indexOf(QLatin1Char('"'));
        const qsizetype b = a >= 0 ? t.indexOf(QLatin1Char('"'), a + 1) : -1;
        // The quoted target wins; otherwise the first word after "HYPERLINK" is used: "HYPERLINK
        // page.html \o tip" gives "page.html".
        if (b > a)
            return t.mid(a + 1, b - a - 1);
        return t.mid(9).trimmed().section(QLatin1Char(' '), 0, 0);
    }

    void byteText(char ch)
    {
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        if (g().dest == Dest::Picture) {
            if (std::isxdigit(uchar(ch)))
                m_pict.append(ch);
            return;
        }
        if (g().dest == Dest::FontTable) {
            m_fontName += QLatin1Char(ch);
            return;
        }
        if (g().dest == Dest::ColorTable) {
            if (ch == ';') {
                m_colors << m_cur;
                m_cur = QColor(0, 0, 0);
            }
            return;
        }
        QStringDecoder dec(m_codec.isEmpty() ? "windows-1252" : m_codec.constData());
        // A code page the decoder does not know falls back to Latin-1.
        if (!dec.isValid())
            dec = QStringDecoder(QStringDecoder::Latin1);
        text(dec.decode(QByteArray(1, ch)));
    }

    void text(const QString &t)
    {
        switch (g().dest) {
        case Dest::Text:
        case Dest::FieldResult:
            break;
        case Dest::FieldInst:
            m_fieldInst += t;
            return;
        default:
            return;
        }
        const CharState &c = g().chr;
        // Each text piece becomes its own span carrying the full character state as CSS.
        QStringList css;
        if (c.font >= 0 && m_fonts.contains(c.font))
            css << QStringLiteral("font-family:'%1'").arg(m_fonts.value(c.font));
        css << QStringLiteral("font-size:%1pt").arg(c.size / 2.0);
        css << QStringLiteral("font-weight:%1").arg(c.bold ? 700 : 400);
        css << QStringLiteral("font-style:%1").arg(c.italic ? QLatin1String("italic") : QLatin1String("normal"));
        QStringList deco;
        if (c.underline) deco << QStringLiteral("underline");
        if (c.strike) deco << QStringLiteral("line-through");
        css << QStringLiteral("text-decoration:%1").arg(deco.isEmpty() ? QStringLiteral("none") : deco.join(QLatin1Char(' ')));
        if (c.caps) css << QStringLiteral("text-transform:uppercase");
        // Indexes outside the colour table are ignored, leaving the default colour.
        if (c.color > 0 && c.color < m_colors.size())
            css << QStringLiteral("color:%1").arg(m_colors[c.color].name());
        if (c.highlight > 0 && c.highlight < m_colors.size())
            css << QStringLiteral("background-color:%1").arg(m_colors[c.highlight].name());
        if (c.vpos)
            css << QStringLiteral("vertical-align:%1").arg(c.vpos > 0 ? QLatin1String("super") : QLatin1String("sub"));
        QString body = esc(t);
        body.replace(QChar::LineSeparator, QLatin1String("<br/>"));
        QString span = QStringLiteral("<span style=\"%1\">%2</span>").arg(css.join(QLatin1Char(';')), body);
        if (!m_href.isEmpty())
            span = QStringLiteral("<a href=\"%1\">%2</a>").arg(esc(m_href), span);
        m_paraHtml += span;
    }

    void finishPicture()
    {
        // Only PNG and JPEG data is kept; a picture that fails to load is dropped.
        if (!m_pictOk || m_pict.isEmpty())
            return;
        QImage img;
        if (!img.loadFromData(QByteArray::fromHex(m_pict)))
            return;
        const QString name = QStringLiteral("rtfpicture%1.png").arg(++m_pictures);
        m_doc.addResource(QTextDocument::ImageResource, QUrl(name), img);
        m_images.insert(name, img);
        // The target size in twips, divided by 15, gives pixels; without one the image's own size
        // is used.
        const int w = m_picW > 0 ? qRound(m_picW / 15.0) : img.width();
        const int h = m_picH > 0 ? qRound(m_picH / 15.0) : img.height();
        m_paraHtml += QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\"/>").arg(name).arg(w).arg(h);
        m_pict.clear();
    }

    void endParagraph(bool cellEnd)
    {
        // At the end of data an empty paragraph is not emitted; elsewhere an empty \par gives an
        // empty paragraph.
        if (!cellEnd && m_paraHtml.isEmpty() && m_pos >= m_data.size())
            return;
        QStringList css;
        if (!m_para.align.isEmpty())
            css << QStringLiteral("text-align:%1").arg(m_para.align);
        css << QStringLiteral("margin-left:%1").arg(px(m_para.li)) << QStringLiteral("margin-right:%1").arg(px(m_para.ri))
            << QStringLiteral("text-indent:%1").arg(px(m_para.fi)) << QStringLiteral("margin-top:%1").arg(px(m_para.sb))
            << QStringLiteral("margin-bottom:%1").arg(px(m_para.sa));
        // A multiple of 240: sl 360 gives 150%.
        if (m_para.slMult && m_para.sl > 0)
            css << QStringLiteral("line-height:%1%").arg(qRound(m_para.sl * 100.0 / 240));
        if (m_para.pageBreak)
            css << QStringLiteral("page-break-before:always");
        const QString p = QStringLiteral("<p style=\"%1\">%2</p>").arg(css.join(QLatin1Char(';')), m_paraHtml);
        // The page break applies to this paragraph only.
        m_para.pageBreak = false;
        m_paraHtml.clear();
        if (m_para.intbl) {
            m_cellHtml += p;
        } else {
            // A paragraph outside a table closes any open table before it is added.
            closeTable();
            m_html += p;
        }
    }

    void endRow()
    {
        if (!m_tableOpen) {
            m_html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" style=\"border-collapse:collapse\">");
            m_tableOpen = true;
        }
        m_html += QStringLiteral("<tr>");
        int prev = 0;
        for (int i = 0; i < m_cells.size(); ++i) {
            // Merged cells are absorbed into the cell to their left: span counts the merged cells
            // that follow.
            if (i < m_merged.size() && m_merged[i])
                continue;
            int span = 1;
            while (i + span < m_merged.size() && m_merged[i + span])
                ++span;
            // Widths come from successive right boundaries: \cellx2880 and \cellx5760 give 192px
            // each; a missing boundary adds 1440 twips.
            const int right = i + span - 1 < m_cellRight.size() ? m_cellRight[i + span - 1] : prev + 1440;
            m_html += QStringLiteral("<td colspan=\"%1\" width=\"%2\">%3</td>").arg(span).arg(qRound((right - prev) / 15.0)).arg(m_cells[i]);
            prev = right;
        }
        m_html += QStringLiteral("</tr>");
        m_cells.clear();
        // The next paragraph is outside the table until another \intbl.
        m_para.intbl = false;
    }

    void closeTable()
    {
        if (m_tableOpen)
            m_html += QStringLiteral("</table>");
        m_tableOpen = false;
    }

    QByteArray m_data;
    QTextDocument &m_doc;
    qsizetype m_pos = 0;
    QList<Group> m_stack;
    QMap<int, QString> m_fonts;
    int m_fontNo = 0;
    QString m_fontName;
    // Index 0 exists before any colour table; \colortbl clears this and refills it from its
    // entries.
    QList<QColor> m_colors{QColor()};
    QColor m_cur;
    ParaState m_para;
    QString m_html, m_paraHtml, m_cellHtml;
    QStringList m_cells;
    QList<int> m_cellRight;
    QList<bool> m_merged;
    bool m_nextMerged = false, m_tableOpen = false;
    int m_skip = 0;
    QByteArray m_pict;
    bool m_pictOk = false;
    int m_picW = 0, m_picH = 0, m_pictures = 0;
    QString m_fieldInst, m_href;
    // Kept so run can add every picture again after setHtml.
    QMap<QString, QImage> m_images;
    QByteArray m_codec;
};

} // namespace

namespace RichRtfReader {

void read(const QByteArray &rtf, QTextDocument &document)
{
    Reader(rtf, document).run();
}

} // namespace RichRtfReader
