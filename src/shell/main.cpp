#include "AppFolders.h"
#include "PathUtils.h"
#include "RegisterEditorPages.h"
#include "ItemPropertyDialogs.h"
#include "ProjectChecker.h"
#include "PublishCommand.h"
#include "PublishCommands.h"
#include "ErrorReportingApplication.h"
#include "TAppInfoReader.h"
#include "TformMain.h"
#include "TmoduleMain.h"
#include "WidgetUserInteraction.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>

static bool haveDisplay()
{
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsSet("DISPLAY")
           || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

// "tarnwell --check ROOT": reads the project without a window and reports problems.
static int runCheck(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: tarnwell --check PROJECT_ROOT\n");
        return 2;
    }
    AppFolders::initialize(QCoreApplication::applicationDirPath(), QStringLiteral("tarnwell"));
    QTextStream out(stdout);
    return ProjectChecker(QDir(QString::fromLocal8Bit(argv[2])).absolutePath()).Run(out);
}

// "tarnwell --publish ROOT [--profile NAME]": publishes without a window.
static int runPublish(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool withProfile = args.size() == 5 && args.at(3) == QLatin1String("--profile");
    if (args.size() != 3 && !withProfile) {
        std::fprintf(stderr, "usage: tarnwell --publish PROJECT_ROOT [--profile NAME]\n");
        return 2;
    }
    AppFolders::initialize(QCoreApplication::applicationDirPath(), QStringLiteral("tarnwell"));
    QTextStream err(stderr);
    return RunPublishCommand(args.at(2), withProfile ? args.at(4) : QString(), err);
}

int main(int argc, char **argv)
{
    if (argc >= 2 && qstrcmp(argv[1], "--check") == 0)
        return runCheck(argc, argv);
    if (argc >= 2 && qstrcmp(argv[1], "--publish") == 0)
        return runPublish(argc, argv);
    if (!haveDisplay()) {
        std::fprintf(stderr, "tarnwell: no display found (DISPLAY and WAYLAND_DISPLAY are not set).\n"
                             "Start it from a desktop session, under xvfb-run, or with QT_QPA_PLATFORM=offscreen.\n");
        return 2;
    }
    ErrorReportingApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tarnwell"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TW_VERSION));

    TAppInfoReader::initialize(JoinPath(QCoreApplication::applicationDirPath(), QStringLiteral("metainf")));
    AppFolders::initialize(QCoreApplication::applicationDirPath(), QStringLiteral("tarnwell"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Tarnwell, a workbench that documents and steers a software project."));
    parser.addHelpOption();
    parser.addVersionOption();
    // Handled before the application starts (runCheck); listed here for --help.
    parser.addOption(QCommandLineOption(QStringLiteral("check"),
                                        QStringLiteral("Check the project in ROOT without a window and exit."),
                                        QStringLiteral("ROOT")));
    parser.addOption(QCommandLineOption(QStringLiteral("publish"),
                                        QStringLiteral("Publish the project in ROOT without a window and exit "
                                                       "(0 published, 1 failed, 2 no project or profile)."),
                                        QStringLiteral("ROOT")));
    parser.addOption(QCommandLineOption(QStringLiteral("profile"),
                                        QStringLiteral("With --publish: the profile to publish (default: the active one)."),
                                        QStringLiteral("NAME")));
    parser.addPositionalArgument(QStringLiteral("project"), QStringLiteral("Project root folder to open."),
                                 QStringLiteral("[PROJECT_ROOT]"));
    parser.process(app);

    RegisterEditorPages();
    PublishCommands::RegisterPublishCommands();
    WidgetUserInteraction interaction;
    interaction.setPropertyEditor(&ItemPropertyDialogs::edit);
    UserInteraction::install(&interaction);

    // The commands exist before the window whose menus show them.
    TmoduleMain module;
    TformMain window(&module);
    interaction.setParentWidget(&window);
    if (!parser.positionalArguments().isEmpty())
        window.setStartupProject(QDir(parser.positionalArguments().constFirst()).absolutePath());
    window.show();
    const int rc = app.exec();
    UserInteraction::install(nullptr);
    return rc;
}
