/*
 * Merges three versions of a record table: a <records> root with a next-id attribute, a <fields>
 * list and one <record> element per row. The field lists are read first and combined into one
 * merged field order, and then each version's records are read as rows in that order. Merger
 * matches rows across the three versions by the autoinc key or, failing that, by content. It
 * merges each matched record value by value, orders the records with SequenceMerge and, for topic
 * tables, lays them out again as a tree. Conflicts go into the caller's list and keep ours, and
 * the result is written in the table's own layout with a next-id above every key in use.
 */
#include "RecordTableMerge.h"

#include "AppError.h"
#include "PageLinks.h"
#include "RecordScanner.h"
#include "SequenceMerge.h"
#include "TextMerge.h"
#include "TextUtils.h"
#include "XmlDocument.h"
#include "XmlMerge.h"
#include "XmlRecordWriter.h"

#include <QHash>
#include <QSet>
#include <optional>

namespace {

// A record's stored values in the merged field order; a null string for a field
// the record does not hold.
using Row = std::vector<QString>;

// A non-null empty string stands for a field element that is present but has no text. It stays
// apart from a null (absent) value and is written back as an empty element rather than left out.
const QString &presentEmpty()
{
    static const QString empty = QStringLiteral("");
    return empty;
}

QString shown(const QString &v)
{
    return v.isNull() ? QStringLiteral("(none)") : ConflictValue(v);
}

struct Field
{
    QString name;
    QString type;
};

// One version: its field list as stored and its records.
struct Table
{
    bool present = false;
    qint64 nextId = 1;
    std::unique_ptr<XmlNode> fields;
    QList<Field> fieldList;
    std::vector<Row> rows;
};

// Thrown from the parse callback once the field list is read, to stop reading the rest of the
// file; readHeader catches it.
struct StopReading
{
};

AppError damaged(const QString &version, const QString &what)
{
    return AppError(QStringLiteral("%1 is damaged: %2").arg(version, what));
}

// The root's "next-id" and the field list, read up to the field list only.
void readHeader(const QByteArray &bytes, const QString &version, Table &t)
{
    // These are the nine field types allowed; any other type makes the version damaged.
    static const QStringList types{QStringLiteral("string"), QStringLiteral("integer"), QStringLiteral("autoinc"),
                                   QStringLiteral("float"), QStringLiteral("date"), QStringLiteral("datetime"),
                                   QStringLiteral("boolean"), QStringLiteral("memo"), QStringLiteral("blob")};
    try {
        // Each element the callback gets must sit directly under a <records> root. A <record> met
        // before <fields> means the field list is missing, <fields> is taken whole, and other
        // elements are passed over.
        XmlDocument::parseRecords(bytes, version, [&](const XmlNode &e) {
            if (!e.parent() || e.parent()->name() != QLatin1String("records"))
                throw damaged(version, QStringLiteral("it is not a record table"));
            if (e.name() == QLatin1String("record"))
                throw damaged(version, QStringLiteral("the field list is missing"));
            if (e.name() != QLatin1String("fields"))
                return;
            bool ok = false;
            // next-id falls back to 1 when it is missing or not a number.
            const qint64 next = e.parent()->attribute(QStringLiteral("next-id")).toLongLong(&ok);
            t.nextId = ok ? next : 1;
            for (const XmlNode *f : e.elements(QStringLiteral("field"))) {
                const Field field{f->attribute(QStringLiteral("name")), f->attribute(QStringLiteral("type"))};
                if (field.name.isEmpty() || !types.contains(field.type))
                    throw damaged(version, QStringLiteral("field \"%1\" has the unknown type \"%2\"").arg(field.name, field.type));
                t.fieldList.append(field);
            }
            t.fields = XmlMerge::clone(e);
            throw StopReading();
        });
    } catch (const StopReading &) {
    }
    // This is reached without a field list when parsing ended without meeting <fields>.
    if (!t.fields)
        throw damaged(version, QStringLiteral("the field list is missing"));
}

// The search is case-insensitive and the first match wins, so "Title" and "title" name one field
// in every lookup of this file.
int fieldIndex(const QList<Field> &fields, const QString &name)
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void readRecords(const QByteArray &bytes, const QString &version, const QList<Field> &fields, Table &t)
{
    std::vector<int> known; // the merged field of each of this version's record elements, by name
    // Caches each element name's merged index, -1 included, so the case-insensitive search runs
    // once per distinct name rather than once per value.
    QHash<QString, int> byName;
    const auto indexOf = [&](const QString &name) {
        auto it = byName.constFind(name);
        if (it == byName.constEnd())
            it = byName.insert(name, fieldIndex(fields, name));
        return *it;
    };
    const RecordScanner::Result result = RecordScanner::scan(
        bytes,
        [&](int, const QList<RecordScanner::Field> &values) {
            // Every row has one slot per merged field, null until a value fills it, so the rows of
            // all three versions line up field by field. A field repeated in one record keeps its
            // last value.
            Row row(size_t(fields.size()));
            for (const RecordScanner::Field &v : values) {
                const int f = indexOf(v.name);
                if (f >= 0) // a field this table no longer has is dropped, as the table does
                    row[size_t(f)] = v.text.isNull() ? presentEmpty() : v.text;
            }
            t.rows.push_back(std::move(row));
        },
        [&] { t.rows.clear(); });
    // Scan failures become AppErrors that name the version and, for XML errors, the line and
    // column.
    if (result.status == RecordScanner::Result::NotATable)
        throw damaged(version, QStringLiteral("it is not a record table"));
    if (result.status == RecordScanner::Result::XmlError)
        throw AppError(QStringLiteral("%1, line %2, column %3: %4").arg(version).arg(result.line).arg(result.column).arg(result.error));
}

// Ours' fields, then those only theirs has.
QList<Field> mergedFields(const Table &o, const Table &t)
{
    // Base's field list plays no part, so a field only base had is dropped from every version's
    // rows. Example: ours {id, title} and theirs {ID, note} give {id, title, note}, with ID
    // matching id regardless of case.
    QList<Field> fields = o.fieldList;
    for (const Field &f : t.fieldList)
        if (fieldIndex(fields, f.name) < 0)
            fields.append(f);
    return fields;
}

// Holds the three tables by reference for one run(). The constructor picks the key and the special
// fields by name and type. run() then renumbers, identifies, merges, orders and writes. The rows
// of m_b, m_o and m_t must not move once identify() has stored pointers to them in m_at.
class Merger
{
public:
    Merger(Table &b, Table &o, Table &t, QList<MergeConflict> &conflicts)
        : m_b(b), m_o(o), m_t(t), m_conflicts(conflicts)
    {
        m_fields = mergedFields(o, t);
        // The key is the first autoinc field. The caption for messages is the first field named
        // title, else Subject (any case), else the first string field.
        for (int f = 0; f < m_fields.size() && m_key < 0; ++f)
            if (m_fields.at(f).type == QLatin1String("autoinc"))
                m_key = f;
        m_parent = fieldIndex(m_fields, QStringLiteral("parent_book"));
        m_position = fieldIndex(m_fields, QStringLiteral("position"));
        m_content = fieldIndex(m_fields, QStringLiteral("content"));
        m_modified = fieldIndex(m_fields, QStringLiteral("modify_date"));
        for (const char *name : {"title", "Title", "Subject"})
            if (m_caption < 0)
                m_caption = fieldIndex(m_fields, QLatin1String(name));
        for (int f = 0; f < m_fields.size() && m_caption < 0; ++f)
            if (m_fields.at(f).type == QLatin1String("string"))
                m_caption = f;
        m_date = fieldIndex(m_fields, QStringLiteral("Date"));
        // Starts from the highest next-id of the three versions; renumberTheirs and write may
        // raise it.
        m_nextId = qMax(qMax(b.nextId, o.nextId), t.nextId);
        // Keys that are missing or repeat within a version do not name records: then contents do.
        if (m_key >= 0 && (!uniqueKeys(b) || !uniqueKeys(o) || !uniqueKeys(t)))
            m_key = -1;
        // Topics need the key, parent_book and position fields together. A table whose keys were
        // given up just above is never treated as topics.
        m_topics = m_key >= 0 && m_parent >= 0 && m_position >= 0;
    }

