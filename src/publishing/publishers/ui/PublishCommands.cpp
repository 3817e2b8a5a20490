/*
 * Connects the main window to the publish run and the publish setup dialog. RunPublish shows the
 * wait cursor, a changed main-window caption and a progress window while TPublishRun::Execute
 * runs. It restores all three before telling the user the outcome or the error.
 * RegisterPublishCommands stores the setup dialog and a lookup of the profile by name in
 * PublishHooks.
 */
#include "PublishCommands.h"

#include "AppError.h"
#include "PublishHooks.h"
#include "TProject.h"
#include "TPublishRun.h"
#include "TformPublishProgress.h"
#include "TformPublishSetup.h"
#include "UserInteraction.h"

#include <QApplication>
#include <QCoreApplication>

namespace PublishCommands {

void RunPublish(QWidget *parent, TProject *project, TPublishProfile *profile)
{
    QWidget *mainWindow = parent;
    // The caption that changes is the top-level window's, not necessarily parent's.
    while (mainWindow && mainWindow->parentWidget())
        mainWindow = mainWindow->parentWidget();

    TPublishRun::Result result = TPublishRun::rsPublished;
    QString error;
    {
        // Caption, cursor and the progress window come back however the run ends,
        // before any message is shown.
        struct Restore
        {
            QWidget *window;
            QString caption;
            ~Restore()
            {
                if (window)
                    window->setWindowTitle(caption);
                QApplication::restoreOverrideCursor();
            }
        } restore{mainWindow, mainWindow ? mainWindow->windowTitle() : QString()};
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (mainWindow)
            mainWindow->setWindowTitle(QCoreApplication::translate("Publish", "Publishing Project, please wait..."));

        TformPublishProgress progress(parent);
        progress.show();
        // Painted at once so the window appears before the run blocks the event loop.
        progress.repaint();
        try {
            TPublishRun run(*project, *profile);
            // Only AppError is caught; its message is kept and shown after the block, once the
            // progress window has closed.
            result = run.Execute(&progress);
        } catch (const AppError &e) {
            error = e.message();
        }
        // Without MayClose the progress window ignores close().
        progress.MayClose = true;
        progress.close();
    }
    // An error takes precedence over any result.
    if (!error.isEmpty())
        ShowProblem(error);
    else if (result == TPublishRun::rsMilestoneNotFound)
        UserInteraction::current().message(mkWarning, TPublishRun::NotFoundText());
    else
        UserInteraction::current().message(mkInformation, TPublishRun::PublishedText());
}

void ShowPublishSetup(QWidget *parent, TProject *project)
{
    TformPublishSetup dialog(project, parent);
    dialog.exec();
}

void RegisterPublishCommands()
{
    PublishHooks &hooks = PublishHooks::current();
    hooks.ShowSetup = &ShowPublishSetup;
    hooks.Publish = [](QWidget *parent, TProject *project, const QString &profileName) {
        // An unknown profile name is reported and no run is started.
        TPublishProfile *profile = project->Profiles->FindByName(profileName);
        if (!profile) {
            ShowProblem(QCoreApplication::translate("Publish", "There is no publish profile \"%1\".").arg(profileName));
            return;
        }
        RunPublish(parent, project, profile);
    };
}

} // namespace PublishCommands
