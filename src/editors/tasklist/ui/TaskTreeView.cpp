#include "TaskTreeView.h"

#include "Painting.h"
#include "TaskListModel.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyleOption>

void TaskTreeView::expandIndexes(const QModelIndexList &indexes)
{
    if (indexes.isEmpty())
        return;
    // With a layout pending, expand() only records the index.
    scheduleDelayedItemsLayout();
    for (const QModelIndex &i : indexes)
        expand(i);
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
