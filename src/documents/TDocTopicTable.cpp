/*
 * Wraps a RecordTable that has the fixed topic fields, and converts its rows to and from
 * TDocTopicRecord. load and fromBytes read a stored table, check the types of our fields, reorder
 * the fields to the TopicFields order when needed, and sort the rows by position. record and
 * setRecord then address fields through the Field enum, which relies on that order. A file that
 * does not exist gives an empty table, while one that cannot be opened or read throws AppError.
 */
#include "TDocTopicTable.h"

#include "AppError.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

// The order must match TopicFields exactly, because record and setRecord use these values as field
// indices.
enum Field { Id, ParentBook, Title, Author, Status, Milestone, IsBook, Expanded, CreateDate, ModifyDate, Content, Style, Position };

} // namespace

QList<RecordTable::Field> TDocTopicTable::TopicFields()
{
    // Adding a field here needs a Field enum entry at the same position.
    return {
        {QStringLiteral("id_topic"), RecordTable::AutoInc, 0, false},
        {QStringLiteral("parent_book"), RecordTable::Integer, 0, false},
        {QStringLiteral("title"), RecordTable::String, 255, false},
        {QStringLiteral("author"), RecordTable::String, 255, false},
        {QStringLiteral("status"), RecordTable::Integer, 0, false},
        {QStringLiteral("milestone"), RecordTable::String, 255, false},
        {QStringLiteral("isbook"), RecordTable::Boolean, 0, false},
        {QStringLiteral("expanded"), RecordTable::Boolean, 0, false},
        {QStringLiteral("create_date"), RecordTable::DateTime, 0, false},
        {QStringLiteral("modify_date"), RecordTable::DateTime, 0, false},
        // Text, not binary: the page's stored form and style text are UTF-8 lines.
        {QStringLiteral("content"), RecordTable::Memo, 0, false},
        {QStringLiteral("style"), RecordTable::Memo, 0, false},
        {QStringLiteral("position"), RecordTable::Integer, 0, false},
    };
}

TDocTopicTable::TDocTopicTable() : m_table(TopicFields()) {}

TDocTopicTable TDocTopicTable::load(const QString &fileName)
{
    // A missing file is not an error: the result has our fields and no rows.
    if (!QFileInfo::exists(fileName))
        return TDocTopicTable();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QCoreApplication::translate("Xml", "Unable to open <%1>").arg(fileName));
    return fromBytes(file.readAll(), fileName);
}

TDocTopicTable TDocTopicTable::fromBytes(const QByteArray &bytes, const QString &sourceName)
{
    RecordTable table;
    try {
        table = RecordTable::fromBytes(bytes, sourceName);
    } catch (const AppError &e) {
        // The XML reader's own messages do not say which file they are about.
        if (e.message().contains(sourceName))
            throw;
        throw AppError(QCoreApplication::translate("TDocTopicTable", "%1 is damaged: %2").arg(sourceName, e.message()));
    }
    const QList<RecordTable::Field> wanted = TopicFields();
    // A field of ours stored with another type would be read as something else.
    for (const RecordTable::Field &f : wanted) {
        const int i = table.fieldIndex(f.name);
        if (i >= 0 && table.fields().at(i).type != f.type)
            throw AppError(QCoreApplication::translate("TDocTopicTable", "%1 is damaged: field \"%2\" is of type \"%3\", not \"%4\"")
                               .arg(sourceName, f.name, RecordTable::typeName(table.fields().at(i).type),
                                    RecordTable::typeName(f.type)));
    }
    table.ensureFields(wanted);
    // Keep our field order in the file even when it was written in another order.
    bool ordered = table.fieldCount() >= wanted.size();
    for (int i = 0; ordered && i < wanted.size(); ++i)
        ordered = table.fields().at(i).name == wanted.at(i).name;
    if (!ordered) {
        // Fields we do not know stay, after ours.
        QList<RecordTable::Field> fields = wanted;
        for (const RecordTable::Field &f : table.fields())
            if (std::none_of(wanted.begin(), wanted.end(), [&](const auto &w) { return w.name.compare(f.name, Qt::CaseInsensitive) == 0; }))
                fields.append(f);
        RecordTable copy(fields);
        for (int row = 0; row < table.recordCount(); ++row) {
            // Builds a new table and copies each row field by field by name, so the values survive
            // the reordering.
            const int r = copy.append();
            for (int f = 0; f < fields.size(); ++f)
                copy.setValue(r, f, table.value(row, fields.at(f).name));
        }
        table = std::move(copy);
    }
    TDocTopicTable result(std::move(table));
    // Rows are sorted by position so that BuildTopicTree sees parents before their children.
    result.sortByPosition();
    return result;
}

void TDocTopicTable::save(const QString &fileName) const
{
    m_table.save(fileName);
}

QByteArray TDocTopicTable::toBytes() const
{
    return m_table.toBytes();
}

TDocTopicRecord TDocTopicTable::record(int row) const
{
    TDocTopicRecord r;
    const auto v = [&](int f) { return m_table.value(row, f); };
    r.id = v(Id).toInt();
    // A null parent_book or position reads as -1. setRecord writes a -1 position back as null, but
    // stores parentBook as the number itself.
    r.parentBook = v(ParentBook).isNull() ? -1 : v(ParentBook).toInt();
    r.title = v(Title).toString();
    r.author = v(Author).toString();
    r.status = v(Status).toInt();
    r.milestone = v(Milestone).toString();
    r.isBook = v(IsBook).toBool();
    r.expanded = v(Expanded).toBool();
    r.createDate = v(CreateDate).toDateTime();
    r.modifyDate = v(ModifyDate).toDateTime();
    // Content is kept as text in the table and as UTF-8 bytes in the record, and setRecord decodes
    // it back.
    r.content = v(Content).toString().toUtf8();
    r.style = v(Style).toString();
    r.position = v(Position).isNull() ? -1 : v(Position).toInt();
    return r;
}

void TDocTopicTable::setRecord(int row, const TDocTopicRecord &r)
{
    // Rows out of range are ignored without notice.
    if (row < 0 || row >= count())
        return;
    const auto set = [&](int f, const QVariant &value) { m_table.setValue(row, f, value); };
    // Empty texts are stored as nulls, which keeps unused fields out of the file.
    const auto text = [](const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); };
    set(ParentBook, r.parentBook);
    set(Title, text(r.title));
    set(Author, text(r.author));
    set(Status, r.status);
    set(Milestone, text(r.milestone));
    set(IsBook, r.isBook);
    set(Expanded, r.expanded);
    set(CreateDate, r.createDate.isValid() ? QVariant(r.createDate) : QVariant());
    set(ModifyDate, r.modifyDate.isValid() ? QVariant(r.modifyDate) : QVariant());
    set(Content, text(QString::fromUtf8(r.content)));
    set(Style, text(r.style));
    set(Position, r.position >= 0 ? QVariant(r.position) : QVariant());
}

int TDocTopicTable::append(const TDocTopicRecord &record)
{
    const int row = m_table.append();
    setRecord(row, record);
    return row;
}

void TDocTopicTable::remove(int row)
{
    m_table.remove(row);
}

int TDocTopicTable::rowOf(int id) const
{
    for (int row = 0; row < count(); ++row)
        if (!m_table.value(row, Id).isNull() && m_table.value(row, Id).toInt() == id)
            return row;
    return -1;
}

void TDocTopicTable::sortByPosition()
{
    m_table.sortBy(QStringLiteral("position"));
}
