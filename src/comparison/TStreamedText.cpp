/*
 * Streams a text file twice without holding it whole. TLinePuller cuts fixed-size reads into line
 * pieces. TStreamedText::scan detects the encoding from the head and has pass() record a hash, a
 * byte size and a non-ASCII flag for every line, plus the file offset of every CheckpointStep-th
 * line. When a line proves not to be UTF-8, the pass is repeated as Latin-1 from offset 0. A
 * Reader later reopens the file, checks that its size and time are unchanged, and walks the lines
 * forward only, jumping to a checkpoint when the target is far ahead.
 */
#include "TStreamedText.h"

#include "HashUnit.h"
#include "NextByte.h"
#include "SystemLimits.h"
#include "TDiff.h"

#include <QFileInfo>

#include <algorithm>

// Hands out the lines of a file piece by piece: the text of a line up to its break
// (CR, LF or CR LF), split where the pieces read end.
class TLinePuller
{
public:
    // m_base starts at the file's current position, so offsets stay absolute after a seek past a
    // mark or to a checkpoint; the buffer is allocated once and reused by every refill.
    TLinePuller(QFile &file, qsizetype chunk) : m_file(file), m_buf(chunk, Qt::Uninitialized), m_base(file.pos()) {}

    // The next piece of the current line; `ends` when it is the line's last. False at
    // the end of the text, or on a read error (error() says which).
    bool next(QByteArrayView &piece, bool &ends)
    {
        for (;;) {
            if (m_pos >= m_len) {
                if (m_eof) {
                    // Example: a file holding just "ab" yields "ab" with ends false, then this
                    // empty piece with ends true, then false; a file ending in a break gets no
                    // extra empty line.
                    if (!m_lineHasBytes)
                        return false;
                    // The last line has no line break.
                    m_lineHasBytes = false;
                    piece = QByteArrayView(m_buf.constData() + m_pos, qsizetype(0));
                    ends = true;
                    return true;
                }
                // A read error also ends the walk with false; callers tell it from the end of text
                // through error().
                if (!refill())
                    return false;
                continue;
            }
            const char *p = m_buf.constData();
            if (m_pendingCR) {
                // The CR that ended the last piece read, and this LF, are one CR LF.
                m_pendingCR = false;
                if (p[m_pos] == '\n') {
                    ++m_pos;
                    continue;
                }
            }
            // The nearer of the next LF and the next CR; m_len or more means neither is in the
            // rest of the buffer.
            const qsizetype at = std::min(m_lf.find(p, '\n', m_pos, m_len), m_cr.find(p, '\r', m_pos, m_len));
            if (at >= m_len) {
                piece = QByteArrayView(p + m_pos, m_len - m_pos);
                m_lineHasBytes = true;
                m_pos = m_len;
                ends = false;
                return true;
            }
            piece = QByteArrayView(p + m_pos, at - m_pos);
            ends = true;
            m_lineHasBytes = false;
            if (p[at] == '\r') {
                // A CR as the buffer's last byte cannot be checked for a following LF yet, so
                // m_pendingCR defers that check to after the refill.
                if (at + 1 < m_len) {
                    m_pos = p[at + 1] == '\n' ? at + 2 : at + 1;
                } else {
                    m_pos = at + 1;
                    m_pendingCR = true;
                }
            } else {
                m_pos = at + 1;
            }
            return true;
        }
    }

    QString error() const { return m_error; }
    // Where a piece handed out starts in the file.
    qint64 offsetOf(QByteArrayView piece) const { return m_base + (piece.data() - m_buf.constData()); }
    // Where the data not yet handed out starts in the file.
    qint64 position() const { return m_base + m_pos; }

private:
    bool refill()
    {
        // The data about to be overwritten ended m_len bytes after m_base, which is where the new
        // data starts.
        m_base += m_len;
        const qint64 got = m_file.read(m_buf.data(), m_buf.size());
        if (got < 0) {
            m_error = m_file.errorString();
            return false;
        }
        m_len = qsizetype(got);
        m_pos = 0;
        // Only a read of zero bytes marks the end of text; a short read is just a smaller buffer.
        m_eof = got == 0;
        m_lf = NextByte{};
        m_cr = NextByte{};
        return true;
    }

