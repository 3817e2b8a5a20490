#pragma once

#include <QStyledItemDelegate>

class QListWidget;
class QListWidgetItem;
class TDocStyle;
class TDocStyles;

// Paints the entries of a style list with DrawStyleSample: 30 pixels high, each
// entry carrying its TDocStyle.
class StyleListDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Sets up list for the delegate and fills it with the styles' names.
    static void Fill(QListWidget *list, const TDocStyles *styles);
    static TDocStyle *StyleOf(const QListWidgetItem *item);
};
