/*
 * Keeps one lock file per open project in a per-user folder, so that a second process opening the
 * same project can see that it is taken and by whom. The file is named by the SHA-1 hex digest of
 * the project's canonical path, so different spellings of one folder share a marker. QLockFile
 * does the locking and records the holder's process id and host.
 */
#include "ProjectLock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

namespace {
// Folder set by setMarkerFolder; while it is empty, markerFolder picks a default.
QString g_markerFolder;

QString canonicalRoot(const QString &root)
{
    // canonicalFilePath is empty for a folder that does not exist, so the cleaned absolute path
    // keeps the key stable instead; "/p/a/../b" gives "/p/b".
    const QFileInfo fi(root);
    const QString canonical = fi.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : canonical;
}
} // namespace

ProjectLock::ProjectLock() = default;

ProjectLock::~ProjectLock() = default;

QString ProjectLock::markerFolder()
{
    if (!g_markerFolder.isEmpty())
        return g_markerFolder;
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    return base + QStringLiteral("/tarnwell-projects");
}

void ProjectLock::setMarkerFolder(const QString &folder)
{
    g_markerFolder = folder;
}

QString ProjectLock::markerFile(const QString &root)
{
    const QByteArray key = QCryptographicHash::hash(canonicalRoot(root).toUtf8(), QCryptographicHash::Sha1).toHex();
    return markerFolder() + QLatin1Char('/') + QString::fromLatin1(key) + QStringLiteral(".lock");
}

bool ProjectLock::tryLock(const QString &root)
{
    // Drops any marker this object holds first, so a failed call leaves it holding none.
    unlock();
    // The folder may not exist yet; if it cannot be made, tryLock below fails.
    QDir().mkpath(markerFolder());
    auto lock = std::make_unique<QLockFile>(markerFile(root));
    // Only a dead holder makes a marker stale, never its age: a window may stay
    // open for days.
    lock->setStaleLockTime(0);
    // Zero wait: a marker held by a live process fails at once instead of blocking.
    if (!lock->tryLock(0))
        return false;
    // Kept until unlock or destruction, when QLockFile removes the marker.
    m_lock = std::move(lock);
    return true;
}

void ProjectLock::unlock()
{
    m_lock.reset();
}

bool ProjectLock::isLocked() const
{
    return m_lock && m_lock->isLocked();
}

QString ProjectLock::holder(const QString &root)
{
    QLockFile lock(markerFile(root));
    qint64 pid = 0;
    QString host;
    QString app;
    // Reads the info stored in the lock file without taking it; false when there is no readable
    // marker.
    if (!lock.getLockInfo(&pid, &host, &app))
        return QString();
    return host.isEmpty() ? QStringLiteral("process %1").arg(pid) : QStringLiteral("process %1 on %2").arg(pid).arg(host);
}
