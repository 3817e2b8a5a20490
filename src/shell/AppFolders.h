#pragma once

#include <QString>

// The application folders, all derived from the folder of the program file and
// each ending with "/". Computed once at start-up; no folder is created then.
// When the program folder cannot be written (an installed copy), "Config/" and
// "Temp/" move to the user's XDG config and cache folders.
struct AppFolders
{
    QString AppFolder;
    QString ConfigFolder;
    QString DataFolder;
    QString DefaultsFolder;
    QString TempFolder;
    QString GfxFolder;
    QString WelcomePageFolder;

    // The folders for a program in programFolder; appName names the fallback
    // folders ("tarnwell" gives ~/.config/tarnwell/).
    static AppFolders compute(const QString &programFolder, const QString &appName);

    // The process-wide folders; initialize() is called once before any window.
    static void initialize(const QString &programFolder, const QString &appName);
    static const AppFolders &current();
};