    QFile &m_file;
    QByteArray m_buf;
    qint64 m_base = 0;
    qsizetype m_len = 0, m_pos = 0;
    bool m_eof = false;
    bool m_pendingCR = false;
    bool m_lineHasBytes = false;
    NextByte m_lf, m_cr;
    QString m_error;
};

namespace {

QString readError(const QString &path, const QString &reason)
{
    return QStringLiteral("cannot read \"%1\": %2").arg(path, reason);
}

} // namespace

// Both sizes are clamped to at least 1, so a zero or negative test value cannot give an empty
// buffer.
TStreamedText::TStreamedText(qsizetype chunkSize, qsizetype carryLimit)
    : m_chunk(std::max<qsizetype>(chunkSize, 1)), m_carry(std::max<qsizetype>(carryLimit, 1))
{
}

TStreamedText::~TStreamedText() = default;

// Refills every per-line vector from start; clear() keeps their capacity for a second, Latin-1
// pass. validUtf8 turns false once a non-ASCII line fails the check in UTF-8 mode.
bool TStreamedText::pass(QFile &file, qint64 start, bool latin1, const TTextLoadOptions &options, QString *error,
                         bool &validUtf8)
{
    m_count = 0;
    m_hashes.clear();
    m_sizes.clear();
    m_nonAscii.clear();
    m_checkpoints.clear();
    validUtf8 = true;
    if (!file.seek(start)) {
        if (error)
            *error = readError(m_fileName, file.errorString());
        return false;
    }
    const qint64 budget = SystemLimits::textMemoryBudget();
    TLinePuller puller(file, m_chunk);
    // carry gathers a line split across reads; longLine takes over once the line outgrows m_carry,
    // so no longer line is ever held whole.
    QByteArray carry;
    std::unique_ptr<TLineHasher> longLine;
    qint64 lineBytes = 0;
    qint64 progressAt = 0;
    QByteArrayView piece;
    bool ends = false;
    // The common case hashes the bytes as they are and looks for bytes beyond ASCII
    // in the same pass.
    const bool plain = !latin1 && !options.IgnoreCase && !options.IgnoreBlanks;
    // A checkpoint is only recorded at the first piece of a line, not at its continuations.
    bool lineStart = true;
    while (puller.next(piece, ends)) {
        // Where every CheckpointStep-th line starts: readers jump there.
        if (lineStart && m_count % CheckpointStep == 0)
            m_checkpoints.push_back(puller.offsetOf(piece));
        lineStart = ends;
        lineBytes += piece.size();
        QByteArrayView line;
        if (longLine) {
            longLine->add(piece.data(), piece.size());
        } else if (ends && carry.isEmpty()) {
            line = piece;
        } else if (carry.size() + piece.size() > m_carry) {
            // Too long to hold: hashed as it goes by.
            longLine = std::make_unique<TLineHasher>(latin1, options.IgnoreCase, options.IgnoreBlanks);
            longLine->add(carry.constData(), carry.size());
            longLine->add(piece.data(), piece.size());
            carry = QByteArray();
        } else {
            carry.append(piece);
            line = carry;
        }
        if (!ends)
            continue;
        quint32 hash;
        bool nonAscii;
        if (longLine) {
            hash = longLine->result();
            nonAscii = longLine->nonAscii();
            if (nonAscii && !latin1 && !longLine->validUtf8())
                validUtf8 = false;
            longLine.reset();
        } else {
            // Crc32Ascii hashes and flags non-ASCII bytes in one pass; with Latin-1 or an ignore
            // option, flagging and hashing are separate.
            if (plain) {
                hash = Crc32Ascii(line.data(), line.size(), &nonAscii);
            } else {
                nonAscii = !IsAsciiBytes(line.data(), line.size());
                hash = HashLineBytes(line.data(), line.size(), latin1, options.IgnoreCase, options.IgnoreBlanks);
            }
            // UTF-8 validity is checked only for lines with bytes beyond ASCII, and no more once
            // one line fails.
            if (nonAscii && validUtf8 && !latin1 && !line.isValidUtf8())
                validUtf8 = false;
        }
        m_hashes.push_back(hash);
        // Sizes of 4 GiB or more saturate at the largest quint32 value rather than wrap.
        m_sizes.push_back(quint32(std::min<qint64>(lineBytes, 0xFFFFFFFF)));
        m_nonAscii.push_back(nonAscii);
        carry.clear();
        lineBytes = 0;
        ++m_count;
        if (m_count >= TDiff::MaxDLimit) {
            if (error)
                *error = QStringLiteral("\"%1\" holds too many lines to compare").arg(m_fileName);
            return false;
        }
        // Memory and progress are checked once every 65536 lines, keeping them off the per-line
        // path.
        if ((m_count & 0xFFFF) == 0) {
            // Counts about nine bytes kept per line: four for the hash, four for the size, and a
            // margin for the flag and checkpoints. Example: 100 million lines need about 900 MB of
            // budget.
            if (qint64(m_count) * 9 > budget) {
                if (error)
                    *error = QStringLiteral("memory exhausted");
                return false;
            }
            if (options.Progress) {
                const qint64 at = file.pos();
                // Progress is reported at most once per MiB read, with the bytes read so far and
                // the file size.
                if (at - progressAt > (1 << 20)) {
                    progressAt = at;
                    if (!options.Progress(at, m_size)) {
                        if (error)
                            *error = QStringLiteral("reading \"%1\" was cancelled").arg(m_fileName);
                        return false;
                    }
                }
            }
        }
    }
    // next() also returns false on a read error, so the loop ending alone does not prove the whole
    // file was read.
    if (!puller.error().isEmpty()) {
        if (error)
            *error = readError(m_fileName, puller.error());
        return false;
    }
    return true;
}

