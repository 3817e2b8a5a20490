/*
 * Turns a plain-text outline of books and topics into a table of topic records, with each topic's
 * page stored as rich-text content. DocSource::parse works in two passes. The first splits the
 * text into blocks at "@book"/"@topic" heading lines and builds one record per block, linked to
 * its enclosing book. The second feeds each topic's body lines to a PageBuilder, which maps markup
 * lines to paragraphs, lists, tables, diagrams and milestone markers. Every title is collected
 * before any page is built, so links may point at later topics, and every error throws AppError
 * naming the source and line.
 */
#include "DocSource.h"

#include "AppError.h"
#include "ItemStatus.h"
#include "RichPage.h"
#include "TDocStyles.h"
#include "TProject.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTimeZone>

namespace {

// Project styles, in page style-sheet order; text and paragraph style share the index.
enum Style { Normal, Heading1, Heading2, Strong, Code, Link, Note, TableHeader, StyleCount };

// One row of the style table: the font fields feed TextStyle, while spacing, indent, background
// and keepWithNext feed ParaStyle.
struct StyleDef
{
    const char *name;
    const char *font;
    int size;
    QColor color;
    bool bold;
    bool italic;
    bool underline;
    int spaceBefore, spaceAfter, leftIndent;
    // An invalid (default) colour means the paragraph has no background.
    QColor background;
    bool keepWithNext;
};

// Indexed by the Style enum, so s must lie in 0..StyleCount-1; there is no range check.
const StyleDef &Def(int s)
{
    // Entries follow the enum order, because item style numbers and style-sheet positions are both
    // the enum values.
    static const StyleDef defs[StyleCount] = {
        {"Normal", "DejaVu Sans", 10, QColor(0x1f, 0x29, 0x33), false, false, false, 0, 6, 0, QColor(), false},
        {"Heading 1", "DejaVu Sans", 18, QColor(0x1f, 0x4e, 0x79), true, false, false, 14, 8, 0, QColor(), true},
        {"Heading 2", "DejaVu Sans", 13, QColor(0x2e, 0x74, 0xb5), true, false, false, 10, 4, 0, QColor(), true},
        {"Strong", "DejaVu Sans", 10, QColor(0x1f, 0x29, 0x33), true, false, false, 0, 6, 0, QColor(), false},
        {"Code", "DejaVu Sans Mono", 9, QColor(0x24, 0x29, 0x2e), false, false, false, 0, 0, 12, QColor(0xf3, 0xf4, 0xf6), false},
        {"Link", "DejaVu Sans", 10, QColor(0x1a, 0x5f, 0xb4), false, false, true, 0, 6, 0, QColor(), false},
        {"Note", "DejaVu Sans", 10, QColor(0x5c, 0x4a, 0x00), false, true, false, 4, 8, 12, QColor(0xff, 0xf6, 0xd5), false},
        {"Table Header", "DejaVu Sans", 10, QColor(0x10, 0x2a, 0x43), true, false, false, 0, 0, 0, QColor(), false},
    };
    return defs[s];
}

TextStyle MakeText(int s)
{
    const StyleDef &d = Def(s);
    TextStyle t;
    t.name = QLatin1String(d.name);
    t.fontName = QLatin1String(d.font);
    t.size = d.size;
    t.color = d.color;
    t.bold = d.bold;
    t.italic = d.italic;
    t.underline = d.underline;
    t.standard = true;
    return t;
}

// Only Code and Note carry a background, and Note alone also gets a border using the same offsets.
ParaStyle MakePara(int s)
{
    const StyleDef &d = Def(s);
    ParaStyle p;
    p.name = QLatin1String(d.name);
    p.spaceBefore = d.spaceBefore;
    p.spaceAfter = d.spaceAfter;
    p.leftIndent = d.leftIndent;
    p.keepWithNext = d.keepWithNext;
    if (d.background.isValid()) {
        p.background.color = d.background;
        p.background.offsets = {6, 3, 6, 3};
    }
    if (s == Note) {
        p.border.style = BorderStyle::Single;
        p.border.color = QColor(0xe0, 0xb4, 0x00);
        p.border.width = 1;
        p.border.offsets = {6, 3, 6, 3};
    }
    p.standard = true;
    return p;
}

// Fills both style lists in enum order, so a style number such as Code (4) selects index 4 in
// either list.
RichStyleSheet PageStyles()
{
    RichStyleSheet sheet;
    sheet.clear();
    for (int s = 0; s < StyleCount; ++s) {
        sheet.textStyles << MakeText(s);
        sheet.paraStyles << MakePara(s);
    }
    // Bullets come first and numbering second, matching listItem's listNo 0 and 1.
    sheet.listStyles << ListStyle::bullets() << ListStyle::numbering();
    return sheet;
}

// Boxes joined by arrows, as a small flow picture.
QImage Diagram(const QStringList &boxes)
{
    QFont font(QStringLiteral("DejaVu Sans"), 9);
    const QFontMetrics fm(font);
    // Each box is at least 70 px wide, or its text width plus 20, and boxes sit 36 px apart inside
    // 10 px margins. For boxes 70 and 90 wide, the total is 10+70+36+90+36+10-36 = 216, and the
    // height is 44+20 = 64.
    const int pad = 10, gap = 36, h = 44;
    QList<int> widths;
    int total = pad;
    for (const QString &b : boxes) {
        widths << std::max(70, fm.horizontalAdvance(b) + 20);
        total += widths.back() + gap;
    }
    // The loop also added a gap after the last box, so that gap is swapped for the right margin.
    // With no boxes the sum is negative, and the image falls back to a blank picture 80 px wide.
    total += pad - gap;
    QImage img(std::max(total, 80), h + 2 * pad, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font);
    int x = pad;
    const QColor fill(0xdc, 0xe9, 0xf7), line(0x2e, 0x74, 0xb5);
    for (int i = 0; i < boxes.size(); ++i) {
        const QRectF r(x, pad, widths[i], h);
        p.setPen(QPen(line, 1.5));
        p.setBrush(fill);
        p.drawRoundedRect(r, 6, 6);
        p.setPen(QColor(0x10, 0x2a, 0x43));
        p.drawText(r, Qt::AlignCenter, boxes[i]);
        if (i + 1 < boxes.size()) {
            // The arrow runs along the box mid-line, 4 px clear of each box. The shaft stops 6 px
            // short, so the 8 px filled head, with its tip at x2, covers the shaft's end.
            const qreal y = pad + h / 2.0, x1 = r.right() + 4, x2 = r.right() + gap - 4;
            p.setPen(QPen(line, 1.5));
            p.drawLine(QPointF(x1, y), QPointF(x2 - 6, y));
            QPainterPath head;
            head.moveTo(x2, y);
            head.lineTo(x2 - 8, y - 5);
            head.lineTo(x2 - 8, y + 5);
            head.closeSubpath();
            p.fillPath(head, line);
        }
        // x advances by the same width and gap that were summed into total, so the last box ends
        // at the right margin.
        x += widths[i] + gap;
    }
    return img;
}

// One heading line together with the source lines under it, up to the next heading.
struct Block
{
    // 1-based source line of the heading, used in errors about this block.
    int line = 0;
    // Number of leading '@' signs; 1 means top level.
    int depth = 1;
    bool isBook = false;
    QString title;
    // name=value pairs taken from the "|"-separated tail of the heading; when a name repeats, the
    // last value is kept.
    QHash<QString, QString> attrs;
    QStringList body;
    // 1-based source line of each body line, kept parallel to body so that page errors point at
    // the right line.
    QList<int> bodyLines;
    // Record id assigned by the topic table; it stays -1 until the record is appended.
    int id = -1;
    // Id of the nearest enclosing book, or -1 at top level.
    int parentId = -1;
};

// Turns one block's body into rich items. It keeps state between lines: the rows of a pending
// table and whether the last list item was numbered. build resets both, so one builder can serve
// every topic in turn.
class PageBuilder
{
public:
    PageBuilder(const QString &source, const TProject &project, const QHash<QString, int> &ids)
        : m_source(source), m_project(project), m_ids(ids)
    {
    }