    QByteArray run()
    {
        // Renumbering must precede identify(), which matches records by key and keeps pointers
        // into the rows. Without it, records that both sides added under one id would be matched
        // as one record.
        if (m_key >= 0)
            renumberTheirs();
        identify();
        std::vector<std::optional<Row>> merged(static_cast<size_t>(m_count));
        // merged[k] is nullopt for a record the merge deletes; the order merge leaves those out.
        for (int k = 0; k < m_count; ++k)
            merged[size_t(k)] = mergeRecord(m_at[size_t(k)]);
        const SequenceMerge::Order order =
            SequenceMerge::MergeOrder(m_seq[0], m_seq[1], m_seq[2], m_count, [&](int k) { return merged[size_t(k)].has_value(); });
        // A clash in record order is reported once, for the whole table.
        if (order.conflict)
            m_conflicts.append({QStringLiteral("<records>"), QStringLiteral("(order of the records)"), QStringLiteral("(as it was)"),
                                QStringLiteral("(reordered)"), QStringLiteral("(reordered otherwise)")});
        std::vector<Row> rows;
        std::vector<int> keys;
        rows.reserve(order.keys.size());
        // keys keeps each row's identity number, which layOutTopics uses to find ours' version of
        // the row.
        for (int k : order.keys) {
            rows.push_back(std::move(*merged[size_t(k)]));
            keys.push_back(k);
        }
        if (m_topics)
            layOutTopics(rows, keys);
        return write(rows);
    }

private:
    struct Where
    {
        // These point to one identity's row in base, ours and theirs; a pointer is null where that
        // version lacks the record.
        const Row *b = nullptr, *o = nullptr, *t = nullptr;
    };

