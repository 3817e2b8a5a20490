/*
 * Hands the review's snapshot and the current file to an external compare program. The snapshot is
 * written to a fixed file in the temporary folder, and the program is then started detached with
 * both paths. ProgramPath uses the path set through SetProgramPath if there is one, otherwise a
 * file in the application folder. ResultMessage turns the outcome into text for the user, empty on
 * success.
 */
#include "TReviewCompare.h"

#include "AppError.h"
#include "AppFolders.h"
#include "XmlDocument.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {
// A function-local static, created on first use and kept for the life of the process; empty means
// no override.
QString &programOverride()
{
    static QString path;
    return path;
}
} // namespace

QString TReviewCompare::CompareFileName()
{
    return AppFolders::current().TempFolder + QStringLiteral("Current File.compare");
}

QString TReviewCompare::ProgramPath()
{
    if (!programOverride().isEmpty())
        return programOverride();
    return AppFolders::current().AppFolder + QStringLiteral("duoscan");
}

void TReviewCompare::SetProgramPath(const QString &path)
{
    programOverride() = path;
}

TReviewCompare::Result TReviewCompare::Compare(const QStringList &snapshot, const QString &currentFile)
{
    const QString compareFile = CompareFileName();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(QFileInfo(compareFile).absolutePath()))
        throw AppError(QStringLiteral("Unable to create the folder of %1").arg(compareFile));
    // LF line ends like the source files here, so unchanged lines compare equal.
    QByteArray bytes;
    for (const QString &line : snapshot) {
        bytes += line.toUtf8();
        bytes += '\n';
    }
    WriteFileAtomically(compareFile, bytes);

    const QString program = ProgramPath();
    const QFileInfo info(program);
    // The snapshot has already been written at this point, so it is rewritten even when the
    // program is missing.
    if (!info.exists() || !info.isExecutable() || info.isDir())
        return NotInstalled;
    // An argument list and no shell: no character of either path can run a command.
    if (!QProcess::startDetached(program, {compareFile, currentFile}))
        return StartFailed;
    return Started;
}

QString TReviewCompare::ResultMessage(Result result)
{
    switch (result) {
    case Started:
        return QString();
    case NotInstalled:
        return QStringLiteral("Duoscan is not installed beside Tarnwell (%1).").arg(ProgramPath());
    case StartFailed:
        return QStringLiteral("Duoscan could not be started (%1).").arg(ProgramPath());
    }
    // Reached only for a value outside the enum.
    return QString();
}
