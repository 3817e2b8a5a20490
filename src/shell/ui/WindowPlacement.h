#pragma once

#include <QString>

class QWidget;

// Keeps a window's normal rectangle and maximised state in section "info" of an
// INI file ("left", "top", "width", "height", "maximized").
void SaveWindowPlacement(const QWidget *window, const QString &iniFile);
// Restores what SaveWindowPlacement wrote; without the file the window is centred.
// A rectangle that no longer fits any screen is pulled back onto the primary one.
void LoadWindowPlacement(QWidget *window, const QString &iniFile);
