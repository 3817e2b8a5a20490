#pragma once

#include "TTextFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <memory>
#include <vector>

// Reads a text file front to back, one line at a time, through a moderate buffer,
// so that large files are hashed and reported without holding them in memory.
// Lines end at CR, LF or CR LF, exactly as in TTextFile. A line longer than the
// buffer grows the buffer for as long as it lasts.
class TTextScanner
{
public:
    explicit TTextScanner(qsizetype bufferSize = 1 << 16);

    bool open(const QString &path, QString *error = nullptr);
    void close();
    // The next line without its line break; false at the end of the file or on a
    // read error (see failed()). The view stays valid until the next call.
    bool nextLine(QByteArrayView &line);
    // The 0-based index of the line nextLine() returned last.
    qint64 lineIndex() const { return m_index; }
    bool failed() const { return m_failed; }
    QString errorString() const { return m_file.errorString(); }
    bool startsWithBom() const { return m_bom; }

private:
    bool fill();

    QFile m_file;
    std::unique_ptr<char[]> m_buf; // not zero-filled: only read() writes into it
    qsizetype m_size = 0;
    qsizetype m_pos = 0, m_end = 0;
    qsizetype m_nextCr = 0; // first CR at or after m_pos in the buffer, or m_end
    bool m_eof = false;
    bool m_failed = false;
    bool m_bom = false;
    qint64 m_index = -1;
};

// The line hashes of a file computed by streaming it, plus what was learnt about
// its encoding. Non-ASCII lines are hashed as UTF-8 first; when the file turns out
// not to be UTF-8 those lines are hashed again as Latin-1 in a second pass.
struct TFileHashes
{
    std::vector<quint32> Hashes;
    TTextEncoding Encoding = TTextEncoding::Utf8;
    QDateTime LastModified;

    bool compute(const QString &path, bool ignoreCase, bool ignoreBlanks, QString *error = nullptr);
};

// Hands out the lines of a file in increasing order as UTF-8, skipping the lines
// in between; used to write a report without loading the files.
class TSequentialLines
{
public:
    bool open(const QString &path, TTextEncoding encoding, QString *error = nullptr);
    // Line index as UTF-8; index must not go backwards. Empty past the end. The
    // result may share the reader's buffer: use it before the next call.
    QByteArray lineUtf8(qint64 index);
    bool failed() const { return m_scanner.failed(); }

private:
    TTextScanner m_scanner;
    TTextEncoding m_encoding = TTextEncoding::Utf8;
    QByteArrayView m_current;
    bool m_atEnd = false;
};
