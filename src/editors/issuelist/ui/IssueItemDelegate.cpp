/*
 * Draws issue rows. The priority column becomes a centred glyph chosen by the row's priority
 * value, and other columns use the standard delegate. Every cell then gets a right and a bottom
 * edge line, and together these lines form a grid.
 */
#include "IssueItemDelegate.h"

#include "IssueListModel.h"
#include "TaskListGlyphs.h"

#include <QApplication>
#include <QPainter>

QSize IssueItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Rows are at least 20 pixels high; for example, a 16-pixel font gives 22.
    return QSize(20, qMax(20, option.fontMetrics.height() + 6));
}

void IssueItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index.column() == IssueListModel::ColPriority) {
        QStyleOptionViewItem opt = option;
        // Starts from the normal options so selection and hover backgrounds still draw, then swaps
        // the text for the glyph.
        initStyleOption(&opt, index);
        opt.text.clear();
        opt.icon = TaskListGlyphs::priorityIcon(index.data(IssueListModel::PriorityRole).toInt());
        opt.features |= QStyleOptionViewItem::HasDecoration;
        opt.decorationSize = QSize(16, 16);
        opt.decorationAlignment = Qt::AlignCenter;
        opt.displayAlignment = Qt::AlignCenter;
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    } else {
        QStyledItemDelegate::paint(painter, option, index);
    }
    // save and restore keep the grid pen from leaking into later painting.
    painter->save();
    painter->setPen(option.palette.color(QPalette::Button).darker(108));
    painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->restore();
}
