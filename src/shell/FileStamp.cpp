/*
 * Takes and compares stamps of files from size, modification time and a SHA-1 digest of the
 * content. of() reads the file from disk, while ofBytes() takes size and digest from the caller's
 * bytes and only the time from the file. changedOnDisk() compares a fresh look at the file with
 * the stored fields and hashes again only when the size matches but the time differs.
 */
#include "FileStamp.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace {
QByteArray digestOf(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

QByteArray digestOfFile(const QString &fileName, bool *ok)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        *ok = false;
        return {};
    }
    QCryptographicHash hash(QCryptographicHash::Sha1);
    *ok = hash.addData(&file);
    return hash.result();
}
} // namespace

FileStamp FileStamp::of(const QString &fileName)
{
    FileStamp s;
    s.m_valid = true;
    const QFileInfo fi(fileName);
    s.m_exists = fi.isFile();
    if (!s.m_exists)
        return s;
    s.m_size = fi.size();
    s.m_modified = fi.lastModified();
    bool ok = true;
    s.m_digest = digestOfFile(fileName, &ok);
    return s;
}

FileStamp FileStamp::ofBytes(const QString &fileName, const QByteArray &bytes)
{
    FileStamp s;
    s.m_valid = true;
    const QFileInfo fi(fileName);
    // Existence is taken from the bytes alone. When the file is absent the time stays null, so a
    // later check against an existing file of the same size differs in time and falls through to
    // the digest.
    s.m_exists = true;
    s.m_size = bytes.size();
    s.m_modified = fi.exists() ? fi.lastModified() : QDateTime();
    s.m_digest = digestOf(bytes);
    return s;
}

bool FileStamp::changedOnDisk(const QString &fileName) const
{
    if (!m_valid)
        return false;
    const QFileInfo fi(fileName);
    if (fi.isFile() != m_exists)
        return true;
    if (!m_exists)
        return false;
    if (fi.size() != m_size)
        return true;
    // Equal size and time are taken as unchanged without reading the file.
    if (fi.lastModified() == m_modified)
        return false;
    // Touched: only other bytes count as a change.
    bool ok = true;
    const QByteArray digest = digestOfFile(fileName, &ok);
    // A file that cannot be read now is reported as changed.
    return !ok || digest != m_digest;
}
