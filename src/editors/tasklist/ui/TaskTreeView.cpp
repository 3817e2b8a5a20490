#include "TaskTreeView.h"

#include "Painting.h"
#include "TaskListModel.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QStyleOption>

namespace {

// QItemSelectionModel widens row selections by merging the ranges one into
// another, and compares an old selection with a new one range by range; both
// are quadratic. A shift-click or select-all over a large expanded tree hands it
// tens of thousands of ranges (one per parent segment) and froze the window.
// The view's ranges never overlap, so widening each to the full row is enough,
// and a large replacement clears first, so one side of the comparison is empty.
class RowSelectionModel : public QItemSelectionModel
{
public:
    using QItemSelectionModel::QItemSelectionModel;
    using QItemSelectionModel::select;

    void select(const QItemSelection &selection, SelectionFlags command) override
    {
        QItemSelection ranges = selection;
        if ((command & Rows) && selection.size() > 1 && model()) {
            ranges.clear();
            ranges.reserve(selection.size());
            for (const QItemSelectionRange &range : selection) {
                if (!range.isValid())
                    continue;
                const QModelIndex parent = range.parent();
                const int columns = model()->columnCount(parent);
                ranges.append(QItemSelectionRange(model()->index(range.top(), 0, parent),
                                                  model()->index(range.bottom(), columns - 1, parent)));
            }
            command &= ~SelectionFlags(Rows);
        }
        if ((command & Clear) && ranges.size() > 16 && hasSelection()) {
            QItemSelectionModel::select(QItemSelection(), Clear);
            command &= ~SelectionFlags(Clear);
        }
        QItemSelectionModel::select(ranges, command);
    }
};

} // namespace

void TaskTreeView::setModel(QAbstractItemModel *model)
{
    QTreeView::setModel(model);
    QItemSelectionModel *standard = selectionModel();
    setSelectionModel(new RowSelectionModel(model, this));
    delete standard;
}

void TaskTreeView::expandIndexes(const QModelIndexList &indexes)
{
    if (indexes.isEmpty())
        return;
    // With a layout pending, expand() only records the index.
    scheduleDelayedItemsLayout();
    for (const QModelIndex &i : indexes)
        expand(i);
}

void TaskTreeView::selectAll()
{
    QItemSelectionModel *selection = selectionModel();
    QAbstractItemModel *m = model();
    if (!selection || !m || selectionMode() == SingleSelection || selectionMode() == NoSelection)
        return;
    const int columns = m->columnCount();
    if (columns <= 0)
        return;
    QItemSelection all;
    QModelIndexList parents{rootIndex()};
    while (!parents.isEmpty()) {
        const QModelIndex parent = parents.takeLast();
        const int rows = m->rowCount(parent);
        if (rows <= 0)
            continue;
        all.append(QItemSelectionRange(m->index(0, 0, parent), m->index(rows - 1, columns - 1, parent)));
        for (int r = 0; r < rows; ++r) {
            const QModelIndex child = m->index(r, 0, parent);
            if (isExpanded(child) && m->hasChildren(child))
                parents.append(child);
        }
    }
    selection->select(all, QItemSelectionModel::ClearAndSelect);
}

QRegion TaskTreeView::visualRegionForSelection(const QItemSelection &selection) const
{
    if (selection.size() > 64)
        return QRegion(viewport()->rect());
    return QTreeView::visualRegionForSelection(selection);
}

void TaskTreeView::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QTreeView::drawRow(painter, option, index);
    // The style paints its own selection over the branch area; paint ours last.
    int depth = rootIsDecorated() ? 1 : 0;
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
        ++depth;
    const int column = treePosition() < 0 ? 0 : treePosition();
    if (header()->isSectionHidden(column))
        return;
    const QRect rect(columnViewportPosition(column), option.rect.y(), depth * indentation(), option.rect.height());
    if (rect.width() > 0)
        paintBranchArea(painter, rect, index);
}

void TaskTreeView::drawBranches(QPainter *, const QRect &, const QModelIndex &) const
{
    // Painted by drawRow.
}

void TaskTreeView::paintBranchArea(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    const QPalette &pal = palette();
    const QColor window = pal.color(QPalette::Base);
    const QColor face = pal.color(QPalette::Button);
    painter->save();
    if (index.data(TaskListModel::TopLevelRole).toBool())
        GradientFill(*painter, rect, BlendColor(window, face, 100), 0, BlendColor(window, face, 35));
    else
        painter->fillRect(rect, window);
    if (selectionModel() && selectionModel()->isSelected(index)) {
        QColor sel = pal.color(QPalette::Highlight);
        sel.setAlpha(90);
        painter->fillRect(rect, sel);
    }
    painter->setPen(face.darker(108));
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->restore();

    // The expand triangle in the innermost indentation step.
    if (!model() || !model()->hasChildren(index))
        return;
    const int step = indentation();
    QStyleOption opt;
    opt.palette = pal;
    opt.rect = QRect(rect.right() - step + 1, rect.top(), step, rect.height());
    opt.state = QStyle::State_Item | QStyle::State_Children | QStyle::State_Enabled;
    if (isExpanded(index))
        opt.state |= QStyle::State_Open;
    style()->drawPrimitive(QStyle::PE_IndicatorBranch, &opt, painter, this);
}
