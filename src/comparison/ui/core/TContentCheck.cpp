/*
 * Runs content comparisons of file and folder pairs on one worker thread and posts each result
 * back to this object's thread as a queued call. A generation counter, bumped by every cancel,
 * lets each queued call tell whether its run is still current. m_pending counts the results still
 * to come, so finished is emitted after the last one. start always cancels first, so at most one
 * worker exists at a time.
 */
#include "TContentCheck.h"

#include "TFolderList.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

TContentCheck::TContentCheck(QObject *parent) : QObject(parent) {}

TContentCheck::~TContentCheck()
{
    cancel();
}

void TContentCheck::cancel()
{
    // Bumped before the join so that results the old worker already queued are dropped when they
    // arrive. m_stop is cleared only after the join, so the next worker starts unstopped.
    ++m_generation;
    m_pending = 0;
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    m_stop = false;
}

void TContentCheck::start(std::vector<Job> jobs)
{
    cancel();
    if (jobs.empty())
        return;
    m_pending = int(jobs.size());
    const quint64 generation = m_generation;
    // The jobs are moved into the worker, which reads only m_stop. m_generation and m_pending are
    // touched only by the queued calls on this object's thread.
    m_thread = std::thread([this, generation, jobs = std::move(jobs)] {
        for (const Job &job : jobs) {
            if (m_stop)
                return;
            const bool differs = job.IsDir ? foldersDiffer(job.Path1, job.Path2, m_stop)
                                           : filesDiffer(job.Path1, job.Path2, m_stop);
            if (m_stop)
                return;
            // Delivered on this object's thread; a newer run makes it stale.
            QMetaObject::invokeMethod(
                this,
                [this, generation, row = job.Row, differs] {
                    if (generation != m_generation)
                        return;
                    --m_pending;
                    emit checked(row, differs);
                    if (m_pending == 0)
                        emit finished();
                },
                Qt::QueuedConnection);
        }
    });
}

bool TContentCheck::filesDiffer(const QString &path1, const QString &path2, const std::atomic<bool> &stop)
{
    QFile a(path1), b(path2);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly))
        return true;
    if (a.size() != b.size())
        return true;
    constexpr qint64 Block = 256 * 1024;
    QByteArray bufA(Block, Qt::Uninitialized), bufB(Block, Qt::Uninitialized);
    // Reports no difference when stopped; the worker in start checks m_stop again and discards
    // that answer.
    for (;;) {
        if (stop)
            return false;
        const qint64 na = a.read(bufA.data(), Block);
        const qint64 nb = b.read(bufB.data(), Block);
        // Unequal read lengths or a read error count as different. Two zero-length reads mean both
        // ends were reached with every block equal.
        if (na != nb || na < 0)
            return true;
        if (na == 0)
            return false;
        if (std::memcmp(bufA.constData(), bufB.constData(), size_t(na)) != 0)
            return true;
    }
}

bool TContentCheck::foldersDiffer(const QString &path1, const QString &path2, const std::atomic<bool> &stop,
                                  int depth)
{
    TFolderList one, two;
    if (!one.load(path1) || !two.load(path2))
        return true;
    const TFolderCounts counts = TFolderList::merge(one, two);
    // With nothing added, deleted or modified, both merged lists have the same length and row r
    // pairs the same entry on each side. So only rows marked Checking need their contents read.
    if (counts.DirsAdded + counts.DirsDeleted + counts.FilesAdded + counts.FilesDeleted + counts.FilesModified > 0)
        return true;
    const QString base1 = path1.endsWith(QLatin1Char('/')) ? path1 : path1 + QLatin1Char('/');
    const QString base2 = path2.endsWith(QLatin1Char('/')) ? path2 : path2 + QLatin1Char('/');
    for (int r = 0; r < one.count(); ++r) {
        if (stop)
            return false;
        const TFolderRec &x = one.at(r);
        const TFolderRec &y = two.at(r);
        if (!x.Checking)
            continue;
        const QString p1 = base1 + x.Name, p2 = base2 + y.Name;
        if (!x.IsDir) {
            if (filesDiffer(p1, p2, stop))
                return true;
        } else if (depth < 64 && !QFileInfo(p1).isSymLink() && !QFileInfo(p2).isSymLink()) {
            if (foldersDiffer(p1, p2, stop, depth + 1))
                return true;
        }
    }
    return false;
}
