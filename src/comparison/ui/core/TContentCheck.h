#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <thread>
#include <vector>

// Compares the contents of file pairs and folder pairs of the folder view on a
// worker thread, one pair after the other, and reports each result on the thread
// that owns this object. Results of a run that was cancelled are never reported.
class TContentCheck : public QObject
{
    Q_OBJECT
public:
    struct Job
    {
        int Row = -1;
        QString Path1, Path2;
        bool IsDir = false;
    };

    explicit TContentCheck(QObject *parent = nullptr);
    ~TContentCheck() override;

    // Cancels a running check and starts on jobs.
    void start(std::vector<Job> jobs);
    // Stops the worker and waits for it (it checks between blocks of a file).
    void cancel();
    bool running() const { return m_pending > 0; }

    // True when the two files differ in any byte (or one cannot be read).
    static bool filesDiffer(const QString &path1, const QString &path2, const std::atomic<bool> &stop);
    // True when anything below the two folders differs: an entry on one side only,
    // a file whose contents differ, a sub-folder that differs. Links to folders are
    // not followed.
    static bool foldersDiffer(const QString &path1, const QString &path2, const std::atomic<bool> &stop,
                              int depth = 0);

signals:
    void checked(int row, bool differs);
    void finished();

private:
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    quint64 m_generation = 0;
    int m_pending = 0;
};
