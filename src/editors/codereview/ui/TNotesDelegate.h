#pragma once

#include <QStyledItemDelegate>

// Draws each note word-wrapped with a rule in the button-shadow colour under it.
class TNotesDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    static QRect textRect(const QRect &itemRect);
};