    RichItemList build(const Block &block)
    {
        m_items.clear();
        m_table = false;
        m_numbered = false;
        for (int i = 0; i < block.body.size(); ++i) {
            m_line = block.bodyLines[i];
            line(block.body[i]);
        }
        // A table on the last body lines has no following line to close it, so it is flushed here.
        endTable();
        return m_items;
    }

private:
    [[noreturn]] void fail(const QString &what) const
    {
        // Uses the same "source:line: message" form that parse uses for its own errors.
        throw AppError(QStringLiteral("%1:%2: %3").arg(m_source).arg(m_line).arg(what));
    }

    void paragraph(int style, const QString &text)
    {
        RichItemList runs = inlineRuns(text, style);
        // front() is safe here because inlineRuns never returns an empty list.
        runs.front().paraStart = true;
        runs.front().paraNo = style;
        m_items.insert(m_items.end(), runs.begin(), runs.end());
    }

    void listItem(int listNo, const QString &text)
    {
        RichItem marker = RichItem::listMarker(listNo, 0);
        marker.paraStart = true;
        marker.paraNo = Normal;
        // listStart restarts the numbering at 1 on the first numbered item after a non-numbered
        // one. Only a blank line or a bullet item clears the flag, so a plain paragraph between
        // numbered items keeps the count going.
        if (listNo == 1 && !m_numbered)
            marker.listStart = 1;
        m_numbered = listNo == 1;
        m_items.push_back(marker);
        RichItemList runs = inlineRuns(text, Normal);
        runs.front().paraStart = false; // the text continues the marker's paragraph
        m_items.insert(m_items.end(), runs.begin(), runs.end());
    }