    // A key that is null or not an integer also fails, since toInt then sets ok to false. A
    // version with no rows passes.
    bool uniqueKeys(const Table &table) const
    {
        QSet<int> seen;
        for (const Row &row : table.rows) {
            bool ok = false;
            const int k = row[size_t(m_key)].toInt(&ok);
            if (!ok || seen.contains(k))
                return false;
            seen.insert(k);
        }
        return true;
    }

    int key(const Row &row) const { return row[size_t(m_key)].toInt(); }

    // Position is left out, so a record that only moved between siblings counts as unchanged. Both
    // rows have the merged field count.
    bool sameRecord(const Row &a, const Row &b) const
    {
        for (size_t f = 0; f < a.size(); ++f)
            if (int(f) != m_position && a[f] != b[f])
                return false;
        return true;
    }

    // Gives, for example, <record id=7> "Plan Q3", with the caption's whitespace collapsed and cut
    // after 60 characters plus "...", then " of " and the Date value when there is one.
    QString describe(const Row &row) const
    {
        QString d = m_key >= 0 ? QStringLiteral("<record %1=%2>").arg(m_fields.at(m_key).name, row[size_t(m_key)]) : QStringLiteral("<record>");
        QString caption = m_caption >= 0 ? row[size_t(m_caption)].simplified() : QString();
        if (caption.size() > 60)
            caption = caption.left(60) + QStringLiteral("...");
        if (!caption.isEmpty())
            d += QStringLiteral(" \"%1\"").arg(EscapeControlCharacters(caption));
        if (m_date >= 0 && !row[size_t(m_date)].isEmpty())
            d += QStringLiteral(" of ") + EscapeControlCharacters(row[size_t(m_date)]);
        return d;
    }

