#pragma once

#include "RecordTable.h"

#include <QAbstractTableModel>
#include <QIcon>

// A table model over a RecordTable: one row per record, one column per field, in
// field order. The display role gives the text a grid shows (lookup columns show
// the text of their value), the edit role the stored value. Every change goes
// through setData, insertRows and removeRows, so views and the grouping model
// follow; required fields refuse an empty value with a message to the user.
class RecordTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Roles { SortRole = Qt::UserRole + 1 };

    // One entry of a lookup column: the stored value (null allowed) and what is shown.
    struct Choice
    {
        QVariant value;
        QString text;
        QIcon icon;
    };

    explicit RecordTableModel(QObject *parent = nullptr);

    const RecordTable &table() const { return m_table; }
    void setTable(RecordTable table);
    int fieldIndex(const QString &name) const { return m_table.fieldIndex(name); }

    // A lookup column shows the text of the choice that matches its value, and an
    // empty cell when none matches.
    void setLookup(int field, const QList<Choice> &choices);
    QList<Choice> lookup(int field) const { return m_lookups.value(field); }
    bool hasLookup(int field) const { return m_lookups.contains(field); }
    QString lookupText(int field, const QVariant &value) const;

    // Whether an empty value for a required field is refused (on by default).
    void setCheckRequired(bool check) { m_checkRequired = check; }
    // The first required field of the record that has no value; -1 when none.
    int missingRequiredField(int row) const;
    static bool isEmptyValue(const QVariant &value);
    static QString requiredMessage(const QString &field);

    // Text shown for a value of a field (without lookups).
    static QString formatValue(const RecordTable::Field &field, const QVariant &value);
    // Compares two values as the grid sorts them (lookup columns by their text).
    int compareForSort(int field, const QVariant &a, const QVariant &b) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

    // A content file read with the given field list: empty when the file does not
    // exist; fields the file lacks are added. Raises AppError for a damaged file.
    static RecordTable loadContent(const QString &fileName, const QList<RecordTable::Field> &fields);

    // Appends a record with the given field values; returns its row.
    int appendRecord(const QList<QPair<int, QVariant>> &values);

signals:
    // Any change of the records (values, rows, a new table).
    void contentEdited();

protected:
    // Called after a field of a record was set, before views hear of it; lets a
    // subclass keep dependent fields in step (through mutableTable()).
    virtual void valueSet(int row, int field) {}
    RecordTable &mutableTable() { return m_table; }

private:
    RecordTable m_table;
    QHash<int, QList<Choice>> m_lookups;
    bool m_checkRequired = true;
};
