/*
 * Presents a RecordTable as a flat table model: one row per record, one column per field. Display
 * text comes from a field's lookup list of choices when one is set, otherwise from formatValue by
 * field type, while the edit and sort roles give the stored value. setData checks required fields
 * when m_checkRequired is set, writes through the table and signals only a real change. Replacing
 * the table, inserting, removing and appending records, and each real edit emit contentEdited
 * after the model notifications.
 */
#include "RecordTableModel.h"

#include "UserInteraction.h"

#include <QFileInfo>
#include <QLocale>

RecordTableModel::RecordTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void RecordTableModel::setTable(RecordTable table)
{
    // A new table can change every row and column, so views are reset.
    beginResetModel();
    m_table = std::move(table);
    endResetModel();
    emit contentEdited();
}

void RecordTableModel::setLookup(int field, const QList<Choice> &choices)
{
    // A new list replaces any earlier one for the field. The whole column is reported changed so
    // text, icons and alignment refresh; a field outside the columns is stored without a signal.
    m_lookups.insert(field, choices);
    if (field >= 0 && field < columnCount() && rowCount() > 0)
        emit dataChanged(index(0, field), index(rowCount() - 1, field));
}

QString RecordTableModel::lookupText(int field, const QVariant &value) const
{
    // The first choice whose value compares equal under the table's field order wins; no match
    // gives an empty string.
    for (const Choice &c : m_lookups.value(field))
        if (m_table.compareValues(field, c.value, value) == 0)
            return c.text;
    return QString();
}

bool RecordTableModel::isEmptyValue(const QVariant &value)
{
    // Invalid and null values are empty, and so is a string of only spaces; other types never are,
    // so 0 and false count as values.
    if (!value.isValid() || value.isNull())
        return true;
    if (value.typeId() == QMetaType::QString)
        return value.toString().trimmed().isEmpty();
    return false;
}

QString RecordTableModel::requiredMessage(const QString &field)
{
    return tr("Field \"%1\" must have a value.").arg(field);
}

int RecordTableModel::missingRequiredField(int row) const
{
    // Fields are checked in order and the first empty required one is returned; -1 when all are
    // filled.
    for (int f = 0; f < m_table.fieldCount(); ++f)
        if (m_table.fields().at(f).required && isEmptyValue(m_table.value(row, f)))
            return f;
    return -1;
}

QString RecordTableModel::formatValue(const RecordTable::Field &field, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (field.type) {
    case RecordTable::Float: {
        // Up to two decimals, without trailing zeros.
        QString s = QLocale::c().toString(value.toDouble(), 'f', 2);
        // Only a string with a point loses zeros, and the point stops the chopping: 2.50 becomes
        // 2.5, and 100.00 becomes 100. and then 100.
        if (s.contains(QLatin1Char('.'))) {
            while (s.endsWith(QLatin1Char('0')))
                s.chop(1);
            if (s.endsWith(QLatin1Char('.')))
                s.chop(1);
        }
        return s;
    }
    case RecordTable::Date: return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case RecordTable::DateTime: return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    case RecordTable::Boolean: return value.toBool() ? tr("Yes") : tr("No");
    case RecordTable::Memo: {
        // One line in a cell.
        QString s = value.toString();
        // CRLF is replaced before a lone LF so each line break becomes one space, not two.
        s.replace(QLatin1String("\r\n"), QLatin1String(" "));
        s.replace(QLatin1Char('\n'), QLatin1Char(' '));
        return s;
    }
    // %n picks the plural form from the byte count.
    case RecordTable::Blob: return tr("(%n bytes)", nullptr, int(value.toByteArray().size()));
    default: return value.toString();
    }
}

int RecordTableModel::compareForSort(int field, const QVariant &a, const QVariant &b) const
{
    // A lookup field sorts by its shown text, locale-aware; a value without a choice sorts as the
    // empty text.
    if (m_lookups.contains(field))
        return lookupText(field, a).localeAwareCompare(lookupText(field, b));
    return m_table.compareValues(field, a, b);
}

int RecordTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_table.recordCount();
}

int RecordTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_table.fieldCount();
}

