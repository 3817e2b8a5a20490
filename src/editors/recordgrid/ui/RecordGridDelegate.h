#pragma once

#include <QPointer>
#include <QStyledItemDelegate>
#include <functional>

class RecordTableModel;

// Cell editors of a record grid, chosen by the field: a combo box over the choices
// of a lookup column, an editable combo box where a list of suggestions is set,
// spin boxes for numbers, a date editor, a line editor limited to the field's size
// and a larger plain-text editor (no wrapping, both scroll bars) for memo fields.
// Columns are the fields of the record table; it works for any model whose
// columns are those fields (the table itself, the grouped model, the new-item row).
class RecordGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    RecordGridDelegate(RecordTableModel *records, QObject *parent = nullptr);

    // Suggestions for a free-text field, asked for each time an editor opens.
    void setSuggestions(int field, std::function<QStringList()> suggestions);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QPointer<RecordTableModel> m_records;
    QHash<int, std::function<QStringList()>> m_suggestions;
};