    // Ids both sides handed out for different records: theirs' records take new
    // ones, and theirs' references to them follow.
    void renumberTheirs()
    {
        // Only ids that are new on both sides and hold different records clash. An id kept from
        // base, or one both sides added with the same values apart from position, names one
        // record. Example: base holds ids 1 and 2 and both sides add 3 with different titles; with
        // m_nextId at 4, theirs' 3 becomes 4 and m_nextId moves to 5.
        QHash<int, const Row *> baseRows, oursRows;
        int maxId = 0;
        for (const Row &r : m_b.rows)
            baseRows.insert(key(r), &r);
        for (const Row &r : m_o.rows)
            oursRows.insert(key(r), &r);
        for (const Table *s : {&m_b, &m_o, &m_t})
            for (const Row &r : s->rows)
                maxId = qMax(maxId, key(r));
        // m_nextId goes above every id in use, so new ids clash with none of the three versions.
        m_nextId = qMax(m_nextId, qint64(maxId) + 1);
        QHash<int, int> renumbered;
        for (const Row &r : m_t.rows) {
            const Row *oursTwin = oursRows.value(key(r));
            if (!baseRows.contains(key(r)) && oursTwin && !sameRecord(*oursTwin, r))
                renumbered.insert(key(r), int(m_nextId++));
        }
        if (renumbered.isEmpty())
            return;
        for (Row &r : m_t.rows) {
            if (renumbered.contains(key(r)))
                r[size_t(m_key)] = QString::number(renumbered.value(key(r)));
            if (m_parent >= 0 && !r[size_t(m_parent)].isNull()) {
                bool ok = false;
                const int parent = r[size_t(m_parent)].toInt(&ok);
                if (ok && renumbered.contains(parent))
                    r[size_t(m_parent)] = QString::number(renumbered.value(parent));
            }
            if (m_content >= 0 && !r[size_t(m_content)].isNull())
                r[size_t(m_content)] = RewritePageLinks(r[size_t(m_content)], renumbered);
        }
    }

    // Which records of the three versions are the same record.
    void identify()
    {
        Table *tables[3] = {&m_b, &m_o, &m_t};
        // With keys, identity numbers go out in order of first sight over base, ours, theirs.
        // m_seq[s] lists version s's rows as those numbers, in file order.
        if (m_key >= 0) {
            QHash<int, int> numbers;
            for (int s = 0; s < 3; ++s)
                for (const Row &r : tables[s]->rows) {
                    auto it = numbers.constFind(key(r));
                    if (it == numbers.constEnd())
                        it = numbers.insert(key(r), m_count++);
                    m_seq[s].push_back(*it);
                }
        } else {
            // Equal contents, equal numbers: a hash of the values, checked value by value.
            QHash<quint64, quint32> byHash;
            QMultiHash<quint64, quint32> collisions; // further contents with a hash already taken
            std::vector<const Row *> contentOf;
            byHash.reserve(qsizetype(m_b.rows.size() + m_o.rows.size() / 8 + m_t.rows.size() / 8));
            // The hash mixes qHash of each value, or a fixed constant for a null value, and only
            // picks candidates. A row reuses an existing number only when its values compare
            // equal: byHash holds the first content per hash, and collisions holds the rest.
            const auto number = [&](const Row &r) {
                quint64 h = 1469598103934665603ULL;
                for (const QString &v : r)
                    h = (h ^ (v.isNull() ? 0x9e3779b97f4a7c15ULL : qHash(v, 0x2545f491))) * 1099511628211ULL;
                const auto it = byHash.constFind(h);
                if (it == byHash.constEnd()) {
                    byHash.insert(h, quint32(contentOf.size()));
                    contentOf.push_back(&r);
                    return quint32(contentOf.size() - 1);
                }
                if (*contentOf[*it] == r)
                    return *it;
                for (auto c = collisions.constFind(h); c != collisions.constEnd() && c.key() == h; ++c)
                    if (*contentOf[*c] == r)
                        return *c;
                collisions.insert(h, quint32(contentOf.size()));
                contentOf.push_back(&r);
                return quint32(contentOf.size() - 1);
            };
            std::vector<quint32> hashes[3];
            for (int s = 0; s < 3; ++s) {
                hashes[s].reserve(tables[s]->rows.size());
                for (const Row &r : tables[s]->rows)
                    hashes[s].push_back(number(r));
            }
            // IdentifyByContent turns these content numbers into record identities and per-version
            // sequences.
            const SequenceMerge::Identities ids = SequenceMerge::IdentifyByContent(hashes[0], hashes[1], hashes[2]);
            m_count = ids.count;
            m_seq[0] = ids.base;
            m_seq[1] = ids.ours;
            m_seq[2] = ids.theirs;
        }
        // m_at is filled once every sequence is known; each entry points into the tables' row
        // vectors.
        m_at.resize(size_t(m_count));
        for (int s = 0; s < 3; ++s)
            for (size_t i = 0; i < m_seq[s].size(); ++i) {
                Where &w = m_at[size_t(m_seq[s][i])];
                (s == 0 ? w.b : s == 1 ? w.o : w.t) = &tables[s]->rows[i];
            }
    }

