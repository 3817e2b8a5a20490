#include "TReportCommand.h"

#include "TDiff.h"
#include "TDiffReport.h"
#include "TDiffRows.h"
#include "TTextFile.h"
#include "TFileHashes.h"
#include "TSequentialLines.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>
#include <cstring>

namespace {

void complain(const QString &message)
{
    const QByteArray text = QStringLiteral("duoscan: %1\n").arg(message).toLocal8Bit();
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    std::fflush(stderr);
}

bool isModeArgument(const char *arg)
{
    static const char *const names[] = {"--help", "-h", "--ignore-case", "--ignore-blanks",
                                        "--diffs-only"};
    if (std::strcmp(arg, "--report") == 0 || std::strncmp(arg, "--report=", 9) == 0)
        return true;
    for (const char *name : names)
        if (std::strcmp(arg, name) == 0)
            return true;
    return false;
}

} // namespace

bool TReportCommand::wanted(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            return false;
        if (isModeArgument(argv[i]))
            return true;
    }
    return false;
}

QString TReportCommand::helpText()
{
    return QStringLiteral(
        "Usage: duoscan [FILE1 FILE2 | DIR1 DIR2]\n"
        "       duoscan --report OUT [--ignore-case] [--ignore-blanks] [--diffs-only] FILE1 FILE2\n"
        "       duoscan --help\n"
        "       duoscan --version\n"
        "\n"
        "Duoscan compares two text files side by side. Without --report it starts the\n"
        "program window and hands FILE1 and FILE2 to it.\n"
        "\n"
        "Options:\n"
        "  --report OUT     Compare FILE1 with FILE2 without a window and write the\n"
        "                   difference report to OUT (\"-\" writes it to standard output).\n"
        "  --ignore-case    Lines that differ only in letter case count as equal.\n"
        "  --ignore-blanks  Spaces and tabs are ignored wherever they stand.\n"
        "  --diffs-only     Build the rows with the common lines left out, as \"Show\n"
        "                   Diffs Only\" does; the report lists the same runs either way.\n"
        "  -h, --help       Show this help and exit.\n"
        "  --version        Show the version and exit.\n"
        "\n"
        "Exit status with --report: 0 when the files are equal (under the options given),\n"
        "1 when they differ, 2 on trouble (a file missing or unreadable, a bad argument,\n"
        "the report not written); the reason goes to standard error.\n");
}

int TReportCommand::run(const QStringList &arguments)
{
    QString output;
    bool haveOutput = false, ignoreCase = false, ignoreBlanks = false, diffsOnly = false;
    QStringList files;
    bool optionsEnded = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        if (optionsEnded || arg == QLatin1String("-") || !arg.startsWith(QLatin1Char('-'))) {
            files.append(arg);
        } else if (arg == QLatin1String("--")) {
            optionsEnded = true;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            const QByteArray text = helpText().toLocal8Bit();
            std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
            std::fflush(stdout);
            return Equal;
        } else if (arg == QLatin1String("--report")) {
            if (i + 1 >= arguments.size()) {
                complain(QStringLiteral("--report needs the name of the report file (or - for standard output)"));
                return Trouble;
            }
            output = arguments.at(++i);
            haveOutput = true;
        } else if (arg.startsWith(QLatin1String("--report="))) {
            output = arg.mid(9);
            haveOutput = true;
        } else if (arg == QLatin1String("--ignore-case")) {
            ignoreCase = true;
        } else if (arg == QLatin1String("--ignore-blanks")) {
            ignoreBlanks = true;
        } else if (arg == QLatin1String("--diffs-only")) {
            diffsOnly = true;
        } else {
            complain(QStringLiteral("unknown option %1 (see duoscan --help)").arg(arg));
            return Trouble;
        }
    }
    if (!haveOutput || output.isEmpty()) {
        complain(QStringLiteral("the comparison options need --report OUT (see duoscan --help)"));
        return Trouble;
    }
    if (files.size() != 2) {
        complain(QStringLiteral("--report needs exactly two files to compare, %1 given (see duoscan --help)")
                     .arg(files.size()));
        return Trouble;
    }

    // The files are hashed and later reported straight from disk, never held whole.
    TFileHashes hashes1, hashes2;
    QString error;
    if (!hashes1.compute(files.at(0), ignoreCase, ignoreBlanks, &error)
        || !hashes2.compute(files.at(1), ignoreCase, ignoreBlanks, &error)) {
        complain(error);
        return Trouble;
    }
    const qint32 n1 = qint32(hashes1.Hashes.size()), n2 = qint32(hashes2.Hashes.size());

    TDiffRows rows;
    bool equal = false;
    {
        TDiff diff;
        if (!diff.Compare(hashes1.Hashes.data(), hashes2.Hashes.data(), n1, n2)) {
            complain(QStringLiteral("the comparison did not finish"));
            return Trouble;
        }
        hashes1.Hashes = {};
        hashes2.Hashes = {};
        equal = diff.ChangeCount() == 0;
        rows.build(diff.Changes(), n1, n2, diffsOnly);
    }

    TSequentialLines lines1, lines2;
    if (!lines1.open(files.at(0), hashes1.Encoding, &error) || !lines2.open(files.at(1), hashes2.Encoding, &error)) {
        complain(error);
        return Trouble;
    }
    TDiffReportHeader header;
    header.Path1 = QFileInfo(files.at(0)).absoluteFilePath();
    header.Path2 = QFileInfo(files.at(1)).absoluteFilePath();
    header.Modified1 = hashes1.LastModified;
    header.Modified2 = hashes2.LastModified;
    header.Created = QDateTime::currentDateTime();
    header.Locale = QLocale::system();
    const TDiffReport::RowText text = [&](qsizetype row, int side) {
        const TDiffRow &r = rows.row(row);
        return side == 1 ? lines1.lineUtf8(r.Line1) : lines2.lineUtf8(r.Line2);
    };

    // The report reads the files a second time; it is only sound if they did not change.
    const auto unchanged = [&] {
        if (lines1.failed() || lines2.failed()
            || QFileInfo(files.at(0)).lastModified() != hashes1.LastModified
            || QFileInfo(files.at(1)).lastModified() != hashes2.LastModified) {
            complain(QStringLiteral("a file changed or could not be read again while the report was written"));
            return false;
        }
        return true;
    };

    if (output == QLatin1String("-")) {
        QFile out;
        if (!out.open(stdout, QIODevice::WriteOnly) || !TDiffReport::write(out, header, rows, text)
            || !out.flush()) {
            complain(QStringLiteral("cannot write the report to standard output: %1").arg(out.errorString()));
            return Trouble;
        }
    } else {
        QSaveFile out(output);
        if (!out.open(QIODevice::WriteOnly) || !TDiffReport::write(out, header, rows, text)) {
            complain(QStringLiteral("cannot write the report \"%1\": %2").arg(output, out.errorString()));
            return Trouble;
        }
        if (!unchanged())
            return Trouble; // the report file is left as it was
        if (!out.commit()) {
            complain(QStringLiteral("cannot write the report \"%1\": %2").arg(output, out.errorString()));
            return Trouble;
        }
    }
    if (output == QLatin1String("-") && !unchanged())
        return Trouble;
    return equal ? Equal : Different;
}
