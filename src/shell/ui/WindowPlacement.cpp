/*
 * Saves a window's size, position and maximised flag to an INI file and restores them. On restore,
 * the rectangle is clamped and moved so that it stays usable on the screens present now.
 */
#include "WindowPlacement.h"

#include "IniFile.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void SaveWindowPlacement(const QWidget *window, const QString &iniFile)
{
    IniFile ini(iniFile);
    // normalGeometry holds the restored rectangle of a maximised window, so the size the user had
    // is what gets stored; geometry is the fallback when it is not valid.
    const QRect r = window->normalGeometry().isValid() ? window->normalGeometry() : window->geometry();
    const QString info = QStringLiteral("info");
    ini.writeInteger(info, QStringLiteral("left"), r.left());
    ini.writeInteger(info, QStringLiteral("top"), r.top());
    ini.writeInteger(info, QStringLiteral("width"), r.width());
    ini.writeInteger(info, QStringLiteral("height"), r.height());
    ini.writeBool(info, QStringLiteral("maximized"), window->isMaximized());
    ini.save();
}

void LoadWindowPlacement(QWidget *window, const QString &iniFile)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // For example, a 1920x1040 work area at 0,0 and an 800x600 window give a centred position of
    // 560,220.
    const int centredLeft = avail.left() + (avail.width() - window->width()) / 2;
    const int centredTop = avail.top() + (avail.height() - window->height()) / 2;
    if (!QFileInfo::exists(iniFile)) {
        window->move(centredLeft, centredTop);
        return;
    }
    const IniFile ini(iniFile);
    const QString info = QStringLiteral("info");
    QRect r(ini.readInteger(info, QStringLiteral("left"), centredLeft),
            ini.readInteger(info, QStringLiteral("top"), centredTop),
            ini.readInteger(info, QStringLiteral("width"), window->width()),
            ini.readInteger(info, QStringLiteral("height"), window->height()));
    // Sizes are held between a minimum and the work area: a stored width of 5000 on a 1920-wide
    // screen becomes 1920, and 50 becomes 200. qMax keeps the upper bound from falling below the
    // lower one on a tiny screen.
    r.setWidth(qBound(200, r.width(), qMax(200, avail.width())));
    r.setHeight(qBound(150, r.height(), qMax(150, avail.height())));
    bool visible = false;
    for (QScreen *s : QGuiApplication::screens())
        if (s->availableGeometry().intersects(r))
            visible = true;
    // The position resets only when no screen's work area overlaps the rectangle at all. The
    // clamped size is kept, while the centring uses the window's current size.
    if (!visible)
        r.moveTopLeft(QPoint(centredLeft, centredTop));
    window->setGeometry(r);
    // A missing key keeps the window's present maximised state.
    if (ini.readInteger(info, QStringLiteral("maximized"), window->isMaximized() ? 1 : 0) != 0)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
}
