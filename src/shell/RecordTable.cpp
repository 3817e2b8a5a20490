/*
 * Holds a table as a list of typed fields and rows of QVariant, one cell per field, plus the next
 * id for AutoInc fields. Values pass through convert on the way in, so each cell holds its field's
 * type or null; formatValue and parseValue map them to and from element text. toBytes writes a
 * "records" root with a "fields" list and one "record" per row, leaving out null cells. fromBytes
 * rebuilds the table element by element through a callback, then raises the next id past every
 * stored id.
 */
#include "RecordTable.h"

#include "AppError.h"
#include "XmlDocument.h"
#include "XmlValues.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>

namespace {

// Index i is read back as FieldType(i), and typeName indexes it by type, so its order must follow
// FieldType.
const char *const typeNames[] = {"string", "integer", "autoinc", "float", "date", "datetime", "boolean", "memo", "blob"};

bool validName(const QString &name)
{
    // Field names become element names in toBytes; "unit.price" passes, "2nd" and "a b" do not.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.-]*$"));
    return re.match(name).hasMatch();
}

QString formatValue(RecordTable::FieldType type, const QVariant &v)
{
    switch (type) {
    case RecordTable::String:
    case RecordTable::Memo: return v.toString();
    case RecordTable::Integer:
    case RecordTable::AutoInc: return QString::number(v.toInt());
    // Shortest text that reads back as the same double: 0.1 gives "0.1".
    case RecordTable::Float: return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case RecordTable::Date: return v.toDate().toString(Qt::ISODate);
    case RecordTable::DateTime: {
        const QDateTime dt = v.toDateTime();
        // Milliseconds are written only when not zero: 09:30:00.250 ends "T09:30:00.250", 09:30:00
        // ends "T09:30:00"; ISODateWithMs in parseValue reads both.
        return dt.toString(dt.time().msec() ? QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz") : QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    }
    case RecordTable::Boolean: return Xml::formatBool(v.toBool());
    case RecordTable::Blob: return QString::fromLatin1(v.toByteArray().toBase64());
    }
    return QString();
}

// Returns a null QVariant and sets ok=false for text the type cannot hold.
QVariant parseValue(RecordTable::FieldType type, const QString &text, bool &ok)
{
    ok = true;
    switch (type) {
    case RecordTable::String:
    case RecordTable::Memo: return text;
    case RecordTable::Integer:
    case RecordTable::AutoInc: {
        // toInt fails on text such as "12a" or a number outside int's range.
        const int v = text.toInt(&ok);
        return ok ? QVariant(v) : QVariant();
    }
    case RecordTable::Float: {
        const double v = text.toDouble(&ok);
        return ok ? QVariant(v) : QVariant();
    }
    case RecordTable::Date: {
        const QDate d = QDate::fromString(text, Qt::ISODate);
        ok = d.isValid();
        return ok ? QVariant(d) : QVariant();
    }
    case RecordTable::DateTime: {
        QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
        ok = dt.isValid();
        return ok ? QVariant(dt) : QVariant();
    }
    case RecordTable::Boolean:
        // Only "yes" and "no", in that letter case.
        ok = text == QLatin1String("yes") || text == QLatin1String("no");
        return ok ? QVariant(text == QLatin1String("yes")) : QVariant();
    case RecordTable::Blob: {
        // An invalid base64 character fails instead of being skipped.
        const auto r = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        ok = bool(r);
        return ok ? QVariant(*r) : QVariant();
    }
    }
    ok = false;
    return QVariant();
}

// Builds the "<source> is damaged: <what>" error that fromBytes throws.
AppError damaged(const QString &source, const QString &what)
{
    return AppError(QCoreApplication::translate("RecordTable", "%1 is damaged: %2").arg(source, what));
}

} // namespace

RecordTable::RecordTable(const QList<Field> &fields)
{
    setFields(fields);
}

QString RecordTable::typeName(FieldType type)
{
    return QLatin1String(typeNames[type]);
}

void RecordTable::setFields(const QList<Field> &fields)
{
    // All names are checked before anything changes, so a bad name leaves the table as it was.
    for (const Field &f : fields)
        if (!validName(f.name))
            throw AppError(QCoreApplication::translate("RecordTable", "Invalid field name \"%1\"").arg(f.name));
    // New fields drop all rows and restart ids at 1.
    m_fields = fields;
    m_rows.clear();
    m_nextId = 1;
}

void RecordTable::ensureFields(const QList<Field> &fields)
{
    for (const Field &f : fields) {
        // Matched without regard to letter case; for a field the table has, only required is
        // taken, and type and size stay.
        const int i = fieldIndex(f.name);
        if (i >= 0) {
            m_fields[i].required = f.required;
            continue;
        }
        // A bad name throws after the earlier fields of the list were already added.
        if (!validName(f.name))
            throw AppError(QCoreApplication::translate("RecordTable", "Invalid field name \"%1\"").arg(f.name));
        m_fields.append(f);
        // Existing rows get a null cell, or for an AutoInc field a fresh id each, in row order.
        for (auto &row : m_rows) {
            row.emplace_back();
            if (f.type == AutoInc)
                row.back() = m_nextId++;
        }
    }
}

int RecordTable::fieldIndex(const QString &name) const
{
    // First match regardless of letter case; -1 when none, which value and setValue treat as out
    // of range.
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant RecordTable::value(int row, int field) const
{
    // Out of range, an unknown field name included, gives an invalid QVariant.
    if (row < 0 || row >= recordCount() || field < 0 || field >= fieldCount())
        return QVariant();
    return m_rows[row][field];
}

QVariant RecordTable::value(int row, const QString &field) const
{
    return value(row, fieldIndex(field));
}

QVariant RecordTable::convert(int field, const QVariant &v) const
{
    // Invalid and null values are stored as null, whatever the field type.
    if (!v.isValid() || v.isNull())
        return QVariant();
    const Field &f = m_fields.at(field);
    switch (f.type) {
    case String: {
        QString s = v.toString();
        // A positive size caps the length: size 5 turns "abcdefg" into "abcde"; size 0 allows any
        // length.
        if (f.size > 0 && s.size() > f.size)
            s.truncate(f.size);
        return s;
    }
    case Memo: return v.toString();
    case Integer:
    case AutoInc: return v.toInt();
    case Float: return v.toDouble();
    // A date-time keeps only its date; a date given to a DateTime field becomes the start of that
    // day.
    case Date: return v.typeId() == QMetaType::QDateTime ? QVariant(v.toDateTime().date()) : QVariant(v.toDate());
    case DateTime: return v.typeId() == QMetaType::QDate ? QVariant(v.toDate().startOfDay()) : QVariant(v.toDateTime());
    case Boolean: return v.toBool();
    case Blob: return v.toByteArray();
    }
    return QVariant();
}

void RecordTable::setValue(int row, int field, const QVariant &value)
{
    if (row < 0 || row >= recordCount() || field < 0 || field >= fieldCount())
        return;
    m_rows[row][field] = convert(field, value);
    // Keeps new ids above any set by hand: setting 41 while the next id is 10 makes it 42.
    if (m_fields.at(field).type == AutoInc && m_rows[row][field].toInt() >= m_nextId)
        m_nextId = m_rows[row][field].toInt() + 1;
}

void RecordTable::setValue(int row, const QString &field, const QVariant &value)
{
    setValue(row, fieldIndex(field), value);
}

int RecordTable::append()
{
    return insert(recordCount());
}

int RecordTable::insert(int row)
{
    // Clamped, so -3 inserts at 0 and 100 in a table of 4 rows appends at 4; the row used is
    // returned.
    row = qBound(0, row, recordCount());
    std::vector<QVariant> values(m_fields.size());
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).type == AutoInc)
            values[i] = m_nextId++;
    m_rows.insert(m_rows.begin() + row, std::move(values));
    return row;
}

void RecordTable::remove(int row)
{
    if (row >= 0 && row < recordCount())
        m_rows.erase(m_rows.begin() + row);
}

void RecordTable::clear()
{
    m_rows.clear();
}

int RecordTable::compareValues(int field, const QVariant &a, const QVariant &b) const
{
    // Null sorts before any value; two nulls are equal.
    const bool an = !a.isValid() || a.isNull(), bn = !b.isValid() || b.isNull();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    switch (m_fields.at(field).type) {
    case String:
    // Text compares by the user's locale, not by code point.
    case Memo: return a.toString().localeAwareCompare(b.toString());
    case Integer:
    // Gives -1, 0 or 1, the bool of > converting to 0 or 1.
    case AutoInc: return a.toInt() < b.toInt() ? -1 : a.toInt() > b.toInt();
    case Float: return a.toDouble() < b.toDouble() ? -1 : a.toDouble() > b.toDouble();
    case Date: return a.toDate() < b.toDate() ? -1 : a.toDate() > b.toDate();
    case DateTime: return a.toDateTime() < b.toDateTime() ? -1 : a.toDateTime() > b.toDateTime();
    // false sorts before true.
    case Boolean: return int(a.toBool()) - int(b.toBool());
    case Blob: return a.toByteArray().compare(b.toByteArray());
    }
    return 0;
}

int RecordTable::locate(const QString &field, const QVariant &value, int start) const
{
    const int f = fieldIndex(field);
    if (f < 0)
        return -1;
    // The wanted value is converted like a stored one, so "5" finds integer 5 and a long string is
    // truncated as stored strings were.
    const QVariant wanted = convert(f, value);
    for (int r = qMax(0, start); r < recordCount(); ++r)
        if (compareValues(f, m_rows[r][f], wanted) == 0)
            return r;
    return -1;
}

void RecordTable::sortBy(const QString &field, bool ascending)
{
    const int f = fieldIndex(field);
    if (f < 0)
        return;
    // Stable, so rows with equal keys keep their order in either direction.
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](const auto &a, const auto &b) {
        const int c = compareValues(f, a[f], b[f]);
        return ascending ? c < 0 : c > 0;
    });
}