    // For records missing on one side: a record new on the other side is kept. Ours alone and
    // unchanged from base means theirs deleted it, so it goes. Ours alone and changed is a
    // conflict that keeps ours. Theirs alone is dropped, since ours deleted it, with a conflict
    // when theirs had changed it. A record only in base is gone.
    std::optional<Row> mergeRecord(const Where &w)
    {
        if (w.o && w.t)
            return mergeFields(w.b, *w.o, *w.t);
        if (w.o) {
            if (!w.b)
                return *w.o;
            if (sameRecord(*w.b, *w.o))
                return std::nullopt;
            m_conflicts.append({describe(*w.b), QString(), QStringLiteral("(as it was)"), QStringLiteral("(changed)"), QStringLiteral("(deleted)")});
            return *w.o;
        }
        if (w.t) {
            if (!w.b)
                return *w.t;
            if (!sameRecord(*w.b, *w.t))
                m_conflicts.append({describe(*w.b), QString(), QStringLiteral("(as it was)"), QStringLiteral("(deleted)"), QStringLiteral("(changed)")});
        }
        return std::nullopt;
    }

    Row mergeFields(const Row *b, const Row &o, const Row &t)
    {
        // These are whole-row shortcuts. QString's == counts a null and an empty value as equal,
        // which the per-field tests below tell apart with isNull.
        if (o == t || (b && *b == t))
            return o;
        if (b && *b == o)
            return t;
        Row out = o;
        // Conflicts are named after the base row when there is one, so the message shows the
        // record as it was.
        const Row &named = b ? *b : o;
        for (size_t f = 0; f < o.size(); ++f) {
            const QString none;
            const QString &vb = b ? (*b)[f] : none, &vo = o[f], &vt = t[f];
            if (vo == vt && vo.isNull() == vt.isNull())
                continue;
            if (vb == vt && vb.isNull() == vt.isNull())
                continue;
            if (vb == vo && vb.isNull() == vo.isNull()) {
                out[f] = vt;
                continue;
            }
            if (int(f) == m_position)
                continue; // counted again from the tree
            // When both sides changed modify_date differently, the later value is taken without a
            // conflict, compared as text.
            if (int(f) == m_modified && !vo.isNull() && !vt.isNull()) {
                if (vt > vo) // ISO dates: the later one sorts last
                    out[f] = vt;
                continue;
            }
            // When both sides have a memo value, MergeText merges it line by line. A clean merge
            // takes its text; otherwise ours stays, and each hunk becomes a conflict named "field
            // line N", where N is its base line. Without a base, vb is a null string.
            if (m_fields.at(int(f)).type == QLatin1String("memo") && !vo.isNull() && !vt.isNull()) {
                // Memo text (pages among it): merged line by line.
                const TextMergeResult m = MergeText(vb, vo, vt);
                if (m.clean)
                    out[f] = m.text;
                for (const TextMergeResult::Hunk &h : m.hunks)
                    m_conflicts.append({describe(named), QStringLiteral("%1 line %2").arg(m_fields.at(int(f)).name).arg(h.baseLine),
                                        ConflictValue(h.base), ConflictValue(h.ours), ConflictValue(h.theirs)});
                continue;
            }
            // Any other field both sides changed differently keeps ours.
            m_conflicts.append({describe(named), m_fields.at(int(f)).name, shown(vb), shown(vo), shown(vt)});
        }
        return out;
    }

