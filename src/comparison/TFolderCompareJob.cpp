/*
 * Carries a folder scan from a worker thread to the thread that owns the job. start() runs
 * TFolderScan inside a std::thread with a QueueSink; the sink buffers Events and flushes them
 * under m_mutex into m_queue, and posts one queued drain() call at a time. drain() applies the
 * events to the tree on the owning thread and emits the signals. cancel() bumps m_generation, so
 * drain calls posted by an earlier run return without effect.
 */
#include "TFolderCompareJob.h"

#include "TFolderTree.h"

#include <QElapsedTimer>

// One finding of the scan: a folder listed, a node compared, or the end of the run.
struct TFolderCompareJob::Event
{
    enum Kind { Listed, Compared, Finished };
    Kind What = Listed;
    int Node = 0;
    std::vector<TFolderNode> Children;
    TNodeState State = nsPending;
    QString Error;
};

// Collects the scan's findings on the worker thread and passes them on in batches.
class TFolderCompareJob::QueueSink : public TFolderScanSink
{
public:
    QueueSink(TFolderCompareJob *job, quint64 generation) : m_job(job), m_generation(generation) { m_clock.start(); }

    void listed(int parent, std::vector<TFolderNode> children) override
    {
        Event e;
        e.What = Event::Listed;
        e.Node = parent;
        e.Children = std::move(children);
        push(std::move(e));
    }

    void compared(int node, TNodeState state, const QString &error) override
    {
        Event e;
        e.What = Event::Compared;
        e.Node = node;
        e.State = state;
        e.Error = error;
        push(std::move(e));
    }

    // Flushes at once, whatever the thresholds, so the final findings and the Finished event go
    // out together.
    void finish()
    {
        Event e;
        e.What = Event::Finished;
        m_events.push_back(std::move(e));
        flush();
    }

private:
    // Thresholds: flush after 40 ms or 2048 buffered events, whichever comes first.
    void push(Event e)
    {
        m_events.push_back(std::move(e));
        // The first findings go at once (the top level shows quickly), then a few
        // batches a second.
        if (m_first || m_clock.elapsed() >= 40 || m_events.size() >= 2048)
            flush();
    }

    // m_posted allows only one queued drain at a time; drain() clears it, so the next flush after
    // that posts again.
    void flush()
    {
        m_first = false;
        m_clock.restart();
        bool post = false;
        {
            std::lock_guard<std::mutex> lock(m_job->m_mutex);
            for (Event &e : m_events)
                m_job->m_queue.push_back(std::move(e));
            post = !m_job->m_posted;
            m_job->m_posted = true;
        }
        m_events.clear();
        if (post) {
            TFolderCompareJob *job = m_job;
            const quint64 generation = m_generation;
            QMetaObject::invokeMethod(job, [job, generation] { job->drain(generation); }, Qt::QueuedConnection);
        }
    }

    TFolderCompareJob *m_job;
    quint64 m_generation;
    std::vector<Event> m_events;
    QElapsedTimer m_clock;
    bool m_first = true;
};

TFolderCompareJob::TFolderCompareJob(QObject *parent) : QObject(parent) {}

TFolderCompareJob::~TFolderCompareJob()
{
    cancel();
}

// The order matters: the worker is joined before the generation is bumped and the queue cleared,
// so no push can arrive after the clear. m_stop is reset so the next run starts out unstopped.
bool TFolderCompareJob::cancel()
{
    const bool was = m_running;
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    m_stop = false;
    ++m_generation;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.clear();
        m_posted = false;
    }
    m_running = false;
    return was;
}

void TFolderCompareJob::start(TFolderTree *tree, const QString &root1, const QString &root2,
                              const TFolderScanOptions &options)
{
    cancel();
    m_tree = tree;
    tree->reset(root1, root2);
    m_running = true;
    const quint64 generation = m_generation;
    // Roots, options and generation are captured by value; the worker touches the job only through
    // m_stop and the sink.
    m_thread = std::thread([this, generation, root1, root2, options] {
        QueueSink sink(this, generation);
        TFolderScan scan(root1, root2, options);
        scan.run(sink, m_stop);
        // A stopped run never sends Finished, so finished() is not emitted for it.
        if (!m_stop)
            sink.finish();
    });
}

void TFolderCompareJob::drain(quint64 generation)
{
    std::vector<Event> events;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A drain posted before a cancel or restart finds a newer generation and leaves the queue
        // alone.
        if (generation != m_generation)
            return;
        events.swap(m_queue);
        m_posted = false;
    }
    bool done = false;
    for (Event &e : events) {
        switch (e.What) {
        case Event::Listed: {
            const int count = int(e.Children.size());
            // Each append is bracketed by aboutToList and listed, with the same count.
            emit aboutToList(e.Node, count);
            m_tree->addChildren(e.Node, std::move(e.Children));
            emit listed(e.Node, count);
            break;
        }
        case Event::Compared:
            m_tree->setState(e.Node, e.State, e.Error);
            break;
        case Event::Finished:
            done = true;
            break;
        }
        // A slot connected to these signals may cancel or restart the job; once the generation has
        // changed, the remaining events are dropped.
        if (generation != m_generation)
            return;
    }
    emit changed();
    if (done && generation == m_generation) {
        // The worker has already sent Finished, so this join only waits for its lambda to return.
        if (m_thread.joinable())
            m_thread.join();
        m_running = false;
        emit finished();
    }
}
