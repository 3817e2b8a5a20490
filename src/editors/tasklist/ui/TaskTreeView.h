#pragma once

#include <QTreeView>

// The task tree: its branch area takes the same background as the row's cells
// (the gradient of top-level tasks, the selection tint), so a row reads as one band.
class TaskTreeView : public QTreeView
{
    Q_OBJECT
public:
    using QTreeView::QTreeView;

    // Also installs a selection model that takes row selections without merging.
    void setModel(QAbstractItemModel *model) override;

    // Expands many rows with one layout pass instead of one per row.
    void expandIndexes(const QModelIndexList &indexes);

    // Selects every visible row: one full-width range per parent, handed to the
    // selection model as is. QTreeView's own version merges range after range
    // with the Rows flag, which is quadratic and takes seconds on a large tree.
    void selectAll() override;

protected:
    // Past a few dozen ranges the whole viewport is cheaper than locating each
    // range's rows (a linear search per range in QTreeView).
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;

private:
    void paintBranchArea(QPainter *painter, const QRect &rect, const QModelIndex &index) const;
};