    // Each token match becomes its own run, and the text between matches becomes runs in the base
    // style. For example, "See **x** and `y`" gives "See " in the base style, "x" in Strong, " and
    // " in the base style, and "y" in Code.
    RichItemList inlineRuns(const QString &text, int base)
    {
        // The alternatives are, in order: bold text between double asterisks (non-greedy, so two
        // bold spans on one line stay separate), code between backticks, and a [label](target)
        // link. Groups 1, 2 and 3/4 tell which alternative matched.
        static const QRegularExpression token(QStringLiteral("\\*\\*(.+?)\\*\\*|`([^`]+)`|\\[([^\\]]+)\\]\\(([^)]+)\\)"));
        RichItemList out;
        qsizetype at = 0;
        // Skips empty gaps, such as the one before a token at the very start of the text.
        auto plain = [&](const QString &t) {
            if (!t.isEmpty())
                out.push_back(RichItem::textItem(t, base));
        };
        for (auto it = token.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            plain(text.mid(at, m.capturedStart() - at));
            at = m.capturedEnd();
            // Bold text inside a heading keeps the heading style, since Strong has the smaller
            // body size.
            if (m.capturedLength(1))
                out.push_back(RichItem::textItem(m.captured(1), base == Heading1 || base == Heading2 ? base : Strong));
            else if (m.capturedLength(2))
                out.push_back(RichItem::textItem(m.captured(2), Code));
            else {
                RichItem link = RichItem::textItem(m.captured(3), Link);
                const QString target = m.captured(4).trimmed();
                if (target.startsWith(QLatin1String("page:"))) {
                    const QString title = target.mid(5).trimmed();
                    // ids holds every title in the source, so a link may point at a topic defined
                    // later.
                    if (!m_ids.contains(title))
                        fail(QStringLiteral("no topic \"%1\" to link to").arg(title));
                    link.href = QStringLiteral("page://") + QString::number(m_ids.value(title));
                } else {
                    link.href = target;
                }
                out.push_back(link);
            }
        }
        plain(text.mid(at));
        // Guarantees at least one run, so callers can mark front() even for empty text such as a
        // blank table cell.
        if (out.empty())
            out.push_back(RichItem::textItem(QString(), base));
        out.front().paraStart = true;
        return out;
    }

    // Looks for a milestone, at top level or one level down, whose full version equals version. On
    // a match it sets caption to version and returns the uid braced and upper-cased; with no match
    // it throws.
    QString milestoneUid(const QString &version, QString *caption) const
    {
        const TMilestones *list = m_project.Milestones.get();
        for (int i = 0; list && i < list->Count(); ++i) {
            const TMilestone *m = list->Milestone(i);
            if (m->FullVersion() == version) {
                *caption = version;
                return m->Uid().toString(QUuid::WithBraces).toUpper();
            }
            for (int j = 0; j < m->SubMilestones->Count(); ++j)
                if (m->SubMilestones->Milestone(j)->FullVersion() == version) {
                    *caption = version;
                    return m->SubMilestones->Milestone(j)->Uid().toString(QUuid::WithBraces).toUpper();
                }
        }
        fail(QStringLiteral("no milestone \"%1\"").arg(version));
    }

