/*
 * Gets three answers from the operating system: a memory budget for texts, worked out once and
 * then reused, whether two paths reach the same file, and whether a path fails with a
 * symbolic-link loop.
 */
#include "SystemLimits.h"

#include <QFile>

#include <cerrno>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SystemLimits {

qint64 textMemoryBudget()
{
    static const qint64 budget = [] {
        const long pages = ::sysconf(_SC_PHYS_PAGES);
        const long pageSize = ::sysconf(_SC_PAGESIZE);
        // Example: 4,194,304 pages of 4096 bytes (16 GiB) give a 4 GiB budget; when sysconf fails,
        // 1 GiB is assumed instead.
        qint64 limit = pages > 0 && pageSize > 0 ? qint64(pages) * pageSize / 4 : qint64(1) << 30;
        rlimit rl{};
        if (::getrlimit(RLIMIT_AS, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY)
            limit = std::min<qint64>(limit, qint64(rl.rlim_cur) / 2);
        return std::max<qint64>(limit, 16 << 20);
    }();
    return budget;
}

bool sameFile(const QString &a, const QString &b)
{
    struct stat sa {}, sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool isLinkLoop(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) != 0 && errno == ELOOP;
}

} // namespace SystemLimits