QByteArray RecordTable::toBytes() const
{
    XmlDocument doc = NewXmlDocument(QStringLiteral("records"));
    XmlNode *root = doc.root();
    // Stored so that ids handed out after loading continue the numbering.
    Xml::writeAttrInt(root, QStringLiteral("next-id"), m_nextId);
    XmlNode *fields = root->appendElement(QStringLiteral("fields"));
    for (const Field &f : m_fields) {
        XmlNode *e = fields->appendElement(QStringLiteral("field"));
        e->setAttribute(QStringLiteral("name"), f.name);
        e->setAttribute(QStringLiteral("type"), typeName(f.type));
        if (f.type == String)
            Xml::writeAttrInt(e, QStringLiteral("size"), f.size);
        if (f.required)
            Xml::writeAttrBool(e, QStringLiteral("required"), true);
    }
    for (const auto &row : m_rows) {
        XmlNode *r = root->appendElement(QStringLiteral("record"));
        for (int i = 0; i < m_fields.size(); ++i) {
            const QVariant &v = row[i];
            // Null cells get no element; a value whose text is empty gets an empty one.
            if (!v.isValid() || v.isNull())
                continue;
            XmlNode *e = r->appendElement(m_fields.at(i).name);
            const QString text = formatValue(m_fields.at(i).type, v);
            if (!text.isEmpty())
                e->appendText(text);
        }
    }
    return doc.toBytes();
}

