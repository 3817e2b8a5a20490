#pragma once

#include <QTreeView>

// The tree of books and topics. Nodes are dragged within the tree only; a drop
// onto another node is handed to the page (nodeDropped), which moves the node.
class TopicTreeView : public QTreeView
{
    Q_OBJECT
public:
    explicit TopicTreeView(QWidget *parent = nullptr);

signals:
    void nodeDropped(const QModelIndex &dragged, const QModelIndex &target);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool acceptsDrop(QDropEvent *event) const;
};
