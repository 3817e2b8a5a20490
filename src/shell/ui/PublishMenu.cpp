/*
 * Builds the Publish drop-down around the window's publish action and rebuilds its profile entries
 * from the project on each Refresh. The setup entry forwards to the publish action and copies its
 * enabled state. The active-profile submenu and the publish-now entries list the same names: the
 * first changes Profiles->Active, the second calls the installed publish hook.
 */
#include "PublishMenu.h"

#include "PublishHooks.h"
#include "TProject.h"

#include <QActionGroup>

PublishMenu::PublishMenu(QAction *publishCommand, TProject *project, QWidget *parent)
    : QMenu(tr("Publish"), parent)
    , m_project(project)
{
    setObjectName(QStringLiteral("PublishMenu"));
    setIcon(publishCommand->icon());
    QAction *setup = addAction(tr("Publish Setup..."));
    setup->setObjectName(QStringLiteral("PublishSetup"));
    // Triggering the setup entry triggers the publish command, and each change to that command's
    // enabled state is copied over.
    connect(setup, &QAction::triggered, publishCommand, &QAction::trigger);
    connect(publishCommand, &QAction::changed, setup, [setup, publishCommand] { setup->setEnabled(publishCommand->isEnabled()); });
    m_activeMenu = addMenu(tr("Set Active Profile"));
    m_activeMenu->setObjectName(QStringLiteral("SetActiveProfile"));
    m_listSeparator = addSection(tr("Publish Now"));
    Refresh();
}

void PublishMenu::Refresh()
{
    m_activeMenu->clear();
    // The entries from the last Refresh are removed before both lists are built again.
    qDeleteAll(m_publishEntries);
    m_publishEntries.clear();
    const bool open = m_project->IsOpen() && m_project->Profiles;
    QStringList names;
    if (open)
        m_project->Profiles->GetNames(names);
    auto *group = new QActionGroup(m_activeMenu);
    // ExclusiveOptional lets a click on the checked profile uncheck it, which leaves no profile
    // active.
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    const QString active = open ? m_project->Profiles->Active : QString();
    bool checked = false;
    for (const QString &name : std::as_const(names)) {
        QAction *a = m_activeMenu->addAction(name);
        a->setCheckable(true);
        // Two profiles of one name: the first is the active one.
        a->setChecked(!checked && name == active);
        checked = checked || name == active;
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, name](bool checked) {
            // checked is false when the user unchecked the active profile, so Active becomes
            // empty.
            m_project->Profiles->Active = checked ? name : QString();
            emit activeProfileChanged();
        });
        QAction *p = addAction(name);
        p->setObjectName(QStringLiteral("PublishProfile"));
        connect(p, &QAction::triggered, this, [this, name] {
            if (const auto &publish = PublishHooks::current().Publish)
                publish(parentWidget(), m_project, name);
        });
        m_publishEntries.append(p);
    }
    m_activeMenu->setEnabled(!names.isEmpty());
    // The section header is hidden when there is nothing to publish.
    m_listSeparator->setVisible(!names.isEmpty());
}
