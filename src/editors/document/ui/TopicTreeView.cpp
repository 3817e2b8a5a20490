/*
 * Confines drag and drop of the topic tree to this view and passes each accepted drop to the page
 * rather than moving rows. Drags from other sources are refused on entry, and a drop must land on
 * a valid node other than the current one. dropEvent then emits nodeDropped with the current index
 * as the dragged node and the node under the cursor as the target.
 */
#include "TopicTreeView.h"

#include <QDragEnterEvent>
#include <QDropEvent>

TopicTreeView::TopicTreeView(QWidget *parent)
    : QTreeView(parent)
{
    setHeaderHidden(true);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectRows);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(DragDrop);
    // The page moves the node itself; a copy action keeps the view from removing
    // the dragged rows after the drop.
    setDefaultDropAction(Qt::CopyAction);
}

bool TopicTreeView::acceptsDrop(QDropEvent *event) const
{
    if (event->source() != this)
        return false;
    const QModelIndex target = indexAt(event->position().toPoint());
    // Comparing with the current index stops a node from being dropped onto itself.
    return target.isValid() && target != currentIndex();
}

void TopicTreeView::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->source() == this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TopicTreeView::dragMoveEvent(QDragMoveEvent *event)
{
    QTreeView::dragMoveEvent(event);
    if (acceptsDrop(event)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TopicTreeView::dropEvent(QDropEvent *event)
{
    if (!acceptsDrop(event)) {
        event->ignore();
        return;
    }
    const QModelIndex dragged = currentIndex();
    const QModelIndex target = indexAt(event->position().toPoint());
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The base dropEvent is never called, so the view's drag state is reset here and the viewport
    // repainted.
    setState(NoState);
    viewport()->update();
    emit nodeDropped(dragged, target);
}