// Frees the vectors, unlike pass, and records size and modification time for the Reader's later
// check before sniffing the encoding from up to TTextFile::SniffSize bytes.
bool TStreamedText::scan(const QString &path, const TTextLoadOptions &options, QString *error)
{
    m_fileName = path;
    m_wide = false;
    m_count = 0;
    m_hashes = {};
    m_sizes = {};
    m_nonAscii = {};
    const QFileInfo info(path);
    m_lastModified = info.lastModified();
    m_size = info.size();
    QFile file(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = info.isDir() ? QStringLiteral("\"%1\" is a folder, not a file").arg(path)
                                  : readError(path, file.errorString());
        return false;
    }
    QByteArray head(qsizetype(std::min<qint64>(m_size, TTextFile::SniffSize)), Qt::Uninitialized);
    qsizetype have = 0;
    // Reads until the head is full or the file ends, since one read may return fewer bytes than
    // asked.
    while (have < head.size()) {
        const qint64 got = file.read(head.data() + have, head.size() - have);
        if (got < 0) {
            if (error)
                *error = readError(path, file.errorString());
            return false;
        }
        if (got == 0)
            break;
        have += qsizetype(got);
    }
    head.truncate(have);
    m_encoding = TTextFile::detectEncoding(head);
    // UTF-16 and UTF-32 files are left with zero lines and no hashes; callers must check
    // needsWholeFile().
    if (TTextFile::unitSize(m_encoding) > 1) {
        m_wide = true;
        return true;
    }
    const bool bom = m_encoding == TTextEncoding::Utf8Bom;
    bool validUtf8 = true;
    if (!pass(file, bom ? 3 : 0, false, options, error, validUtf8))
        return false;
    if (!validUtf8) {
        // Not UTF-8: every byte is a Latin-1 character, a byte-order mark included.
        m_encoding = TTextEncoding::Latin1;
        if (!pass(file, 0, true, options, error, validUtf8))
            return false;
    }
    return true;
}

TStreamedText::Reader::Reader(const TStreamedText &text) : m_text(text), m_file(text.fileName()) {}

TStreamedText::Reader::~Reader() = default;

// Keeps the first error only; after it ok() is false and every later call fails at once.
bool TStreamedText::Reader::fail(const QString &message)
{
    if (m_error.isEmpty())
        m_error = message;
    return false;
}

