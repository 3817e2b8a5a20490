#include "TformMain.h"

#include "AppFolders.h"
#include "TAppInfoReader.h"
#include "WindowPlacement.h"

#include <QCloseEvent>
#include <QDir>

TformMain::TformMain(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("formMain"));
    setWindowTitle(AppInfo().FormatCaption(QString(), QString()));
    resize(1100, 720);
}

void TformMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_firstShow)
        return;
    m_firstShow = false;
    LoadWindowPlacement(this, AppFolders::current().ConfigFolder + QLatin1String("Desktop.ini"));
}

void TformMain::closeEvent(QCloseEvent *event)
{
    // Shut-down must complete even when the config folder cannot be written.
    const QString config = AppFolders::current().ConfigFolder;
    if (QDir().mkpath(config))
        SaveWindowPlacement(this, config + QLatin1String("Desktop.ini"));
    event->accept();
}
