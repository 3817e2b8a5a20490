#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// What a file looked like when it was last read or written: whether it existed,
// its size, its modification time and a digest of its bytes. Someone else's
// change (a version-control pull, another program) is found by comparing a fresh
// stamp; size and time settle the common case without reading the file again.
class FileStamp
{
public:
    FileStamp() = default;
    // Reads the file to take its digest; a missing file gives a stamp of absence.
    static FileStamp of(const QString &fileName);
    // The stamp of bytes just read from or written to fileName.
    static FileStamp ofBytes(const QString &fileName, const QByteArray &bytes);

    bool isValid() const { return m_valid; }
    bool exists() const { return m_exists; }
    // Whether the file now holds other bytes (or appeared, or vanished). A stamp
    // that was never taken reports no change.
    bool changedOnDisk(const QString &fileName) const;

private:
    bool m_valid = false;
    bool m_exists = false;
    qint64 m_size = 0;
    QDateTime m_modified;
    QByteArray m_digest;
};