bool TStreamedText::Reader::start()
{
    m_started = true;
    const QFileInfo info(m_text.fileName());
    if (info.size() != m_text.byteSize() || info.lastModified() != m_text.lastModified())
        return fail(QStringLiteral("\"%1\" changed while it was compared").arg(m_text.fileName()));
    // Starts where the scan's pass started, after a UTF-8 mark or else at 0, so lines are counted
    // the same way.
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)
        || !m_file.seek(m_text.encoding() == TTextEncoding::Utf8Bom ? 3 : 0))
        return fail(readError(m_text.fileName(), m_file.errorString()));
    m_puller = std::make_unique<TLinePuller>(m_file, m_text.m_chunk);
    return true;
}

bool TStreamedText::Reader::skipTo(qsizetype line)
{
    if (!ok() || (!m_started && !start()))
        return false;
    // m_line is the next line the puller hands out, so asking again for a line already read fails
    // too.
    if (line < m_line || line >= m_text.lineCount())
        return fail(QStringLiteral("line %1 of \"%2\" was asked for out of order").arg(line + 1).arg(m_text.fileName()));
    // Far ahead: start again at the last checkpoint before the line.
    const qsizetype checkpoint = line / CheckpointStep;
    if (checkpoint * CheckpointStep > m_line + CheckpointStep / 2 && size_t(checkpoint) < m_text.m_checkpoints.size()) {
        // The old puller is dropped because its buffer and m_base describe the old position.
        m_puller.reset();
        if (!m_file.seek(m_text.m_checkpoints[size_t(checkpoint)]))
            return fail(readError(m_text.fileName(), m_file.errorString()));
        m_puller = std::make_unique<TLinePuller>(m_file, m_text.m_chunk);
        m_line = checkpoint * CheckpointStep;
    }
    QByteArrayView piece;
    bool ends = false;
    while (m_line < line) {
        if (!m_puller->next(piece, ends))
            break;
        if (ends)
            ++m_line;
    }
    // Running out before the target, with no read error, means the file now holds fewer lines than
    // the scan found.
    if (m_line < line) {
        if (!m_puller->error().isEmpty())
            return fail(readError(m_text.fileName(), m_puller->error()));
        return fail(QStringLiteral("\"%1\" changed while it was compared").arg(m_text.fileName()));
    }
    return true;
}

bool TStreamedText::Reader::utf8(qsizetype line, const std::function<void(QByteArrayView)> &put)
{
    if (!skipTo(line))
        return false;
    // Each Latin-1 byte is one character, so converting piece by piece is exact; UTF-8 pieces go
    // out unchanged and may split a multi-byte character between calls.
    const bool latin1 = m_text.encoding() == TTextEncoding::Latin1;
    QByteArrayView piece;
    bool ends = false;
    for (;;) {
        if (!m_puller->next(piece, ends)) {
            if (!m_puller->error().isEmpty())
                return fail(readError(m_text.fileName(), m_puller->error()));
            return fail(QStringLiteral("\"%1\" changed while it was compared").arg(m_text.fileName()));
        }
        // Empty pieces are not passed on, so an empty line makes no call to put.
        if (!piece.isEmpty()) {
            if (latin1 && !IsAsciiBytes(piece.data(), piece.size()))
                put(QString::fromLatin1(piece).toUtf8());
            else
                put(piece);
        }
        if (ends)
            break;
    }
    ++m_line;
    return true;
}

// Collects every piece of the line before decoding it with TTextFile's rules, so the whole line is
// held.
QString TStreamedText::Reader::text(qsizetype line)
{
    QByteArray bytes;
    QByteArrayView piece;
    bool ends = false;
    if (!skipTo(line))
        return QString();
    for (;;) {
        if (!m_puller->next(piece, ends)) {
            fail(QStringLiteral("\"%1\" changed while it was compared").arg(m_text.fileName()));
            return QString();
        }
        bytes.append(piece);
        if (ends)
            break;
    }
    ++m_line;
    return TTextFile::decodeBytes(bytes, m_text.encoding() == TTextEncoding::Latin1);
}
