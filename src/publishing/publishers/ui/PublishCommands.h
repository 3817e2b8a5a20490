#pragma once

#include <QString>

class QWidget;
class TProject;
class TPublishProfile;

// The publish dialog and the publish run as the main window starts them.
namespace PublishCommands {
// Publishes with the progress window: hourglass cursor, the main window's caption
// "Publishing Project, please wait...", both restored however the run ends; the
// outcome or the error is shown through UserInteraction.
void RunPublish(QWidget *parent, TProject *project, TPublishProfile *profile);
// "Publish Project", modal.
void ShowPublishSetup(QWidget *parent, TProject *project);
// Lets the main window's "Publish" command and profile list reach both.
void RegisterPublishCommands();
} // namespace PublishCommands
