#include "TReportCommand.h"

#include "TDiff.h"
#include "TDiffReport.h"
#include "TDiffRows.h"
#include "TTextFile.h"
#include "TLinePairing.h"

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

    // Each file is read once (a pipe as a stream), split and hashed in the same pass;
    // the report is written from what was read.
    TTextLoadOptions options;
    options.Hash = true;
    options.IgnoreCase = ignoreCase;
    options.IgnoreBlanks = ignoreBlanks;
    TTextFile file1, file2;
    QString error;
    if (!file1.load(files.at(0), &error, options) || !file2.load(files.at(1), &error, options)) {
        complain(error);
        return Trouble;
    }
    if (file1.lineCount() >= TDiff::MaxDLimit || file2.lineCount() >= TDiff::MaxDLimit) {
        complain(QStringLiteral("\"%1\" holds too many lines to compare")
                     .arg(files.at(file1.lineCount() >= TDiff::MaxDLimit ? 0 : 1)));
        return Trouble;
    }
    const qint32 n1 = qint32(file1.lineCount()), n2 = qint32(file2.lineCount());

    TDiffRows rows;
    bool equal = false;
    {
        TDiff diff;
        if (!diff.Compare(file1.hashes().data(), file2.hashes().data(), n1, n2)) {
            complain(QStringLiteral("the comparison did not finish"));
            return Trouble;
        }
        file1.dropHashes();
        file2.dropHashes();
        equal = diff.ChangeCount() == 0;
        std::vector<TDiffChange> changes = diff.Changes();
        PairSimilarLines(changes, file1, file2);
        rows.build(changes, n1, n2, diffsOnly);
    }

    TDiffReportHeader header;
    header.Path1 = QFileInfo(files.at(0)).absoluteFilePath();
    header.Path2 = QFileInfo(files.at(1)).absoluteFilePath();
    header.Modified1 = file1.lastModified();
    header.Modified2 = file2.lastModified();
    header.Created = QDateTime::currentDateTime();
    header.Locale = QLocale::system();
    const TDiffReport::RowText text = TDiffReport::fileText(rows, file1, file2);

    if (output == QLatin1String("-")) {
        QFile out;
        if (!out.open(stdout, QIODevice::WriteOnly) || !TDiffReport::write(out, header, rows, text)
            || !out.flush()) {
            complain(QStringLiteral("cannot write the report to standard output: %1").arg(out.errorString()));
            return Trouble;
        }
        return equal ? Equal : Different;
    }

    // A regular file (or a new one) is replaced atomically. Anything else - a FIFO, a
    // device - is written straight into: replacing it would destroy it. A symbolic
    // link is followed, so the file it names is written rather than the link replaced.
    QString target = output;
    QFileInfo info(output);
    if (info.isSymLink())
        target = info.exists() ? info.canonicalFilePath() : info.symLinkTarget();
    info = QFileInfo(target);
    if (info.isDir()) {
        complain(QStringLiteral("cannot write the report \"%1\": it is a folder").arg(output));
        return Trouble;
    }
    if (info.exists() && !info.isFile()) {
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !TDiffReport::write(out, header, rows, text)) {
            complain(QStringLiteral("cannot write the report \"%1\": %2").arg(output, out.errorString()));
            return Trouble;
        }
        return equal ? Equal : Different;
    }
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || !TDiffReport::write(out, header, rows, text) || !out.commit()) {
        complain(QStringLiteral("cannot write the report \"%1\": %2").arg(output, out.errorString()));
        return Trouble;
    }
    return equal ? Equal : Different;
}
