/*
 * Sets up a git working tree so that git merges project store files by running this program as a
 * merge driver. RunSetupGitCommand checks for the store's .project file and a git work tree, then
 * sets the driver's name and command in the local git config where they differ. It then creates or
 * extends .tws/.gitattributes and .tws/.gitignore. runGit wraps each git call and
 * MergeDriverCommand builds the shell command line. Progress goes to out, errors go to err with
 * exit code 2, and 0 means set up or already set up.
 */
#include "GitSetup.h"

#include "AppError.h"
#include "InputFile.h"
#include "MergeConflicts.h"
#include "PathUtils.h"
#include "StoreGitFiles.h"
#include "TextUtils.h"
#include "XmlDocument.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTextStream>

namespace {

// Value written to merge.tarnwell.name.
const char DriverName[] = "Tarnwell project files, item by item";

struct Git
{
    // Stays -1 when git did not start or did not exit normally.
    int exitCode = -1;
    QString output;
};

// Runs git in the project's folder; exit code -1 when git cannot be started.
Git runGit(const QString &root, const QStringList &arguments)
{
    QProcess process;
    process.setWorkingDirectory(root);
    // Only standard output is collected, so git's error text never mixes into the compared output.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(QStringLiteral("git"), arguments);
    Git result;
    if (!process.waitForStarted(30000))
        return result;
    // Closing stdin keeps git from waiting for input.
    process.closeWriteChannel();
    process.waitForFinished(60000);
    // A crash leaves exitCode at -1, the same as a failed start.
    if (process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.output = QString::fromUtf8(process.readAllStandardOutput());
    // One trailing newline is chopped so the output compares directly with "true" or a config
    // value.
    if (result.output.endsWith(QLatin1Char('\n')))
        result.output.chop(1);
    return result;
}

// Adds the lines text lacks, after what is there; false when nothing was missing.
bool addMissingLines(QString &text, const QStringList &lines)
{
    // The existing lines are trimmed only for comparison; text itself is never rewritten.
    QStringList have = text.split(QLatin1Char('\n'));
    for (QString &l : have)
        l = l.trimmed();
    bool added = false;
    for (const QString &line : lines) {
        // Wanted lines starting with # are never added, and a line already present after trimming
        // is skipped.
        if (line.startsWith(QLatin1Char('#')) || have.contains(line.trimmed()))
            continue;
        // Adds a newline first if the text does not end with one: "a" plus line "b" gives
        // "a\nb\n".
        if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
            text += QLatin1Char('\n');
        text += line + QLatin1Char('\n');
        added = true;
    }
    return added;
}

} // namespace

QString MergeDriverCommand(const QString &program)
{
    // Paths made only of these characters need no shell quoting.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./+-]+$"));
    QString quoted = program;
    if (!plain.match(program).hasMatch())
        quoted = QLatin1Char('\'') + QString(program).replace(QLatin1String("'"), QLatin1String("'\\''")) + QLatin1Char('\'');
    // %O, %A, %B and %P are git's placeholders for the ancestor, current and other versions and
    // the path.
    return quoted + QStringLiteral(" --merge %O %A %B %P");
}

int RunSetupGitCommand(const QString &root, const QString &program, QTextStream &out, QTextStream &err)
{
    const QString store = JoinPath(root, QStringLiteral(".tws"));
    const auto fail = [&](const QString &message) {
        // Control characters are escaped before paths from the message reach the terminal.
        err << "tarnwell: " << EscapeControlCharacters(message) << '\n';
        err.flush();
        return 2;
    };
    if (!QFileInfo::exists(JoinPath(store, QStringLiteral(".project"))))
        return fail(QStringLiteral("%1: no project found (%2 is missing)").arg(root, JoinPath(store, QStringLiteral(".project"))));
    const Git inside = runGit(root, {QStringLiteral("rev-parse"), QStringLiteral("--is-inside-work-tree")});
    if (inside.exitCode == -1)
        return fail(QStringLiteral("git cannot be started; is it installed?"));
    // The trimmed output must be exactly "true".
    if (inside.exitCode != 0 || inside.output != QLatin1String("true"))
        return fail(QStringLiteral("%1 is not in a git working tree (run \"git init\" there first)").arg(root));

    const QList<QPair<QString, QString>> settings{
        {QStringLiteral("merge.tarnwell.name"), QLatin1String(DriverName)},
        {QStringLiteral("merge.tarnwell.driver"), MergeDriverCommand(program)},
    };
    bool changed = false;
    for (const auto &[key, value] : settings) {
        const Git current = runGit(root, {QStringLiteral("config"), QStringLiteral("--local"), QStringLiteral("--get"), key});
        // A key that already holds the wanted value is neither rewritten nor reported.
        if (current.exitCode == 0 && current.output == value)
            continue;
        if (runGit(root, {QStringLiteral("config"), QStringLiteral("--local"), key, value}).exitCode != 0)
            return fail(QStringLiteral("git could not set %1").arg(key));
        out << "git config " << key << ' ' << value << '\n';
        changed = true;
    }

    // .gitignore lists the merge conflicts file, anchored with / to the store folder.
    const QList<QPair<QString, QByteArray>> files{
        {QStringLiteral(".gitattributes"), StoreGitAttributes()},
        {QStringLiteral(".gitignore"), QByteArrayLiteral("/") + MergeConflicts::FileName().toUtf8() + '\n'},
    };
    for (const auto &[name, wanted] : files) {
        const QString fileName = JoinPath(store, name);
        QByteArray bytes;
        QString reason;
        const InputFileStatus status = ReadInputFile(fileName, bytes, &reason);
        if (status == InputFileStatus::Failed)
            return fail(QStringLiteral("%1 %2").arg(fileName, reason));
        QString text = QString::fromUtf8(bytes);
        // A missing file gets the wanted text whole. An existing file only gets its missing lines,
        // and is not written at all when none are missing.
        if (status == InputFileStatus::Missing)
            text = QString::fromUtf8(wanted);
        else if (!addMissingLines(text, QString::fromUtf8(wanted).split(QLatin1Char('\n'), Qt::SkipEmptyParts)))
            continue;
        try {
            // A write failure is reported through fail with exit code 2.
            WriteFileAtomically(fileName, text.toUtf8());
        } catch (const AppError &e) {
            return fail(e.message());
        }
        out << (status == InputFileStatus::Missing ? "wrote " : "updated ") << QDir(root).relativeFilePath(fileName) << '\n';
        changed = true;
    }
    // "changed" covers both config and files, so the already-set-up message appears only when
    // nothing was written.
    if (!changed)
        out << "Git is already set up for Tarnwell here.\n";
    else
        out << "Commit .tws/.gitattributes and .tws/.gitignore; every clone runs tarnwell --setup-git once.\n";
    out.flush();
    return 0;
}