    // A parent_book that is null or not an integer gives -1, which link() treats as making the row
    // a root.
    int parentOf(const Row &row) const
    {
        bool ok = false;
        const int p = row[size_t(m_parent)].toInt(&ok);
        return ok ? p : -1;
    }

    // Tree order as the document page keeps it: every record after its parent book,
    // "position" its index in a pre-order walk.
    void layOutTopics(std::vector<Row> &rows, const std::vector<int> &keys)
    {
        const size_t n = rows.size();
        std::vector<std::vector<size_t>> children;
        std::vector<size_t> roots, order;
        std::vector<char> reached;
        // Rebuilds the tree from the current parent values. A row whose parent is not positive,
        // not found or itself is a root, and children keep the merged row order.
        const auto link = [&] {
            QHash<int, size_t> rowOf;
            for (size_t r = 0; r < n; ++r)
                rowOf.insert(key(rows[r]), r);
            children.assign(n, {});
            roots.clear();
            for (size_t r = 0; r < n; ++r) {
                const int p = parentOf(rows[r]);
                const auto parent = p <= 0 ? rowOf.constEnd() : rowOf.constFind(p);
                if (parent == rowOf.constEnd() || *parent == r)
                    roots.push_back(r);
                else
                    children[*parent].push_back(r);
            }
        };
        // This is an iterative pre-order walk. Children are pushed in reverse so they come off in
        // row order, and reached keeps a row from being visited twice.
        const auto from = [&](size_t root) {
            std::vector<size_t> stack{root};
            while (!stack.empty()) {
                const size_t r = stack.back();
                stack.pop_back();
                if (reached[r])
                    continue;
                reached[r] = 1;
                order.push_back(r);
                for (auto c = children[r].rbegin(); c != children[r].rend(); ++c)
                    stack.push_back(*c);
            }
        };
        const auto walk = [&] {
            reached.assign(n, 0);
            order.clear();
            for (size_t r : roots)
                from(r);
        };
        link();
        walk();
        // A loop of parent books can only come from both sides moving books: the
        // records theirs moved into it stay where ours has them.
        bool reverted = false;
        // Rows left unreached hang in a loop of parents. Example: ours moves A under B and theirs
        // moves B under A, so the merge puts each under the other. For A, ours already has parent
        // B, so nothing changes. For B, the merged parent differs from ours', so a conflict is
        // recorded and B goes back to ours' parent, which breaks the loop.
        for (size_t r = 0; r < n; ++r) {
            const Where &w = m_at[size_t(keys[r])];
            if (reached[r] || !w.o || (*w.o)[size_t(m_parent)] == rows[r][size_t(m_parent)])
                continue;
            m_conflicts.append({describe(rows[r]), m_fields.at(m_parent).name, w.b ? shown((*w.b)[size_t(m_parent)]) : QStringLiteral("(none)"),
                                shown((*w.o)[size_t(m_parent)]), shown(rows[r][size_t(m_parent)])});
            rows[r][size_t(m_parent)] = (*w.o)[size_t(m_parent)];
            reverted = true;
        }
        // After any revert, the tree is built and walked again from scratch.
        if (reverted) {
            link();
            walk();
        }
        // What still hangs in a loop starts where the page would show it: at the top.
        for (size_t r = 0; r < n; ++r)
            if (!reached[r])
                from(r);
        // position is written as the 0-based index in walk order, and the rows are moved into that
        // order.
        std::vector<Row> sorted;
        sorted.reserve(n);
        for (size_t i = 0; i < order.size(); ++i) {
            Row &row = rows[order[i]];
            row[size_t(m_position)] = QString::number(i);
            sorted.push_back(std::move(row));
        }
        rows = std::move(sorted);
    }

