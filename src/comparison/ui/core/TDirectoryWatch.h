#pragma once

#include <QHash>
#include <QStringList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class QSocketNotifier;

enum TNotifyFilter : quint8 {
    nfFilename = 0x01,
    nfDirname = 0x02,
    nfAttrib = 0x04,
    nfSize = 0x08,
    nfLastWrite = 0x10,
    nfSecurity = 0x20,
};

// Watches one folder for changes of its entries and raises OnChange on the
// user-interface thread. The kernel's change notifications (inotify) arrive
// through the event loop, so no thread of our own is needed; a burst of changes
// is reported once.
class TDirectoryWatch : public QObject
{
    Q_OBJECT
public:
    static constexpr int DefaultFilters = nfFilename | nfDirname | nfLastWrite;

    explicit TDirectoryWatch(QObject *parent = nullptr);
    ~TDirectoryWatch() override;

    // Always stored with a trailing "/". An empty value deactivates the watch;
    // a folder that does not exist raises AppError ("Invalid Directory: ...").
    QString Directory() const { return m_directory; }
    void SetDirectory(const QString &directory);
    int NotifyFilters() const { return m_filters; }
    void SetNotifyFilters(int filters);
    bool WatchSubDirs() const { return m_subDirs; }
    void SetWatchSubDirs(bool value);
    bool Active() const { return m_active; }
    void SetActive(bool value);

    // Quiet time before a burst of changes is reported (milliseconds).
    static constexpr int SettleTime = 100;

signals:
    void OnChange();

private:
    void start();
    void stop();
    void readEvents();
    void addWatches(const QString &path, int depth);

    QString m_directory;
    int m_filters = DefaultFilters;
    bool m_subDirs = false;
    bool m_active = false;
    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QTimer m_settle;
    // Watch descriptor -> watched folder, to find folders created below one.
    QHash<int, QString> m_watched;
};
