/*
 * Derives the application folders from the program folder and keeps one process-wide copy.
 * compute() builds each path from the program folder with "/" separators and a trailing "/", then
 * moves Config and Temp to per-user standard locations when writableFolder() rejects them.
 * initialize() overwrites the static copy that current() returns, so current() gives empty strings
 * until initialize() has run.
 */
#include "AppFolders.h"

#include "PathUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

AppFolders &instance()
{
    static AppFolders folders;
    return folders;
}

// A folder we may write to: it exists and is writable, or it can be made in a
// writable parent.
bool writableFolder(const QString &folder)
{
    const QFileInfo fi(folder);
    if (fi.exists())
        return fi.isDir() && fi.isWritable();
    // A folder that does not exist yet is judged by its parent. cleanPath drops the trailing "/"
    // first, so ".../Config/" is judged by the program folder rather than by Config itself.
    const QFileInfo parent(QFileInfo(QDir::cleanPath(folder)).path());
    return parent.isDir() && parent.isWritable();
}

} // namespace

AppFolders AppFolders::compute(const QString &programFolder, const QString &appName)
{
    AppFolders f;
    f.AppFolder = AddTrailingSeparator(QDir::fromNativeSeparators(programFolder));
    f.ConfigFolder = f.AppFolder + QLatin1String("Config/");
    f.DataFolder = f.AppFolder + QLatin1String("Data/");
    f.DefaultsFolder = f.DataFolder + QLatin1String("defaults/");
    f.TempFolder = f.AppFolder + QLatin1String("Temp/");
    f.GfxFolder = f.DataFolder + QLatin1String("Gfx/");
    f.WelcomePageFolder = f.AppFolder + QLatin1String("Welcomepage/");
    // Only Config and Temp are checked; Data, defaults, Gfx and Welcomepage stay under the program
    // folder even when it is read-only.
    if (!writableFolder(f.ConfigFolder)) {
        f.ConfigFolder = AddTrailingSeparator(
            JoinPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation), appName));
    }
    if (!writableFolder(f.TempFolder)) {
        f.TempFolder = AddTrailingSeparator(
            JoinPath(JoinPath(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation), appName),
                     QStringLiteral("Temp")));
    }
    return f;
}

void AppFolders::initialize(const QString &programFolder, const QString &appName)
{
    instance() = compute(programFolder, appName);
}

const AppFolders &AppFolders::current()
{
    return instance();
}
