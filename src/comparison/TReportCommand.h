#pragma once

#include <QString>
#include <QStringList>

// Duoscan's command-line mode: compare two files or two folder trees without a
// window and write the difference report, the folder report or unified diffs.
//   duoscan --report OUT [options] FILE1 FILE2 | DIR1 DIR2
//   duoscan --unified[=N] [--report OUT] [options] FILE1 FILE2 | DIR1 DIR2
// Runs without a display and without an application object.
class TReportCommand
{
public:
    enum ExitCode { Equal = 0, Different = 1, Trouble = 2 };

    // True when the arguments ask for the command-line mode rather than the window:
    // --report, --unified, --help or one of the comparison options.
    static bool wanted(int argc, char **argv);
    // Runs it; arguments as in QCoreApplication::arguments() (program first).
    // Returns the exit code.
    static int run(const QStringList &arguments);
    static QString helpText();
};
