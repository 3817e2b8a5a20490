/*
 * Reads a file in chunks and hands out its lines one at a time, split at LF, CR or CR LF, so the
 * whole file is never held at once. open() rejects folders and skips a UTF-8 byte-order mark.
 * nextLine() finds the next LF with memchr and compares it with m_nextCr, the cached position of
 * the next CR (m_end when none is buffered). When neither is found it calls fill(), which keeps
 * the unread rest.
 */
#include "TTextScanner.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>

// A size of at least one byte keeps fill()'s doubling from staying at zero.
TTextScanner::TTextScanner(qsizetype bufferSize)
    : m_buf(new char[size_t(std::max<qsizetype>(bufferSize, 1))]), m_size(std::max<qsizetype>(bufferSize, 1))
{
}

bool TTextScanner::open(const QString &path, QString *error)
{
    close();
    if (QFileInfo(path).isDir()) {
        if (error)
            *error = QStringLiteral("\"%1\" is a folder, not a file").arg(path);
        return false;
    }
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read \"%1\": %2").arg(path, m_file.errorString());
        return false;
    }
    // A read may return fewer bytes than asked, so reading repeats until the three bytes of a
    // byte-order mark can be checked or the file ends.
    while (m_end < 3 && fill()) {
    }
    if (m_failed) {
        if (error)
            *error = QStringLiteral("cannot read \"%1\": %2").arg(path, m_file.errorString());
        return false;
    }
    if (m_end >= 3 && std::memcmp(m_buf.get(), "\xEF\xBB\xBF", 3) == 0) {
        m_bom = true;
        m_pos = 3;
        m_nextCr = std::max(m_nextCr, m_pos);
    }
    return true;
}

void TTextScanner::close()
{
    m_file.close();
    m_pos = m_end = m_nextCr = 0;
    m_eof = m_failed = m_bom = false;
    // Starting at -1 makes the first line returned carry index 0.
    m_index = -1;
}

// Moves the unread rest to the front and reads more; grows the buffer when the
// rest fills it. False when nothing more could be read.
bool TTextScanner::fill()
{
    if (m_eof)
        return false;
    const qsizetype rest = m_end - m_pos;
    // Moving the rest to the front shifts the bytes that earlier line views point into, so a view
    // from nextLine() holds only until the next call.
    if (m_pos > 0) {
        std::memmove(m_buf.get(), m_buf.get() + m_pos, size_t(rest));
        m_nextCr -= m_pos;
        m_pos = 0;
        m_end = rest;
    }
    // The buffer doubles only when the unread rest fills all of it, that is, when one line is
    // longer than the buffer.
    if (m_end == m_size) {
        std::unique_ptr<char[]> bigger(new char[size_t(m_size * 2)]);
        std::memcpy(bigger.get(), m_buf.get(), size_t(m_end));
        m_buf = std::move(bigger);
        m_size *= 2;
    }
    const qint64 got = m_file.read(m_buf.get() + m_end, qint64(m_size) - m_end);
    if (got < 0) {
        m_failed = true;
        m_eof = true;
        return false;
    }
    if (got == 0) {
        m_eof = true;
        return false;
    }
    const qsizetype oldEnd = m_end;
    m_end += qsizetype(got);
    // When no CR was cached, m_nextCr equals the old end, so only the newly read bytes are
    // searched.
    if (m_nextCr >= oldEnd || m_nextCr < m_pos) {
        const void *cr = std::memchr(m_buf.get() + oldEnd, '\r', size_t(m_end - oldEnd));
        m_nextCr = cr ? static_cast<const char *>(cr) - m_buf.get() : m_end;
    }
    return true;
}

bool TTextScanner::nextLine(QByteArrayView &line)
{
    for (;;) {
        const char *base = m_buf.get();
        const void *lf = std::memchr(base + m_pos, '\n', size_t(m_end - m_pos));
        const qsizetype lfAt = lf ? static_cast<const char *>(lf) - base : m_end;
        if (m_nextCr < lfAt) {
            // A CR comes first; it may be the first half of CR LF in the next piece.
            if (m_nextCr + 1 == m_end && !m_eof) {
                if (!fill() && m_failed)
                    return false;
                continue;
            }
            const qsizetype crAt = m_nextCr;
            line = QByteArrayView(base + m_pos, crAt - m_pos);
            m_pos = crAt + 1;
            if (m_pos < m_end && base[m_pos] == '\n')
                ++m_pos;
            const void *cr = std::memchr(base + m_pos, '\r', size_t(m_end - m_pos));
            m_nextCr = cr ? static_cast<const char *>(cr) - base : m_end;
            ++m_index;
            return true;
        }
        if (lf) {
            line = QByteArrayView(base + m_pos, lfAt - m_pos);
            m_pos = lfAt + 1;
            ++m_index;
            return true;
        }
        // At end of file a last line without a break is returned; an empty rest means there are no
        // more lines.
        if (m_eof) {
            if (m_pos == m_end)
                return false;
            line = QByteArrayView(base + m_pos, m_end - m_pos);
            m_pos = m_end;
            ++m_index;
            return true;
        }
        // At end of file fill() returns false without failing, so the loop runs again and takes
        // the end-of-file branch.
        if (!fill() && m_failed)
            return false;
    }
}