    // Emits the collected rows as one table as wide as the widest row, padding shorter rows with
    // empty cells. Rows of 3 and 2 cells, for example, give a 2x3 table. Row 0 is always the
    // header, with its own style and background.
    void endTable()
    {
        // Does nothing unless rows are pending, so it can be called on every non-table line.
        if (!m_table)
            return;
        const int rows = int(m_rows.size());
        int cols = 0;
        for (const QStringList &r : m_rows)
            cols = std::max(cols, int(r.size()));
        RichItem table = RichItem::table(rows, cols);
        table.tableFormat.borderColor = QColor(0x9a, 0xa5, 0xb1);
        table.tableFormat.cellPadding = 5;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                RichCell *cell = table.cellAt(r, c);
                const QString text = c < m_rows[r].size() ? m_rows[r][c] : QString();
                cell->items = inlineRuns(text, r == 0 ? TableHeader : Normal);
                // inlineRuns sets paraStart but not paraNo, so the cell's paragraph style is set
                // here.
                cell->items.front().paraNo = r == 0 ? TableHeader : Normal;
                if (r == 0)
                    cell->background = QColor(0xdc, 0xe6, 0xf1);
            }
        m_items.push_back(table);
        m_table = false;
        m_rows.clear();
    }

    // Handles one body line. The line kinds are tested in order and the first match wins; anything
    // unmatched becomes a Normal paragraph.
    void line(const QString &raw)
    {
        const QString text = raw.trimmed();
        // Any non-table line, blank or not, closes a pending table.
        if (!text.startsWith(QLatin1Char('|')))
            endTable();
        if (text.isEmpty()) {
            // A blank line ends a numbered list, so the next numbered item starts again at 1.
            m_numbered = false;
            return;
        }
        if (text.startsWith(QLatin1Char('|'))) {
            // "| a | b |" splits after the first bar into " a ", " b " and "". The empty piece
            // left by the closing bar is dropped, giving the cells "a" and "b".
            QStringList cells = text.mid(1).split(QLatin1Char('|'));
            if (!cells.isEmpty() && cells.back().trimmed().isEmpty())
                cells.removeLast();
            for (QString &c : cells)
                c = c.trimmed();
            m_table = true;
            m_rows.push_back(cells);
            return;
        }
        // "3. text" is a numbered item; the digits are not used, and the count comes from the list
        // itself.
        static const QRegularExpression numbered(QStringLiteral("^\\d+\\.\\s+(.*)$"));
        // "![caption](diagram:A|B|C)" draws boxes A, B and C joined by arrows, with the given
        // caption.
        static const QRegularExpression picture(QStringLiteral("^!\\[([^\\]]*)\\]\\(diagram:([^)]*)\\)$"));
        // "{milestone version}" opens a milestone section, which a later "{end}" line closes.
        static const QRegularExpression milestone(QStringLiteral("^\\{milestone\\s+(.+)\\}$"));
        if (text.startsWith(QLatin1String("== "))) {
            paragraph(Heading2, text.mid(3));
        } else if (text.startsWith(QLatin1String("= "))) {
            paragraph(Heading1, text.mid(2));
        } else if (text.startsWith(QLatin1String("* "))) {
            listItem(0, text.mid(2));
        } else if (const auto m = numbered.match(text); m.hasMatch()) {
            listItem(1, m.captured(1));
        } else if (text.startsWith(QLatin1String("> "))) {
            paragraph(Note, text.mid(2));
        } else if (raw.startsWith(QLatin1Char('`'))) {
            RichItem code = RichItem::textItem(raw.mid(raw.startsWith(QLatin1String("` ")) ? 2 : 1), Code, true, Code);
            // A bare backtick line still yields an item with text.
            if (code.text.isEmpty())
                code.text = QStringLiteral(" ");
            m_items.push_back(code);
        } else if (const auto m = picture.match(text); m.hasMatch()) {
            RichItem pic = RichItem::picture(Diagram(m.captured(2).split(QLatin1Char('|'))), m.captured(1).trimmed());
            pic.paraStart = true;
            pic.paraNo = Normal;
            m_items.push_back(pic);
        } else if (const auto m = milestone.match(text); m.hasMatch()) {
            QString caption;
            const QString uid = milestoneUid(m.captured(1).trimmed(), &caption);
            RichItem marker = RichItem::markerItem(TMilestoneDiv::opening(uid, caption));
            marker.paraStart = true;
            marker.paraNo = Normal;
            m_items.push_back(marker);
        } else if (text == QLatin1String("{end}")) {
            RichItem marker = RichItem::markerItem(TMilestoneDiv::closing());
            marker.paraStart = true;
            marker.paraNo = Normal;
            m_items.push_back(marker);
        } else {
            paragraph(Normal, text);
        }
    }

