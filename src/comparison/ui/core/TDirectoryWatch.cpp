/*
 * Watches a folder, and optionally its sub-folders up to a fixed depth, through an inotify
 * descriptor that is read from the Qt event loop. Each setter restarts the watch when it is
 * active, so new filters and folders take effect at once. readEvents drains the descriptor, adds
 * watches for newly created folders and restarts a single-shot settle timer. OnChange is therefore
 * emitted once SettleTime passes without new events.
 */
#include "TDirectoryWatch.h"

#include "AppError.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

QString withSlash(const QString &path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

quint32 inotifyMask(int filters)
{
    // Deletion or move of a watched folder itself is always reported. Other bits follow the
    // filters, and IN_ATTRIB serves both attribute and time changes.
    quint32 mask = IN_DELETE_SELF | IN_MOVE_SELF;
    if (filters & (nfFilename | nfDirname))
        mask |= IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
    if (filters & (nfAttrib | nfSecurity))
        mask |= IN_ATTRIB;
    if (filters & (nfSize | nfLastWrite))
        mask |= IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB;
    return mask;
}

} // namespace

TDirectoryWatch::TDirectoryWatch(QObject *parent) : QObject(parent)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(SettleTime);
    connect(&m_settle, &QTimer::timeout, this, &TDirectoryWatch::OnChange);
}

TDirectoryWatch::~TDirectoryWatch()
{
    stop();
}

void TDirectoryWatch::SetDirectory(const QString &directory)
{
    // Clearing the folder also stops the watch, and a later SetActive(true) then throws until a
    // folder is set.
    if (directory.isEmpty()) {
        SetActive(false);
        m_directory.clear();
        return;
    }
    const QString value = withSlash(directory);
    if (value == m_directory)
        return;
    if (!QFileInfo(value).isDir())
        throw AppError(QStringLiteral("Invalid Directory: ") + value);
    m_directory = value;
    if (m_active) {
        stop();
        start();
    }
}

void TDirectoryWatch::SetNotifyFilters(int filters)
{
    if (filters == m_filters)
        return;
    m_filters = filters;
    if (m_active) {
        stop();
        start();
    }
}

void TDirectoryWatch::SetWatchSubDirs(bool value)
{
    if (value == m_subDirs)
        return;
    m_subDirs = value;
    if (m_active) {
        stop();
        start();
    }
}

void TDirectoryWatch::SetActive(bool value)
{
    if (value == m_active)
        return;
    if (!value) {
        stop();
        m_active = false;
        return;
    }
    if (m_directory.isEmpty() || !QFileInfo(m_directory).isDir())
        throw AppError(QStringLiteral("Invalid Directory: ") + m_directory);
    m_active = true;
    start();
}

void TDirectoryWatch::addWatches(const QString &path, int depth)
{
    const int wd = inotify_add_watch(m_fd, QFile::encodeName(path).constData(), inotifyMask(m_filters));
    if (wd >= 0)
        m_watched.insert(wd, withSlash(path));
    // A watch that cannot be added is skipped without error. Recursion stops past depth 32 and
    // never enters links, so a link loop cannot make it recurse endlessly.
    if (!m_subDirs || depth > 32)
        return;
    QDirIterator it(path, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
    while (it.hasNext())
        addWatches(it.next(), depth + 1);
}

void TDirectoryWatch::start()
{
    // Non-blocking, so the read loop in readEvents ends once the queue is empty instead of
    // waiting.
    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0)
        return; // no notifications on this system: the folder simply is not watched
    addWatches(m_directory, 0);
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &TDirectoryWatch::readEvents);
}

void TDirectoryWatch::stop()
{
    m_settle.stop();
    // The notifier is destroyed before the descriptor it listens on is closed.
    m_notifier.reset();
    m_watched.clear();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

void TDirectoryWatch::readEvents()
{
    alignas(inotify_event) char buffer[8192];
    bool any = false;
    QStringList created;
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        any = true;
        // Events have variable length: each header is followed by len bytes of name, so pos
        // advances by both.
        for (ssize_t pos = 0; pos + ssize_t(sizeof(inotify_event)) <= n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + pos);
            // A folder made (or moved in) below a watched one is watched from now on.
            if (m_subDirs && (event->mask & IN_ISDIR) && (event->mask & (IN_CREATE | IN_MOVED_TO)) && event->len > 0) {
                const auto it = m_watched.constFind(event->wd);
                if (it != m_watched.constEnd())
                    created.append(*it + QFile::decodeName(event->name));
            }
            // The kernel drops a watch when its folder goes away; its path is forgotten so later
            // events are not mapped to it.
            if (event->mask & IN_IGNORED)
                m_watched.remove(event->wd);
            pos += ssize_t(sizeof(inotify_event)) + ssize_t(event->len);
        }
    }
    // New folders are watched only after the whole buffer is parsed, and only if they still exist
    // and are not links by then.
    for (const QString &folder : std::as_const(created))
        if (QFileInfo(folder).isDir() && !QFileInfo(folder).isSymLink())
            addWatches(folder, 1);
    // Report once the burst is over.
    if (any)
        m_settle.start();
}
