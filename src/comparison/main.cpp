#include "AppFolders.h"
#include "ErrorReportingApplication.h"
#include "TReportCommand.h"

#include <QCoreApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    // The report mode needs no display, so it never constructs a QApplication.
    if (TReportCommand::wanted(argc, argv)) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("Duoscan"));
        return TReportCommand::run(QCoreApplication::arguments());
    }

    ErrorReportingApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Duoscan"));
    AppFolders::initialize(QCoreApplication::applicationDirPath(), QStringLiteral("duoscan"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Duoscan - comparison not available in this build"));
    window.resize(900, 600);
    window.show();
    return app.exec();
}
