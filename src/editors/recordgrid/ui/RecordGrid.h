#pragma once

#include "RecordGroupModel.h"

#include <QWidget>
#include <functional>

class QAction;
class QTableView;
class QToolBar;
class RecordGridDelegate;
class RecordGridView;
class RecordTableModel;

// A data grid over a RecordTableModel: the records grouped in a tree view, a
// new-item row under it (fill in the cells, Enter posts the record), a footer with
// the total of one column and a navigator bar (first, prior, next, last, add,
// delete, post, cancel). Records are deleted without confirmation.
class RecordGrid : public QWidget
{
    Q_OBJECT
public:
    struct Column
    {
        QString field;
        int width = 0;        // fixed width in pixels
        bool stretch = false; // takes the rest of the width
    };
    enum NavigatorButton { NavFirst, NavPrior, NavNext, NavLast, NavAdd, NavDelete, NavPost, NavCancel, NavCount };

    RecordGrid(RecordTableModel *records, QWidget *parent = nullptr);
    ~RecordGrid() override;

    RecordTableModel *records() const { return m_records; }
    RecordGroupModel *groups() const { return m_groups; }
    RecordTableModel *newItem() const { return m_newItem; }
    RecordGridView *view() const { return m_view; }
    QTableView *newItemView() const { return m_newItemView; }
    RecordGridDelegate *delegate() const { return m_delegate; }
    QAction *navigatorAction(NavigatorButton button) const { return m_nav[button]; }

    // The visible columns in their order; the other fields are hidden.
    void setColumns(const QList<Column> &columns);
    // A lookup for both the records and the new-item row.
    void setLookup(int field, const QList<RecordTableModel::Choice> &choices);
    // Suggestions for a free-text field's editor, in both the records and the new-item row.
    void setSuggestions(int field, std::function<QStringList()> suggestions);
    // The footer shows text(total) under the group model's sum field.
    void setFooterText(std::function<QString(double)> text);
    QString footerText() const;
    // Where the footer's total is drawn, in the footer's coordinates; empty without a summed field.
    QRect footerBox() const;

    void expandAll();
    // The record of the current row; -1 when none.
    int currentRecord() const;
    void setCurrentRecord(int row, int field = -1);

    void first();
    void prior();
    void next();
    void last();
    // Moves to the new-item row and starts editing its first cell.
    void add();
    // Deletes the current record; false when there is none.
    bool deleteRecord();
    // Finishes the open editor; posts the new-item row when it is being filled in.
    // False when a required field of the new record is empty (the user is told).
    bool post();
    // Reverts the open editor and clears the new-item row.
    void cancel();
    // Appends the new-item row as a record; false (and the user told) when a
    // required field is empty.
    bool postNewItem();
    bool newItemIsEmpty() const;

    // When false the grid shows the records but allows no change.
    void setEditable(bool editable);

private:
    void resetNewItem();
    void syncColumnWidths();
    void updateNavigator();
    QModelIndex firstNewItemCell() const;

    RecordTableModel *m_records;
    RecordGroupModel *m_groups;
    RecordTableModel *m_newItem;
    RecordGridView *m_view;
    QTableView *m_newItemView;
    RecordGridDelegate *m_delegate;
    RecordGridDelegate *m_newItemDelegate; // a view's delegate serves that view only
    QWidget *m_footer;
    QToolBar *m_navigator;
    QAction *m_nav[NavCount] = {};
    std::function<QString(double)> m_footerText;
    bool m_editable = true;
    friend class RecordGridFooter;
};
