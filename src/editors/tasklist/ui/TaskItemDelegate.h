#pragma once

#include <QStyledItemDelegate>

// Paints a task row: gradient behind top-level tasks, grid lines, the done and
// priority glyphs, the progress bar, struck-out done tasks and red overdue ones.
// A press on the done column asks for the mark to be toggled.
class TaskItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit TaskItemDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

signals:
    void toggleDoneRequested(const QModelIndex &index);

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
};