QVariant RecordTableModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return QVariant();
    const int field = index.column();
    const QVariant v = m_table.value(index.row(), field);
    const RecordTable::Field &f = m_table.fields().at(field);
    switch (role) {
    case Qt::DisplayRole:
        // A lookup list takes precedence over formatting; a value with no choice shows as empty.
        if (m_lookups.contains(field))
            return lookupText(field, v);
        return formatValue(f, v);
    case Qt::EditRole:
    // Editing and sorting see the stored value.
    case SortRole: return v;
    case Qt::DecorationRole:
        for (const Choice &c : m_lookups.value(field))
            if (m_table.compareValues(field, c.value, v) == 0)
                return c.icon.isNull() ? QVariant() : QVariant(c.icon);
        return QVariant();
    case Qt::TextAlignmentRole:
        // Numbers right-align unless a lookup shows text for them.
        if ((f.type == RecordTable::Float || f.type == RecordTable::Integer) && !m_lookups.contains(field))
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ToolTipRole:
        // The tooltip gives the memo with the line breaks the cell flattens.
        if (f.type == RecordTable::Memo)
            return v.toString();
        return QVariant();
    default: return QVariant();
    }
}

bool RecordTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    const int row = index.row(), field = index.column();
    const RecordTable::Field &f = m_table.fields().at(field);
    // A required field refuses an empty value before anything is written; the problem is shown and
    // the stored value stays.
    if (m_checkRequired && f.required && isEmptyValue(value)) {
        ShowProblem(requiredMessage(f.name));
        return false;
    }
    const QVariant old = m_table.value(row, field);
    m_table.setValue(row, field, value);
    // The value is read back, as the table may store it differently. An unchanged value signals
    // nothing, but a switch between null and non-null counts as a change even when QVariant calls
    // the two equal.
    const QVariant now = m_table.value(row, field);
    if (old.isNull() == now.isNull() && old == now)
        return true;
    valueSet(row, field);
    // The whole row is reported, so a RecordGroupModel on top sees its grouping and sort columns
    // touched by any edit.
    emit dataChanged(this->index(row, 0), this->index(row, columnCount() - 1));
    emit contentEdited();
    return true;
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section >= 0 && section < m_table.fieldCount()
        && (role == Qt::DisplayRole || role == Qt::EditRole))
        return m_table.fields().at(section).name;
    // Records are numbered from 1 in the vertical header.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole && section >= 0 && section < rowCount())
        return section + 1;
    return QVariant();
}

Qt::ItemFlags RecordTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // AutoInc fields are never editable.
    if (m_table.fields().at(index.column()).type != RecordTable::AutoInc)
        fl |= Qt::ItemIsEditable;
    return fl;
}

bool RecordTableModel::insertRows(int row, int count, const QModelIndex &parent)
{
    // row may equal rowCount to add at the end.
    if (parent.isValid() || row < 0 || row > rowCount() || count <= 0)
        return false;
    beginInsertRows(QModelIndex(), row, row + count - 1);
    for (int i = 0; i < count; ++i)
        m_table.insert(row + i);
    endInsertRows();
    emit contentEdited();
    return true;
}

bool RecordTableModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || count <= 0 || row + count > rowCount())
        return false;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    // Removing from the last row down keeps the lower row numbers valid.
    for (int i = row + count - 1; i >= row; --i)
        m_table.remove(i);
    endRemoveRows();
    emit contentEdited();
    return true;
}

int RecordTableModel::appendRecord(const QList<QPair<int, QVariant>> &values)
{
    // The record is complete before views hear of it, so it lands in its group at once.
    const int row = m_table.recordCount();
    beginInsertRows(QModelIndex(), row, row);
    m_table.append();
    for (const auto &[field, value] : values) {
        m_table.setValue(row, field, value);
        valueSet(row, field);
    }
    endInsertRows();
    emit contentEdited();
    // The new record's row is the record count before appending.
    return row;
}

RecordTable RecordTableModel::loadContent(const QString &fileName, const QList<RecordTable::Field> &fields)
{
    if (!QFileInfo::exists(fileName))
        return RecordTable(fields);
    RecordTable table = RecordTable::load(fileName);
    table.ensureFields(fields);
    return table;
}
