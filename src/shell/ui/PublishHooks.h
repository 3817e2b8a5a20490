#pragma once

#include <QString>
#include <functional>

class QWidget;
class TProject;

// The main window's way to the publish dialog and the publish run, which live in a
// library above it. The program installs both; until then the commands do nothing.
struct PublishHooks
{
    std::function<void(QWidget *parent, TProject *project)> ShowSetup;
    std::function<void(QWidget *parent, TProject *project, const QString &profileName)> Publish;

    static PublishHooks &current();
};
