#pragma once

#include <QString>
#include <QStringList>

// Duoscan's command-line mode: compare two files without a window and write the
// difference report.
//   duoscan --report OUT [--ignore-case] [--ignore-blanks] [--diffs-only] FILE1 FILE2
// Runs without a display; needs only a QCoreApplication (or none).
class TReportCommand
{
public:
    enum ExitCode { Equal = 0, Different = 1, Trouble = 2 };

    // True when the arguments ask for the command-line mode rather than the window:
    // --report, --help or one of the comparison options.
    static bool wanted(int argc, char **argv);
    // Runs it; arguments as in QCoreApplication::arguments() (program first).
    // Returns the exit code.
    static int run(const QStringList &arguments);
    static QString helpText();
};
