/*
 * Draws the entries of a style list widget as style samples. Fill installs the delegate once, then
 * adds one item per style name and stores the style's address as an integer under StyleRole. paint
 * and StyleOf read that address back. An item without one is painted the default way, and StyleOf
 * returns null for such an item or for a null item.
 */
#include "StyleListDelegate.h"

#include "TDocStyles.h"

#include <QListWidget>
#include <QPainter>

namespace {
constexpr int StyleRole = Qt::UserRole + 1;
}

void StyleListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *style = reinterpret_cast<const TDocStyle *>(index.data(StyleRole).value<quintptr>());
    if (!style) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    painter->save();
    // The painter state is saved around the sample so its pen, brush and font changes do not reach
    // later items.
    DrawStyleSample(*style, *painter, option.rect, option.state.testFlag(QStyle::State_Selected), option.palette);
    painter->restore();
}

QSize StyleListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The width comes from the default hint; every row is 30 pixels high, which also suits
    // setUniformItemSizes.
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), 30);
}

void StyleListDelegate::Fill(QListWidget *list, const TDocStyles *styles)
{
    if (!qobject_cast<StyleListDelegate *>(list->itemDelegate()))
        list->setItemDelegate(new StyleListDelegate(list));
    list->setUniformItemSizes(true);
    list->clear();
    // A null styles pointer leaves the list empty but still set up.
    if (!styles)
        return;
    QStringList names;
    QList<TDocStyle *> objects;
    styles->ListStyles(names, &objects);
    for (int i = 0; i < names.size(); ++i) {
        auto *item = new QListWidgetItem(names.at(i), list);
        item->setData(StyleRole, QVariant::fromValue(quintptr(objects.at(i))));
    }
}

TDocStyle *StyleListDelegate::StyleOf(const QListWidgetItem *item)
{
    return item ? reinterpret_cast<TDocStyle *>(item->data(StyleRole).value<quintptr>()) : nullptr;
}
