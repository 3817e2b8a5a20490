#include "AppFolders.h"
#include "ExportDiagramCommand.h"
#include "PathUtils.h"
#include "RegisterEditorPages.h"
#include "ItemPropertyDialogs.h"
#include "ProjectChecker.h"
#include "PublishCommand.h"
#include "PublishCommands.h"
#include "ErrorReportingApplication.h"
#include "GitSetup.h"
#include "MergeCommand.h"
#include "TAppInfoReader.h"
#include "TarnwellCommandLine.h"
#include "TformMain.h"
#include "TmoduleMain.h"
#include "WidgetUserInteraction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>

static bool haveDisplay()
{
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsSet("DISPLAY")
           || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

// "tarnwell --check ROOT": reads the project without a window and reports problems.
static int runCheck(int argc, char **argv, const QString &root, bool verbose)
{
    QCoreApplication app(argc, argv);
    TarnwellCommandLine::applyApplicationNames();
    AppFolders::initialize(QCoreApplication::applicationDirPath(), QStringLiteral("tarnwell"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    return ProjectChecker(QDir(root).absolutePath()).Run(out, err, verbose);
}

// "tarnwell --publish ROOT [--profile NAME]": publishes without a window. Documents
// are laid out with fonts, which takes a GUI application; it never needs a display.
static int runPublish(int argc, char **argv, const QString &root, const QString &profile)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TAppInfoReader::initialize(JoinPath(QCoreApplication::applicationDirPath(), QStringLiteral("metainf")));
    TarnwellCommandLine::applyApplicationNames();
    AppFolders::initialize(QCoreApplication::applicationDirPath(), QStringLiteral("tarnwell"));
    QTextStream err(stderr);
    return RunPublishCommand(root, profile, err);
}

// "tarnwell --export-diagram ROOT ITEM OUT": a diagram to a picture without a
// window; like publishing it needs fonts, not a display.
static int runExportDiagram(int argc, char **argv, const TarnwellCommandLine &commandLine)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TarnwellCommandLine::applyApplicationNames();
    AppFolders::initialize(QCoreApplication::applicationDirPath(), QStringLiteral("tarnwell"));
    QTextStream err(stderr);
    return RunExportDiagramCommand(commandLine.projectRoot, commandLine.diagramItem, commandLine.pictureFile, err);
}

// "tarnwell --merge BASE OURS THEIRS [PATH]" (git's merge driver) and
// "tarnwell --setup-git ROOT": no window, no project needed.
static int runGitForm(int argc, char **argv, const TarnwellCommandLine &commandLine)
{
    QCoreApplication app(argc, argv);
    TarnwellCommandLine::applyApplicationNames();
    AppFolders::initialize(QCoreApplication::applicationDirPath(), QStringLiteral("tarnwell"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (commandLine.mode == TarnwellCommandLine::Merge) {
        const QStringList &f = commandLine.mergeFiles;
        return RunMergeCommand(f.at(0), f.at(1), f.at(2), f.value(3), err);
    }
    // Plain "tarnwell" when that is this program, so the setting outlives a new install path.
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("tarnwell"));
    const QString program = !onPath.isEmpty() && QFileInfo(onPath).canonicalFilePath() == self ? QStringLiteral("tarnwell") : self;
    return RunSetupGitCommand(QDir(commandLine.projectRoot).absolutePath(), program, out, err);
}

int main(int argc, char **argv)
{
    // The forms that need no window are told apart before anything needs a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const TarnwellCommandLine commandLine = TarnwellCommandLine::parse(arguments);
    switch (commandLine.mode) {
    case TarnwellCommandLine::Invalid:
        std::fprintf(stderr, "tarnwell: %s\nSee \"tarnwell --help\" for the forms it takes.\n",
                     qPrintable(commandLine.error));
        return 2;
    case TarnwellCommandLine::ShowHelp:
        std::fputs(qPrintable(TarnwellCommandLine::helpText()), stdout);
        return 0;
    case TarnwellCommandLine::ShowVersion: {
        QCoreApplication app(argc, argv);
        TAppInfoReader::initialize(JoinPath(QCoreApplication::applicationDirPath(), QStringLiteral("metainf")));
        std::printf("%s\n", qPrintable(TarnwellCommandLine::versionText()));
        return 0;
    }
    case TarnwellCommandLine::Check:
        return runCheck(argc, argv, commandLine.projectRoot, commandLine.verbose);
    case TarnwellCommandLine::Publish:
        return runPublish(argc, argv, commandLine.projectRoot, commandLine.profile);
    case TarnwellCommandLine::ExportDiagram:
        return runExportDiagram(argc, argv, commandLine);
    case TarnwellCommandLine::Merge:
    case TarnwellCommandLine::SetupGit:
        return runGitForm(argc, argv, commandLine);
    case TarnwellCommandLine::OpenWindow:
        break;
    }

    if (!haveDisplay()) {
        std::fprintf(stderr, "tarnwell: no display found (DISPLAY and WAYLAND_DISPLAY are not set).\n"
                             "Start it from a desktop session, under xvfb-run, or with QT_QPA_PLATFORM=offscreen.\n"
                             "See \"tarnwell --help\" for the forms that need no window.\n");
        return 2;
    }
    ErrorReportingApplication app(argc, argv);
    TAppInfoReader::initialize(JoinPath(QCoreApplication::applicationDirPath(), QStringLiteral("metainf")));
    // The taskbar text is the application title.
    TarnwellCommandLine::applyApplicationNames();
    AppFolders::initialize(QCoreApplication::applicationDirPath(), QStringLiteral("tarnwell"));

    RegisterEditorPages();
    PublishCommands::RegisterPublishCommands();
    WidgetUserInteraction interaction;
    interaction.setPropertyEditor(&ItemPropertyDialogs::edit);
    UserInteraction::install(&interaction);

    // The commands exist before the window whose menus show them.
    TmoduleMain module;
    TformMain window(&module);
    interaction.setParentWidget(&window);
    if (!commandLine.projectRoot.isEmpty())
        window.setStartupProject(QDir(commandLine.projectRoot).absolutePath());
    window.show();
    const int rc = app.exec();
    UserInteraction::install(nullptr);
    return rc;
}
