// The window side of the duoscan program, built as a module that main.cpp loads
// only when no report is asked for: the report mode then starts without the GUI
// libraries, which keeps it quick to start and small in memory.
#include "AppFolders.h"
#include "ErrorReportingApplication.h"

#include <QCoreApplication>
#include <QMainWindow>

extern "C" Q_DECL_EXPORT int duoscanWindowMain(int argc, char **argv)
{
    ErrorReportingApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Duoscan"));
    AppFolders::initialize(QCoreApplication::applicationDirPath(), QStringLiteral("duoscan"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Duoscan - comparison not available in this build"));
    window.resize(900, 600);
    window.show();
    return app.exec();
}
