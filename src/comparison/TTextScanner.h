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