    QString m_source;
    const TProject &m_project;
    // Map from title to record id, built by parse and used to resolve page links.
    const QHash<QString, int> &m_ids;
    RichItemList m_items;
    bool m_table = false;
    std::vector<QStringList> m_rows;
    // Whether the last list item was numbered; this decides when numbering restarts.
    bool m_numbered = false;
    int m_line = 0;
};

// Returns the uid, braced and upper-cased, of the first participant whose nick or full name equals
// who, ignoring case. Returns an empty string when there is no match or no participant list.
QString ParticipantUid(const TProject &project, const QString &who)
{
    for (int i = 0; project.Participants && i < project.Participants->Count(); ++i) {
        const TParticipant *p = project.Participants->Participant(i);
        if (p->Nick.compare(who, Qt::CaseInsensitive) == 0 || p->Fullname.compare(who, Qt::CaseInsensitive) == 0)
            return p->Uid().toString(QUuid::WithBraces).toUpper();
    }
    return QString();
}

} // namespace

// A style whose name matches a table entry is overwritten with the table's definition, and a
// missing one is added. Styles with other names are left unchanged.
void EnsureDocSourceStyles(TDocStyles &styles)
{
    for (int s = 0; s < StyleCount; ++s) {
        const QString name = QLatin1String(Def(s).name);
        int index = styles.indexOf(name);
        TDocStyle *style = index >= 0 ? styles.at(index) : styles.add(name);
        style->TextStyle = MakeText(s);
        style->ParaStyle = MakePara(s);
    }
}

