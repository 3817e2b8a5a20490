#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <vector>

// An in-memory table of named, typed fields and records, saved as an XML file.
// Worklists, roadmaps and document topic tables are kept in it. The file lists the
// fields first and then one element per record, in record order, so an unchanged
// table saves to the same bytes and one changed record changes only its own lines;
// reading rebuilds the field list from the file itself.
class RecordTable
{
public:
    enum FieldType { String, Integer, AutoInc, Float, Date, DateTime, Boolean, Memo, Blob };

    struct Field
    {
        QString name;
        FieldType type = String;
        int size = 0;          // maximum length of a String field; 0 for the others
        bool required = false; // checked by the editors before a record is posted
    };

    RecordTable() = default;
    explicit RecordTable(const QList<Field> &fields);

    // Field list. Names must be XML names (letters, digits, "_", "-", ".").
    const QList<Field> &fields() const { return m_fields; }
    void setFields(const QList<Field> &fields); // clears the records
    // Adds the fields that are missing (their values null), keeps the others:
    // lets a file written by an older field list be used with the current one.
    void ensureFields(const QList<Field> &fields);
    int fieldIndex(const QString &name) const;
    int fieldCount() const { return int(m_fields.size()); }

    int recordCount() const { return int(m_rows.size()); }
    // Null QVariant for a null value. Date: QDate, DateTime: QDateTime, Float: double,
    // Integer/AutoInc: int, Boolean: bool, String/Memo: QString, Blob: QByteArray.
    QVariant value(int row, int field) const;
    QVariant value(int row, const QString &field) const;
    // Converts value to the field's type; a String longer than its size is cut.
    void setValue(int row, int field, const QVariant &value);
    void setValue(int row, const QString &field, const QVariant &value);

    // Appends an empty record (auto-increment fields get the next id); returns its row.
    int append();
    int insert(int row);
    void remove(int row);
    void clear();
    // First row whose field equals value, from row start; -1 when there is none.
    int locate(const QString &field, const QVariant &value, int start = 0) const;
    // Stable sort; nulls come first when ascending.
    void sortBy(const QString &field, bool ascending = true);
    // Compares two values of one field as the table orders them.
    int compareValues(int field, const QVariant &a, const QVariant &b) const;
    // The next auto-increment id.
    int nextId() const { return m_nextId; }

    QByteArray toBytes() const;
    // Raises AppError naming sourceName for a damaged file.
    static RecordTable fromBytes(const QByteArray &bytes, const QString &sourceName);
    // Raises AppError; the file is only read.
    static RecordTable load(const QString &fileName);
    // Atomic (QSaveFile); raises AppError on failure.
    void save(const QString &fileName) const;

    static QString typeName(FieldType type);

private:
    QVariant convert(int field, const QVariant &value) const;

    QList<Field> m_fields;
    std::vector<std::vector<QVariant>> m_rows;
    int m_nextId = 1;
};
