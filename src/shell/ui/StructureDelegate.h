#pragma once

#include <QStyledItemDelegate>

// Paints a structure tree node: the item image, the caption (bold for the root,
// grey for past milestones), the static text after it in blue Arial, the grey
// second column and the participant's colour swatch.
class StructureDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
