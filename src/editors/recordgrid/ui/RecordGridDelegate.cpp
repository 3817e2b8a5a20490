/*
 * Chooses, fills and reads the cell editor for each field of the record model given at
 * construction: a fixed combo box for lookup fields, an editable combo box for fields with
 * suggestions, otherwise a widget by field type. setEditorData loads the edit-role value into the
 * editor and setModelData reads it back, writing to the model only when the value really changed.
 * Field definitions, lookups and value comparisons come from that record model even when the
 * delegate serves another model with the same fields. A memo editor gets a larger box than its
 * cell, and every row is at least one text line plus 8 pixels high.
 */
#include "RecordGridDelegate.h"

#include "RecordTableModel.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <limits>

RecordGridDelegate::RecordGridDelegate(RecordTableModel *records, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_records(records)
{
}

void RecordGridDelegate::setSuggestions(int field, std::function<QStringList()> suggestions)
{
    // A later call for the same field replaces the earlier callback.
    m_suggestions.insert(field, std::move(suggestions));
}

QWidget *RecordGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const
{
    // The column is taken as the field index, so the model needs one column per field in field
    // order; out of range, or without a record model, Qt's default editor is used.
    const int field = index.column();
    if (!m_records || field < 0 || field >= m_records->table().fieldCount())
        return QStyledItemDelegate::createEditor(parent, option, index);
    const RecordTable::Field &f = m_records->table().fields().at(field);
    // A lookup wins over suggestions and the field type; each choice keeps its stored value as
    // item data for setModelData to return.
    if (m_records->hasLookup(field)) {
        auto *combo = new QComboBox(parent);
        for (const RecordTableModel::Choice &c : m_records->lookup(field))
            combo->addItem(c.icon, c.text, c.value);
        combo->setFrame(false);
        return combo;
    }
    if (m_suggestions.contains(field)) {
        auto *combo = new QComboBox(parent);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        // The callback runs each time an editor opens, so the list is built fresh for every edit.
        combo->addItems(m_suggestions.value(field)());
        // A size of 0 or less sets no length limit.
        if (f.size > 0)
            combo->lineEdit()->setMaxLength(f.size);
        combo->setFrame(false);
        return combo;
    }
    switch (f.type) {
    case RecordTable::Float: {
        auto *spin = new QDoubleSpinBox(parent);
        // Floats range over ±1e9 with two decimals; values with more decimals are rounded in the
        // editor.
        spin->setRange(-1e9, 1e9);
        spin->setDecimals(2);
        spin->setFrame(false);
        spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
        spin->setAlignment(Qt::AlignRight);
        return spin;
    }
    case RecordTable::Integer: {
        auto *spin = new QSpinBox(parent);
        spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        spin->setFrame(false);
        return spin;
    }
    case RecordTable::Date: {
        auto *edit = new QDateEdit(parent);
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        edit->setCalendarPopup(true);
        edit->setFrame(false);
        return edit;
    }
    case RecordTable::DateTime: {
        auto *edit = new QDateTimeEdit(parent);
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
        edit->setCalendarPopup(true);
        edit->setFrame(false);
        return edit;
    }
    case RecordTable::Memo: {
        // Tab leaves the editor instead of inserting a tab, and the background is filled because
        // the editor reaches past its cell.
        auto *edit = new QPlainTextEdit(parent);
        edit->setLineWrapMode(QPlainTextEdit::NoWrap);
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        edit->setTabChangesFocus(true);
        edit->setAutoFillBackground(true);
        return edit;
    }
    case RecordTable::String: {
        auto *edit = new QLineEdit(parent);
        if (f.size > 0)
            edit->setMaxLength(f.size);
        edit->setFrame(false);
        return edit;
    }
    default: return QStyledItemDelegate::createEditor(parent, option, index);
    }
}

void RecordGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QVariant v = index.data(Qt::EditRole);
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        if (combo->isEditable()) {
            combo->setCurrentText(v.toString());
        } else {
            // The choice is matched with the table's compareValues; with duplicate matches the
            // last wins, and no match leaves the combo at index -1.
            int at = -1;
            for (int i = 0; i < combo->count() && m_records; ++i)
                if (m_records->table().compareValues(index.column(), combo->itemData(i), v) == 0)
                    at = i;
            combo->setCurrentIndex(at);
        }
    } else if (auto *spin = qobject_cast<QDoubleSpinBox *>(editor)) {
        spin->setValue(v.toDouble());
        spin->selectAll();
    } else if (auto *ispin = qobject_cast<QSpinBox *>(editor)) {
        ispin->setValue(v.toInt());
    } else if (auto *date = qobject_cast<QDateEdit *>(editor)) {
        // A null value opens the editor at the current date or date-time.
        date->setDate(v.isNull() ? QDate::currentDate() : v.toDate());
    } else if (auto *dt = qobject_cast<QDateTimeEdit *>(editor)) {
        dt->setDateTime(v.isNull() ? QDateTime::currentDateTime() : v.toDateTime());
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(editor)) {
        memo->setPlainText(v.toString());
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        line->setText(v.toString());
    } else {
        QStyledItemDelegate::setEditorData(editor, index);
    }
}

void RecordGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    QVariant v;
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // A lookup combo with no choice selected writes nothing.
        if (combo->isEditable())
            v = combo->currentText();
        else if (combo->currentIndex() >= 0)
            v = combo->currentData();
        else
            return;
    } else if (auto *spin = qobject_cast<QDoubleSpinBox *>(editor)) {
        // interpretText takes text typed but not yet committed, so a number typed just before
        // Enter is read.
        spin->interpretText();
        v = spin->value();
    } else if (auto *ispin = qobject_cast<QSpinBox *>(editor)) {
        ispin->interpretText();
        v = ispin->value();
    } else if (auto *date = qobject_cast<QDateEdit *>(editor)) {
        v = date->date();
    } else if (auto *dt = qobject_cast<QDateTimeEdit *>(editor)) {
        v = dt->dateTime();
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(editor)) {
        v = memo->toPlainText();
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        v = line->text();
    } else {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    // An unchanged value is not written, so leaving a cell marks nothing modified.
    const QVariant old = index.data(Qt::EditRole);
    // Two empty values count as equal and an empty and a non-empty value always differ; only two
    // non-empty values go through compareValues, so an unchanged 12.5 in a Float cell returns
    // without setData.
    const bool oldEmpty = RecordTableModel::isEmptyValue(old), newEmpty = RecordTableModel::isEmptyValue(v);
    if (oldEmpty && newEmpty)
        return;
    if (!oldEmpty && !newEmpty && m_records && m_records->table().compareValues(index.column(), old, v) == 0)
        return;
    model->setData(index, v, Qt::EditRole);
}

void RecordGridDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                              const QModelIndex &index) const
{
    if (qobject_cast<QPlainTextEdit *>(editor)) {
        // Drops down from the cell, or up when there is no room below.
        QRect r = option.rect;
        r.setWidth(qMax(r.width(), 320));
        r.setHeight(160);
        if (const QWidget *area = editor->parentWidget()) {
            if (r.bottom() > area->height() && option.rect.bottom() - 160 >= 0)
                r.moveBottom(option.rect.bottom());
            // Too wide: shifted left to end at the viewport's last pixel, but never so far that it
            // starts left of x=0.
            if (r.right() > area->width())
                r.moveRight(qMax(area->width() - 1, r.width() - 1));
        }
        editor->setGeometry(r);
        return;
    }
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
}

QSize RecordGridDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    // At least one text line plus 8, the same minimum the grid gives its new-item row.
    s.setHeight(qMax(s.height(), option.fontMetrics.height() + 8));
    return s;
}
