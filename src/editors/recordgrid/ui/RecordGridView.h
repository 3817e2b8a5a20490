#pragma once

#include <QAbstractItemDelegate>
#include <QTreeView>

// The tree view of a grouped record grid: group rows painted across the whole row,
// a row indicator in the indentation of record rows, Tab and Shift+Tab moving from
// cell to cell through the visible columns (and on to the next record), and
// helpers to finish an open editor from outside (navigator Post and Cancel).
class RecordGridView : public QTreeView
{
    Q_OBJECT
public:
    explicit RecordGridView(QWidget *parent = nullptr);

    // Width of the indicator area left of a record's first cell.
    int indicatorWidth() const;
    bool isEditing() const { return state() == EditingState; }
    // Commits (or reverts) and closes the open editor; false when none is open.
    bool finishEditing(bool commit);
    // The record index before or after index (skipping group rows); invalid at the ends.
    QModelIndex nextRecord(const QModelIndex &index, bool forward) const;
    QModelIndex firstRecord(bool fromEnd) const;

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;

private:
    QList<int> visibleColumns() const;
    QWidget *openEditor() const;
};
