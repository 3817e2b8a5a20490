#pragma once

#include <QMenu>

class TProject;

// The main window's "Publish" drop-down: "Publish Setup..." (the publish command),
// "Set Active Profile" with the checked profile names, and the profile names that
// publish at once.
class PublishMenu : public QMenu
{
    Q_OBJECT
public:
    PublishMenu(QAction *publishCommand, TProject *project, QWidget *parent);

    QMenu *ActiveProfileMenu() const { return m_activeMenu; }
    // Fills both profile lists from the open project (empties them otherwise).
    void Refresh();

signals:
    void activeProfileChanged();

private:
    TProject *m_project;
    QMenu *m_activeMenu;
    QAction *m_listSeparator;
    QList<QAction *> m_publishEntries;
};