RecordTable RecordTable::fromBytes(const QByteArray &bytes, const QString &sourceName)
{
    // Record by record: a table of many records never exists as a whole XML tree.
    RecordTable table;
    QList<Field> fields;
    bool haveFields = false;
    int record = 0;
    const auto notATable = [&] {
        return damaged(sourceName, QCoreApplication::translate("RecordTable", "it is not a record table"));
    };
    const auto noFields = [&] {
        return damaged(sourceName, QCoreApplication::translate("RecordTable", "the field list is missing"));
    };
    // Each element handed to the callback becomes either the field list or one row.
    const XmlDocument doc = XmlDocument::parseRecords(bytes, sourceName, [&](const XmlNode &element) {
        // An element that is not a child of "records" means another kind of file.
        if (!element.parent() || element.parent()->name() != QLatin1String("records"))
            throw notATable();
        if (element.name() == QLatin1String("fields")) {
            if (haveFields)
                return; // the first list counts
            for (const XmlNode *e : element.elements(QStringLiteral("field"))) {
                Field f;
                f.name = e->attribute(QStringLiteral("name"));
                const QString type = e->attribute(QStringLiteral("type"));
                int t = -1;
                // Types are matched by exact text; an unknown type or an invalid name refuses the
                // whole file.
                for (int i = 0; i < int(std::size(typeNames)); ++i)
                    if (type == QLatin1String(typeNames[i]))
                        t = i;
                if (t < 0 || !validName(f.name))
                    throw damaged(sourceName, QCoreApplication::translate("RecordTable", "field \"%1\" has the unknown type \"%2\"")
                                                  .arg(f.name, type));
                f.type = FieldType(t);
                f.size = int(Xml::readAttrInt(e, QStringLiteral("size")));
                f.required = Xml::readAttrBool(e, QStringLiteral("required"));
                fields.append(f);
            }
            // Rebuilding the table here loses no rows, since a record before the field list
            // throws.
            table = RecordTable(fields);
            haveFields = true;
            return;
        }
        // Other children of the root are ignored.
        if (element.name() != QLatin1String("record"))
            return;
        // The field list is written first; records before it have nothing to fill.
        if (!haveFields)
            throw noFields();
        ++record;
        // Cells of fields the record does not name stay null.
        std::vector<QVariant> values(fields.size());
        for (const XmlNode *e : element.elements()) {
            // Matched by name without regard to letter case, in any order.
            const int f = table.fieldIndex(e->name());
            if (f < 0)
                continue; // a field this table no longer has
            bool ok = false;
            const QString text = e->firstText();
            values[f] = parseValue(fields.at(f).type, text.isNull() ? QString() : text, ok);
            // Text the type cannot hold refuses the file, except empty text for String, Memo and
            // Blob; "abc" in an integer field of the third record gives: record 3 holds "abc" in
            // field "qty".
            if (!ok && !(text.isEmpty() && (fields.at(f).type == String || fields.at(f).type == Memo
                                            || fields.at(f).type == Blob)))
                throw damaged(sourceName, QCoreApplication::translate("RecordTable", "record %1 holds \"%2\" in field \"%3\"")
                                              .arg(record)
                                              .arg(text, e->name()));
        }
        table.m_rows.push_back(std::move(values));
    });
    const XmlNode *root = doc.root();
    // Checked again here, since a root with no child elements never reaches the callback.
    if (root->name() != QLatin1String("records"))
        throw notATable();
    if (!haveFields)
        throw noFields();
    // Read with 1 as default, then raised past stored ids: next-id 5 with a stored id of 9 gives
    // 10.
    table.m_nextId = int(Xml::readAttrInt(root, QStringLiteral("next-id"), 1));
    // Never hand out an id that a record already has.
    for (int f = 0; f < fields.size(); ++f)
        if (fields.at(f).type == AutoInc)
            for (const auto &row : table.m_rows)
                table.m_nextId = qMax(table.m_nextId, row[f].toInt() + 1);
    return table;
}

RecordTable RecordTable::load(const QString &fileName)
{
    return fromBytes(ReadXmlFile(fileName), fileName);
}

void RecordTable::save(const QString &fileName) const
{
    WriteFileAtomically(fileName, toBytes());
}
