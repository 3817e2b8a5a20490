/*
 * Adds keyboard, right-click and empty-area click handling to a list view, so each page's add,
 * edit and remove actions behave the same way. The filter watches the view, which gets key
 * presses, and its viewport, which gets mouse releases. The context-menu handler and the release
 * handler call refresh, so the action states match the new selection. The object is a child of the
 * view.
 */
#include "ListPageCommands.h"

#include <QAbstractItemView>
#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

ListPageCommands::ListPageCommands(QAbstractItemView *view, QAction *add, QAction *edit, QAction *remove, QMenu *context,
                                   std::function<void()> refresh)
    : QObject(view)
    , m_view(view)
    , m_add(add)
    , m_edit(edit)
    , m_remove(remove)
    , m_refresh(std::move(refresh))
{
    // Key presses go to the view itself and mouse releases to its viewport, so both need the
    // filter.
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, [this, context](const QPoint &pos) {
        const QModelIndex index = m_view->indexAt(pos);
        // A right click on an unselected row makes it the only selected row; on a selected row it
        // keeps a multiple selection, and on empty space it leaves the selection alone.
        if (index.isValid() && !m_view->selectionModel()->isSelected(index))
            m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // Refreshing before the popup lets the menu show enabled states for the new selection.
        m_refresh();
        context->popup(m_view->viewport()->mapToGlobal(pos));
    });
}

QAction *ListPageCommands::namedAction(QObject *parent, const QString &name, const QIcon &icon, const QString &text)
{
    auto *a = new QAction(icon, text, parent);
    a->setObjectName(name);
    return a;
}

bool ListPageCommands::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const auto *ke = static_cast<QKeyEvent *>(event);
        // Keys pressed with Ctrl, Alt or Meta are passed on to the view.
        if (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        QAction *command = nullptr;
        switch (ke->key()) {
        case Qt::Key_Insert: command = m_add; break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_F2: command = m_edit; break;
        case Qt::Key_Delete: command = m_remove; break;
        default: return false;
        }
        if (command->isEnabled())
            command->trigger();
        // The key is consumed even when the action is disabled, so the view never acts on it
        // itself; e.g. Enter does not start an edit.
        return true;
    }
    // The type first: while the view is destroyed its children still send events
    // here, and m_view is no scroll area any more.
    if (event->type() == QEvent::MouseButtonRelease && watched == m_view->viewport()) {
        // Releasing over the empty part of the view drops the selection and the focus.
        const auto *me = static_cast<QMouseEvent *>(event);
        if (!m_view->indexAt(me->position().toPoint()).isValid()) {
            m_view->selectionModel()->clear();
            m_refresh();
        }
    }
    return false;
}
