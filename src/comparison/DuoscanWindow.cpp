// The window side of the duoscan program, built as a module that main.cpp loads
// only when no report is asked for: the report mode then starts without the GUI
// libraries, which keeps it quick to start and small in memory.
#include "AppFolders.h"
#include "DuoscanIcons.h"
#include "ErrorReportingApplication.h"
#include "TMainForm.h"
#include "WidgetUserInteraction.h"

#include <QCoreApplication>

extern "C" Q_DECL_EXPORT int duoscanWindowMain(int argc, char **argv)
{
    ErrorReportingApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Duoscan"));
    QGuiApplication::setDesktopFileName(QStringLiteral("duoscan"));
    QApplication::setWindowIcon(DuoscanAppIcon());
    AppFolders::initialize(QCoreApplication::applicationDirPath(), QStringLiteral("duoscan"));

    TMainForm window(AppFolders::current().ConfigFolder + QStringLiteral("Duoscan.ini"));
    WidgetUserInteraction ui(&window);
    UserInteraction *previous = UserInteraction::install(&ui);
    window.show();
    window.Start(QCoreApplication::arguments().mid(1));
    const int result = app.exec();
    UserInteraction::install(previous);
    return result;
}