    // As the record table writes itself: "next-id", the field list, then one element
    // per record with its values in field order.
    QByteArray write(const std::vector<Row> &rows) const
    {
        // next-id is raised past every autoinc value written, including ids taken from theirs or
        // renumbered; a null value counts as 0.
        qint64 next = m_nextId;
        for (int f = 0; f < m_fields.size(); ++f)
            if (m_fields.at(f).type == QLatin1String("autoinc"))
                for (const Row &row : rows)
                    next = qMax(next, row[size_t(f)].toLongLong() + 1);
        XmlRecordWriter writer(QStringLiteral("records"));
        writer.setRootAttribute(QStringLiteral("next-id"), QString::number(next));
        // The field list is ours' <fields> element with theirs-only <field> elements appended,
        // which is the m_fields order the rows are in.
        std::unique_ptr<XmlNode> fields = XmlMerge::clone(*m_o.fields);
        for (const XmlNode *f : m_t.fields->elements(QStringLiteral("field")))
            if (fieldIndex(m_o.fieldList, f->attribute(QStringLiteral("name"))) < 0)
                fields->appendChild(XmlMerge::clone(*f));
        writer.write(*fields);
        for (const Row &row : rows) {
            XmlNode record(XmlNode::Element, QStringLiteral("record"));
            for (int f = 0; f < m_fields.size(); ++f) {
                const QString &v = row[size_t(f)];
                // A null value is left out and an empty one is written as an empty element, so
                // absence and emptiness both survive the merge.
                if (v.isNull())
                    continue;
                XmlNode *e = record.appendElement(m_fields.at(f).name);
                if (!v.isEmpty())
                    e->appendText(v);
            }
            writer.write(record);
        }
        return writer.finish();
    }

    // The three tables belong to the caller; renumberTheirs edits m_t's rows in place.
    Table &m_b, &m_o, &m_t;
    QList<MergeConflict> &m_conflicts;
    QList<Field> m_fields;
    int m_key = -1, m_parent = -1, m_position = -1, m_content = -1, m_modified = -1, m_caption = -1, m_date = -1;
    bool m_topics = false;
    qint64 m_nextId = 1;
    int m_count = 0;
    // For each version, the identity number of each of its rows, in file order.
    std::vector<int> m_seq[3];
    // Indexed by identity number, from 0 up to m_count.
    std::vector<Where> m_at;
};

} // namespace

QByteArray MergeRecordTables(const QByteArray &base, const QByteArray &ours, const QByteArray &theirs,
                             QList<MergeConflict> &conflicts)
{
    Table b, o, t;
    // Both headers are read before any record, because each version's rows are laid out in the
    // merged field order built from ours' and theirs' field lists. An empty base is skipped,
    // leaving a table with no rows and next-id 1, so every record counts as new on the side that
    // has it.
    readHeader(ours, QStringLiteral("our version"), o);
    readHeader(theirs, QStringLiteral("their version"), t);
    if (!base.isEmpty())
        readHeader(base, QStringLiteral("the base version"), b);
    // Every version's records in the field order of the merged table.
    const QList<Field> fields = mergedFields(o, t);
    readRecords(ours, QStringLiteral("our version"), fields, o);
    readRecords(theirs, QStringLiteral("their version"), fields, t);
    if (!base.isEmpty())
        readRecords(base, QStringLiteral("the base version"), fields, b);
    return Merger(b, o, t, conflicts).run();
}
