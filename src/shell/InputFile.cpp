/*
 * Reads files that come from outside the program into memory, with checks before and after
 * opening. ReadInputFile() sends names starting with ":" to Qt's resource system. For other names
 * it uses stat() to refuse anything but a regular file within the limit, opens without blocking,
 * checks the open descriptor again, and reads in a loop whose buffer never exceeds limit plus one
 * byte. Each failure on that path goes through one lambda that empties bytes and sets reason to a
 * short phrase from reasonFor(), typeProblem() or tooLarge().
 */
#include "InputFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString reasonFor(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("does not exist");
    case EACCES:
    case EPERM:
        return QStringLiteral("permission denied");
    case EISDIR:
        return QStringLiteral("is a directory");
    case ELOOP:
        return QStringLiteral("is a loop of symbolic links");
    case ENAMETOOLONG:
        return QStringLiteral("has too long a name");
    default:
        // Other errno values fall back to the system's message in the local encoding.
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

QString typeProblem(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("is a directory");
    if (!S_ISREG(mode))
        return QStringLiteral("is not a regular file");
    return QString();
}

QString tooLarge(qint64 limit)
{
    // Whole mebibytes are shown as MiB: the default limit of 256 << 20 gives "is larger than 256
    // MiB", while a limit of 1000 gives "is larger than 1000 bytes".
    if (limit >= (qint64(1) << 20) && limit % (qint64(1) << 20) == 0)
        return QStringLiteral("is larger than %1 MiB").arg(limit >> 20);
    return QStringLiteral("is larger than %1 bytes").arg(limit);
}

// Qt resources are our own files; they are read through QFile.
InputFileStatus readResource(const QString &fileName, QByteArray &bytes, QString *reason, qint64 limit)
{
    QFile file(fileName);
    if (!file.exists()) {
        if (reason)
            *reason = reasonFor(ENOENT);
        return InputFileStatus::Missing;
    }
    // A resource that opens but exceeds the limit is reported as too large; a failed open reports
    // Qt's own message.
    if (!file.open(QIODevice::ReadOnly) || file.size() > limit) {
        if (reason)
            *reason = file.isOpen() ? tooLarge(limit) : file.errorString();
        return InputFileStatus::Failed;
    }
    bytes = file.readAll();
    return InputFileStatus::Ok;
}

} // namespace

InputFileStatus ReadInputFile(const QString &fileName, QByteArray &bytes, QString *reason, qint64 limit)
{
    bytes.clear();
    // bytes is cleared again on failure because the read loop may already have filled part of it.
    auto fail = [&](const QString &why, InputFileStatus status = InputFileStatus::Failed) {
        if (reason)
            *reason = why;
        bytes.clear();
        return status;
    };
    if (fileName.isEmpty())
        return fail(reasonFor(ENOENT), InputFileStatus::Missing);
    if (fileName.startsWith(QLatin1Char(':')))
        return readResource(fileName, bytes, reason, limit);

    const QByteArray path = QFile::encodeName(fileName);
    // A NUL would cut the name short at the system call, so a different file would be opened.
    if (path.contains('\0'))
        return fail(QStringLiteral("has a NUL character in its name"));
    // Look before opening: opening a device can have effects of its own.
    struct stat st;
    // stat() follows symbolic links, so a link is judged by its target. Only ENOENT counts as
    // Missing; ENOTDIR is Failed even though it also reads "does not exist".
    if (::stat(path.constData(), &st) != 0) {
        const int error = errno;
        return fail(reasonFor(error), error == ENOENT ? InputFileStatus::Missing : InputFileStatus::Failed);
    }
    if (const QString problem = typeProblem(st.st_mode); !problem.isEmpty())
        return fail(problem);
    if (st.st_size > limit)
        return fail(tooLarge(limit));

    // O_NONBLOCK: should the name have become a FIFO meanwhile, open() returns at
    // once instead of waiting for a writer; fstat() then refuses it.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return fail(reasonFor(errno));
    // Closer closes the descriptor on every return after this point.
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // The name may have changed between stat() and open(), so the checks are repeated on the
    // descriptor actually opened.
    if (::fstat(fd, &st) != 0)
        return fail(reasonFor(errno));
    if (const QString problem = typeProblem(st.st_mode); !problem.isEmpty())
        return fail(problem);
    if (st.st_size > limit)
        return fail(tooLarge(limit));

    // The size may change while reading; the limit holds whatever happens.
    bytes.resize(qsizetype(st.st_size));
    qsizetype used = 0;
    while (true) {
        if (used == bytes.size()) {
            if (used > limit)
                return fail(tooLarge(limit));
            // For example, with an empty file and a limit of 100, used 0 equals size 0, so the
            // buffer grows to min(101, 65536) = 101. Filling all 101 bytes means the file is over
            // the limit at the next pass.
            bytes.resize(qMin<qint64>(limit + 1, qMax<qint64>(used * 2, 64 * 1024)));
        }
        const ssize_t n = ::read(fd, bytes.data() + used, size_t(bytes.size() - used));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(reasonFor(errno));
        }
        // End of file. used may be below the size fstat() reported when the file shrank.
        if (n == 0)
            break;
        used += n;
    }
    if (used > limit)
        return fail(tooLarge(limit));
    // Drops the spare room of the last growth step, keeping only the bytes actually read.
    bytes.truncate(used);
    return InputFileStatus::Ok;
}
