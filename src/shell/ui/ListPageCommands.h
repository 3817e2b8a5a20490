#pragma once

#include <QObject>
#include <functional>

class QAbstractItemView;
class QAction;
class QIcon;
class QMenu;

// The add / edit / remove commands of a list page, wired the same way on every
// page: Insert adds, Enter or F2 edits, Delete removes (each only when its
// action is enabled); a right click selects the row under the mouse and opens
// the context menu; releasing the mouse over the empty part of the view drops
// the selection. refresh re-evaluates the page's command states.
class ListPageCommands : public QObject
{
    Q_OBJECT
public:
    ListPageCommands(QAbstractItemView *view, QAction *add, QAction *edit, QAction *remove, QMenu *context,
                     std::function<void()> refresh);

    // An action with an object name, so tests and scripts can find it.
    static QAction *namedAction(QObject *parent, const QString &name, const QIcon &icon, const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAbstractItemView *m_view;
    QAction *m_add;
    QAction *m_edit;
    QAction *m_remove;
    std::function<void()> m_refresh;
};
