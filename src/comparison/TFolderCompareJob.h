#pragma once

#include "TFolderScan.h"

#include <QObject>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class TFolderTree;

// Runs a folder scan on a worker thread and hands what it finds to the thread that
// owns this object, in batches a few times a second, where it goes into a tree: the
// listing fills in while it is read, and the user interface stays free meanwhile.
// What a cancelled run found after the cancel is never delivered.
class TFolderCompareJob : public QObject
{
    Q_OBJECT
public:
    explicit TFolderCompareJob(QObject *parent = nullptr);
    ~TFolderCompareJob() override;

    // Cancels a running scan, resets tree to the two folders and starts comparing
    // them; tree must outlive the run.
    void start(TFolderTree *tree, const QString &root1, const QString &root2, const TFolderScanOptions &options);
    // Stops the worker and waits for it; true when a scan was running.
    bool cancel();
    bool running() const { return m_running; }

signals:
    // Before and after `count` entries are appended to folder node `parent`.
    void aboutToList(int parent, int count);
    void listed(int parent, int count);
    // States changed (the tree's touched nodes say which).
    void changed();
    void finished();

private:
    struct Event;
    class QueueSink;
    void drain(quint64 generation);

    TFolderTree *m_tree = nullptr;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    quint64 m_generation = 0;
    bool m_running = false;
    std::mutex m_mutex;
    std::vector<Event> m_queue;
    bool m_posted = false;
};
