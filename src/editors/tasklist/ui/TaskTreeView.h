#pragma once

#include <QTreeView>

// The task tree: its branch area takes the same background as the row's cells
// (the gradient of top-level tasks, the selection tint), so a row reads as one band.
class TaskTreeView : public QTreeView
{
    Q_OBJECT
public:
    using QTreeView::QTreeView;

    // Expands many rows with one layout pass instead of one per row.
    void expandIndexes(const QModelIndexList &indexes);

protected:
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;

private:
    void paintBranchArea(QPainter *painter, const QRect &rect, const QModelIndex &index) const;
};