DocSource DocSource::parse(const QString &text, const QString &sourceName, const TProject &project)
{
    DocSource result;
    std::vector<Block> blocks;
    // Splits on '\n' only; the '\r' left by CRLF text is removed from each line below.
    const QStringList lines = text.split(QLatin1Char('\n'));
    // "@book Title | k=v" has depth 1, "@@topic Title" has depth 2, and so on.
    static const QRegularExpression head(QStringLiteral("^(@+)(book|topic)\\s+(.*)$"));
    auto fail = [&](int line, const QString &what) {
        throw AppError(QStringLiteral("%1:%2: %3").arg(sourceName).arg(line).arg(what));
    };
    for (int n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Lines starting with '#' are comments anywhere, even inside bodies; lines starting with
        // "#!" are kept as text.
        if (line.startsWith(QLatin1Char('#')) && !line.startsWith(QLatin1String("#!")))
            continue;
        // Header lines count only before the first heading; after that they fall through into a
        // body as plain text. The offsets 12 and 10 are the keyword lengths including the space.
        if (line.startsWith(QLatin1String("@collection ")) && blocks.empty()) {
            result.collection = line.mid(12).trimmed();
            continue;
        }
        if (line.startsWith(QLatin1String("@document ")) && blocks.empty()) {
            result.document = line.mid(10).trimmed();
            continue;
        }
        if (const auto m = head.match(line); m.hasMatch()) {
            Block b;
            b.line = n + 1;
            b.depth = int(m.captured(1).size());
            b.isBook = m.captured(2) == QLatin1String("book");
            // The first "|"-piece is the title, and each later piece must contain '='. The value
            // is everything after the first '='.
            QStringList parts = m.captured(3).split(QLatin1Char('|'));
            b.title = parts.takeFirst().trimmed();
            for (const QString &p : std::as_const(parts)) {
                const qsizetype eq = p.indexOf(QLatin1Char('='));
                if (eq < 0)
                    fail(n + 1, QStringLiteral("\"%1\" is no name=value").arg(p.trimmed()));
                b.attrs.insert(p.left(eq).trimmed(), p.mid(eq + 1).trimmed());
            }
            blocks.push_back(b);
            continue;
        }
        // Only blank lines may come before the first heading.
        if (blocks.empty()) {
            if (!line.trimmed().isEmpty())
                fail(n + 1, QStringLiteral("text before the first book or topic"));
            continue;
        }
        blocks.back().body << line;
        blocks.back().bodyLines << n + 1;
    }
    if (result.collection.isEmpty() || result.document.isEmpty())
        fail(1, QStringLiteral("\"@collection\" and \"@document\" must come first"));

    // Records in source order, which is the tree's pre-order.
    QHash<QString, int> ids;
    // Ids of the open books, one per depth: entry k holds the book at depth k+1.
    std::vector<int> bookAtDepth;
    const QDateTime defaultDate(QDate(2026, 3, 2), QTime(9, 30), Qt::UTC);
    for (size_t i = 0; i < blocks.size(); ++i) {
        Block &b = blocks[i];
        // A block may go at most one level deeper than the innermost open book. For "@book A",
        // "@@topic B", "@@@topic C", C fails because B is a topic and the stack holds only A.
        if (b.depth > int(bookAtDepth.size()) + 1)
            fail(b.line, QStringLiteral("no book at depth %1 to hold this").arg(b.depth - 1));
        // Cuts the stack back to the block's own depth, which closes books at that depth or
        // deeper; the parent is then the last book left.
        bookAtDepth.resize(size_t(b.depth - 1));
        b.parentId = bookAtDepth.empty() ? -1 : bookAtDepth.back();
        TDocTopicRecord r;
        r.parentBook = b.parentId;
        r.title = b.title;
        r.isBook = b.isBook;
        r.expanded = b.isBook;
        r.position = int(i);
        r.createDate = defaultDate;
        r.modifyDate = defaultDate;
        // The date is read as ISO, with the time set to a fixed hour in UTC. An unparsable date
        // gives an invalid QDateTime rather than an error.
        if (b.attrs.contains(QStringLiteral("modified")))
            r.modifyDate = QDateTime(QDate::fromString(b.attrs.value(QStringLiteral("modified")), Qt::ISODate),
                                     QTime(16, 0), Qt::UTC);
        if (b.attrs.contains(QStringLiteral("status"))) {
            const QString s = b.attrs.value(QStringLiteral("status"));
            r.status = -1;
            // Compares against each status name, ignoring case; -1 remains when nothing matches.
            for (int k = 0; k < ItemStatus::Count; ++k)
                if (StatusNameOf(k).compare(s, Qt::CaseInsensitive) == 0)
                    r.status = k;
            if (r.status < 0)
                fail(b.line, QStringLiteral("no status \"%1\"").arg(s));
        }
        if (b.attrs.contains(QStringLiteral("author"))) {
            r.author = ParticipantUid(project, b.attrs.value(QStringLiteral("author")));
            if (r.author.isEmpty())
                fail(b.line, QStringLiteral("no participant \"%1\"").arg(b.attrs.value(QStringLiteral("author"))));
        }
        if (b.attrs.contains(QStringLiteral("milestone"))) {
            const QString version = b.attrs.value(QStringLiteral("milestone"));
            // Searches top-level milestones and one level of their sub-milestones; a later match
            // overwrites an earlier one.
            for (int k = 0; project.Milestones && k < project.Milestones->Count(); ++k) {
                const TMilestone *m = project.Milestones->Milestone(k);
                if (m->FullVersion() == version)
                    r.milestone = m->Uid().toString(QUuid::WithBraces).toUpper();
                for (int j = 0; j < m->SubMilestones->Count(); ++j)
                    if (m->SubMilestones->Milestone(j)->FullVersion() == version)
                        r.milestone = m->SubMilestones->Milestone(j)->Uid().toString(QUuid::WithBraces).toUpper();
            }
            if (r.milestone.isEmpty())
                fail(b.line, QStringLiteral("no milestone \"%1\"").arg(version));
        }
        // Records are appended in block order, and page content is later written back by block
        // index.
        const int row = result.table.append(r);
        b.id = result.table.record(row).id;
        // Titles must be unique because links are resolved by title.
        if (ids.contains(b.title))
            fail(b.line, QStringLiteral("a second book or topic \"%1\"").arg(b.title));
        ids.insert(b.title, b.id);
        // Only books go on the stack, so a topic never encloses later blocks.
        if (b.isBook)
            bookAtDepth.push_back(b.id);
    }

    // Created after all records exist, so every title is already in ids.
    PageBuilder builder(sourceName, project, ids);
    for (size_t i = 0; i < blocks.size(); ++i) {
        const Block &b = blocks[i];
        // Books get no page content; their body lines are ignored.
        if (b.isBook)
            continue;
        const RichItemList items = builder.build(b);
        // A topic whose body is empty or holds only blank lines keeps its record without content.
        if (items.empty())
            continue;
        RichPage page;
        // Each page gets the full style sheet, since its items refer to styles by enum index.
        page.setStyles(PageStyles());
        page.setItems(items);
        TDocTopicRecord r = result.table.record(int(i));
        // Writes the page's stored form into the record's content and style fields, then puts the
        // record back at the same index.
        page.compactStoredForm(r.content, r.style);
        result.table.setRecord(int(i), r);
    }
    return result;
}
