#include "AppFolders.h"
#include "ErrorReportingApplication.h"

#include <QMainWindow>

int main(int argc, char **argv)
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
