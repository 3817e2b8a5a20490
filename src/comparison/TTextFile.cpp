/*
 * Loads a whole file into one byte array and indexes it by line: m_starts holds each line's start
 * offset plus one final end offset, so line i spans m_starts[i] to m_starts[i + 1], its break
 * included. TTextFile::Loader is fed the running byte count as reads arrive. It settles the
 * encoding once enough bytes are in, then finds breaks and hashes byte-encoded lines chunk by
 * chunk, or scans UTF-16 and UTF-32 at the end. Accessors strip breaks and decode on demand;
 * encode and save write lines back in the file's encoding, keeping file breaks and using the
 * dominant style for new lines.
 */
#include "TTextFile.h"

#include "HashUnit.h"
#include "LargePages.h"
#include "NextByte.h"
#include "SystemLimits.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>


namespace {

// Pieces read and scanned at a time: small enough to stay in the cache between
// reading and scanning.
constexpr qint64 ChunkSize = 256 * 1024;


bool isWide(TTextEncoding e)
{
    return TTextFile::unitSize(e) > 1;
}

bool isBigEndian(TTextEncoding e)
{
    return e == TTextEncoding::Utf16BE || e == TTextEncoding::Utf16BENoBom || e == TTextEncoding::Utf32BE;
}

// Empty for encodings without a mark, including Latin-1 and plain UTF-8; the Loader takes the
// mark's length as the text start.
QByteArray byteOrderMark(TTextEncoding e)
{
    switch (e) {
    case TTextEncoding::Utf8Bom:
        return QByteArrayLiteral("\xEF\xBB\xBF");
    case TTextEncoding::Utf16LE:
        return QByteArrayLiteral("\xFF\xFE");
    case TTextEncoding::Utf16BE:
        return QByteArrayLiteral("\xFE\xFF");
    case TTextEncoding::Utf32LE:
        return QByteArray("\xFF\xFE\0\0", 4);
    case TTextEncoding::Utf32BE:
        return QByteArray("\0\0\xFE\xFF", 4);
    default:
        break;
    }
    return {};
}

// Builds one code unit of width 2 or 4 from its bytes in the given order; p must hold width bytes.
quint32 readUnit(const unsigned char *p, int width, bool bigEndian)
{
    if (width == 2)
        return bigEndian ? quint32(p[0]) << 8 | p[1] : quint32(p[1]) << 8 | p[0];
    return bigEndian ? quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3]
                     : quint32(p[3]) << 24 | quint32(p[2]) << 16 | quint32(p[1]) << 8 | p[0];
}

// Inverse of readUnit: writes the low width bytes of unit, most significant first when bigEndian.
void appendUnit(QByteArray &out, quint32 unit, int width, bool bigEndian)
{
    char b[4] = {};
    for (int i = 0; i < width; ++i) {
        const int shift = bigEndian ? 8 * (width - 1 - i) : 8 * i;
        b[i] = char((unit >> shift) & 0xFF);
    }
    out.append(b, width);
}

// UTF-16 without a byte-order mark: at least nine units in ten of the sample are
// printable ASCII characters or a tab, CR, LF or form feed, and none is a NUL or
// another control character. Plain 8-bit text never passes (its units have two
// non-zero bytes), nor does binary data with a few zero bytes.
bool looksLikeUtf16(const unsigned char *p, qsizetype n, bool bigEndian)
{
    // A trailing odd byte is ignored, and fewer than two bytes never count as UTF-16.
    const qsizetype units = n / 2;
    if (units == 0)
        return false;
    qsizetype ascii = 0;
    for (qsizetype i = 0; i < units; ++i) {
        const quint32 u = readUnit(p + 2 * i, 2, bigEndian);
        if (u == 9 || u == 10 || u == 12 || u == 13 || (u >= 0x20 && u < 0x7F))
            ++ascii;
        else if (u < 0x20 || u == 0x7F)
            return false;
    }
    // Example: 100 units with 91 ASCII-like ones and 9 above 0x7F pass, since 910 >= 900; with 89
    // they fail.
    return ascii * 10 >= units * 9;
}

// Rejects units beyond the last Unicode code point or in the surrogate range; a trailing partial
// unit is not looked at.
bool validUtf32(const unsigned char *p, qsizetype n, bool bigEndian)
{
    for (qsizetype i = 0; i + 4 <= n; i += 4) {
        const quint32 u = readUnit(p + i, 4, bigEndian);
        if (u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF))
            return false;
    }
    return true;
}

QString errorText(const QString &path, const QString &reason)
{
    return QStringLiteral("cannot read \"%1\": %2").arg(path, reason);
}

} // namespace

// Splits (and hashes) the bytes as they arrive. Byte encodings are scanned piece by
// piece; a wide encoding, rare and needing the whole text to be validated, is scanned
// once everything is in.
class TTextFile::Loader
{
public:
    // Holds references, so file and options must outlive the Loader; the positions it keeps are
    // offsets into f.m_data, which may reallocate between calls.
    Loader(TTextFile &file, const TTextLoadOptions &options) : f(file), o(options) {}

    // Scans the first `available` bytes of f.m_data; final when no more will come.
    void feed(qsizetype available, bool final)
    {
        // Each call passes the total count of bytes in so far, not the increase.
        avail = available;
        if (!decided && !decide(final))
            return;
        // Wide text waits for the final call, since scanWide checks the complete length and, for
        // UTF-32, every unit.
        if (wide) {
            if (final)
                scanWide();
            return;
        }
        scanBytes(final);
        if (final)
            finishBytes();
    }

private:
    bool decide(bool final)
    {
        const auto *p = reinterpret_cast<const unsigned char *>(f.m_data.constData());
        // Fewer than four bytes cannot show every mark, so the decision waits unless nothing more
        // will come.
        if (avail < 4 && !final)
            return false;
        // NUL bytes: maybe UTF-16 without a mark; look at a fair sample first.
        if (avail < SniffSize && !final && !byteOrderMarkAt(p, avail) && std::memchr(p, 0, size_t(avail)))
            return false;
        decided = true;
        // The encoding is decided once, from at most SniffSize bytes; only scanWide's fallback and
        // the Latin-1 switch in finishBytes change it later.
        startWith(detectEncoding(QByteArrayView(f.m_data.constData(), std::min(avail, SniffSize))));
        return true;
    }

    // The UTF-32 LE mark is covered by its UTF-16 LE prefix.
    static bool byteOrderMarkAt(const unsigned char *p, qsizetype avail)
    {
        return (avail >= 2 && ((p[0] == 0xFF && p[1] == 0xFE) || (p[0] == 0xFE && p[1] == 0xFF)))
            || (avail >= 4 && p[0] == 0 && p[1] == 0 && p[2] == 0xFE && p[3] == 0xFF)
            || (avail >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF);
    }

    // Resets every line record to an empty text starting after the mark; also restarts from
    // scratch when wide text falls back to bytes.
    void startWith(TTextEncoding e)
    {
        f.m_encoding = e;
        wide = isWide(e);
        width = unitSize(e);
        bigEndian = isBigEndian(e);
        bom = byteOrderMark(e).size() > 0;
        f.m_textStart = quint32(byteOrderMark(e).size());
        f.m_starts.assign(1, f.m_textStart);
        f.m_nonAscii.clear();
        f.m_hashes.clear();
        lineStart = f.m_textStart;
        lf = crlf = cr = 0;
        utf8 = true;
        lfNext = crNext = NextByte{};
    }

    // Records the line from lineStart to contentEnd, its break running to next, which becomes the
    // following line's start.
    void lineEnded(qsizetype contentEnd, qsizetype next)
    {
        const char *p = f.m_data.constData();
        const qsizetype length = contentEnd - lineStart;
        bool nonAscii;
        if (o.Hash && !o.IgnoreCase && !o.IgnoreBlanks) {
            // The bytes as they are: hashed and looked at for bytes beyond ASCII in one pass.
            f.m_hashes.push_back(Crc32Ascii(p + lineStart, length, &nonAscii));
        } else {
            nonAscii = !IsAsciiBytes(p + lineStart, length);
            if (o.Hash)
                f.m_hashes.push_back(HashLineBytes(p + lineStart, length, false, o.IgnoreCase, o.IgnoreBlanks));
        }
        // UTF-8 validity is checked only for non-ASCII lines, and no more once one line fails.
        if (nonAscii && utf8 && !QByteArrayView(p + lineStart, length).isValidUtf8())
            utf8 = false;
        f.m_nonAscii.push_back(nonAscii);
        f.m_starts.push_back(quint32(next));
        lineStart = next;
    }

    void scanBytes(bool final)
    {
        const char *p = f.m_data.constData();
        const qsizetype end = avail;
        qsizetype pos = lineStart;
        while (pos < end) {
            // A result of end or more means no such byte in the bytes in so far.
            const qsizetype lfAt = lfNext.find(p, '\n', pos, end);
            const qsizetype crAt = crNext.find(p, '\r', pos, end);
            if (crAt < lfAt) {
                // A CR at the end of what is in may be the first half of CR LF.
                if (crAt + 1 == end && !final)
                    break;
                // Example: bytes a, CR, LF, b give one CR LF break after a, and b's line starts
                // two bytes after the CR.
                if (crAt + 1 < end && p[crAt + 1] == '\n') {
                    ++crlf;
                    lineEnded(crAt, crAt + 2);
                } else {
                    ++cr;
                    lineEnded(crAt, crAt + 1);
                }
            } else if (lfAt < end) {
                ++lf;
                lineEnded(lfAt, lfAt + 1);
            } else {
                break;
            }
            // Resumes after the break just recorded; bytes before lineStart are never scanned
            // again.
            pos = lineStart;
        }
        // At the end, bytes after the last break form a last line without a break.
        if (final && lineStart < end)
            lineEnded(end, end);
    }

    void finishBytes()
    {
        if (!utf8) {
            // Not UTF-8: every byte is a Latin-1 character, a byte-order mark included.
            f.m_encoding = TTextEncoding::Latin1;
            if (bom) {
                f.m_textStart = 0;
                if (f.m_starts.size() == 1)
                    f.m_starts.push_back(quint32(avail));
                f.m_starts[0] = 0;
                if (f.m_nonAscii.empty())
                    f.m_nonAscii.push_back(true);
                f.m_nonAscii[0] = true;
                if (o.Hash && f.m_hashes.empty())
                    f.m_hashes.push_back(0);
            }
            // Only lines flagged non-ASCII are rehashed with the Latin-1 rule; ASCII lines keep
            // their hash from the scan.
            if (o.Hash) {
                for (size_t i = 0; i < f.m_nonAscii.size(); ++i) {
                    if (!f.m_nonAscii[i])
                        continue;
                    const QByteArrayView b = f.lineBytes(qsizetype(i));
                    f.m_hashes[i] = HashLineBytes(b.data(), b.size(), true, o.IgnoreCase, o.IgnoreBlanks);
                }
            }
        }
        finishCommon();
    }

    void scanWide()
    {
        const auto *p = reinterpret_cast<const unsigned char *>(f.m_data.constData());
        const qsizetype start = f.m_textStart;
        // A leftover partial unit, or for UTF-32 a unit outside Unicode, rejects the wide reading;
        // UTF-16 units get no further check.
        if ((avail - start) % width != 0 || (width == 4 && !validUtf32(p + start, avail - start, bigEndian))) {
            // Not what the first bytes promised: read it as 8-bit text.
            wide = false;
            // startWith sets the text start to 0, so any mark bytes are read as text, and
            // finishBytes may still switch to Latin-1.
            startWith(TTextEncoding::Utf8);
            scanBytes(true);
            finishBytes();
            return;
        }
        // A CR followed by LF counts as one CR LF; the unit after each break starts a new line.
        for (qsizetype i = start; i < avail; i += width) {
            const quint32 u = readUnit(p + i, width, bigEndian);
            if (u == '\n') {
                ++lf;
                f.m_starts.push_back(quint32(i + width));
            } else if (u == '\r') {
                if (i + width < avail && readUnit(p + i + width, width, bigEndian) == '\n') {
                    ++crlf;
                    i += width;
                } else {
                    ++cr;
                }
                f.m_starts.push_back(quint32(i + width));
            }
        }
        // Units after the last break form a last line without a break; an empty text after the
        // mark records no line.
        if (f.m_starts.back() < quint32(avail))
            f.m_starts.push_back(quint32(avail));
        if (o.Hash) {
            // Wide lines are hashed from their decoded text once every line is known.
            f.m_hashes.resize(size_t(f.lineCount()));
            for (qsizetype i = 0; i < f.lineCount(); ++i)
                f.m_hashes[size_t(i)] = HashLine(f.lineText(i), o.IgnoreCase, o.IgnoreBlanks);
        }
        finishCommon();
    }

    void finishCommon()
    {
        f.m_finalBreak = f.lineCount() > 0 && f.lineBreakOf(f.lineCount() - 1) != TLineBreak::None;
        f.m_mixed = (lf != 0) + (crlf != 0) + (cr != 0) > 1;
        // CR LF wins ties, CR needs strictly more than LF, and LF is the default, also with no
        // breaks. Example: 3 LF and 3 CR LF give CR LF; 2 LF and 2 CR give LF.
        if (crlf >= lf && crlf >= cr && crlf > 0)
            f.m_lineBreak = TLineBreak::CRLF;
        else if (cr > lf)
            f.m_lineBreak = TLineBreak::CR;
        else
            f.m_lineBreak = TLineBreak::LF;
        // Records the options the hashes were made with, so hashLines reuses them only for the
        // same options.
        f.m_hashed = o.Hash;
        f.m_hashIgnoreCase = o.IgnoreCase;
        f.m_hashIgnoreBlanks = o.IgnoreBlanks;
    }

    TTextFile &f;
    const TTextLoadOptions &o;
    qsizetype avail = 0;
    bool decided = false;
    bool wide = false;
    int width = 1;
    bool bigEndian = false;
    bool bom = false;
    bool utf8 = true;
    qsizetype lineStart = 0;
    quint64 lf = 0, crlf = 0, cr = 0;
    NextByte lfNext, crNext;
};

void TTextFile::clear()
{
    m_fileName.clear();
    m_lastModified = {};
    m_data.clear();
    // One entry remains so there is always an end offset after the last line.
    m_starts.assign(1, 0);
    m_nonAscii.clear();
    m_hashes = {};
    m_hashed = m_hashIgnoreCase = m_hashIgnoreBlanks = false;
    m_encoding = TTextEncoding::Utf8;
    m_lineBreak = TLineBreak::LF;
    m_finalBreak = false;
    m_mixed = false;
    m_textStart = 0;
}

bool TTextFile::load(const QString &path, QString *error, const TTextLoadOptions &options)
{
    clear();
    // Every failure clears the object again, so a failed load leaves no partial text behind.
    auto fail = [&](const QString &message) {
        clear();
        if (error)
            *error = message;
        return false;
    };
    const QFileInfo info(path);
    if (info.isDir())
        return fail(QStringLiteral("\"%1\" is a folder, not a file").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return fail(errorText(path, file.errorString()));
    // A pipe or FIFO has no size: it is read as a stream until it ends.
    const bool regular = info.isFile() && !file.isSequential();
    // A size of -1 means unknown; Progress then receives -1 as the total.
    const qint64 size = regular ? file.size() : -1;
    if (size > MaxFileSize)
        return fail(QStringLiteral("\"%1\" is too large to compare").arg(path));

    Loader loader(*this, options);
    qint64 have = 0;
    // A known size is allocated in full and read into in place; an empty or unsized input starts
    // empty and grows by appending.
    if (size > 0) {
        m_data = QByteArray(qsizetype(size), Qt::Uninitialized);
        adviseLargePages(m_data.data(), size_t(size));
        // Room for lines of four bytes on average (more grow as usual); only the part
        // used is ever touched.
        const size_t lines = size_t(size) / 4 + 4096;
        // Example: a 1 MB file reserves 250000 + 4096 line slots, plus the end offset.
        m_starts.reserve(lines + 1);
        adviseLargePages(m_starts.data(), (lines + 1) * sizeof(quint32));
        if (options.Hash) {
            m_hashes.reserve(lines);
            adviseLargePages(m_hashes.data(), lines * sizeof(quint32));
        }
    }
    std::unique_ptr<char[]> spare;
    for (;;) {
        qint64 got;
        if (have < m_data.size()) {
            got = file.read(m_data.data() + have, std::min<qint64>(ChunkSize, m_data.size() - have));
        } else {
            // A stream, or a file that grew while it was read.
            if (!spare)
                spare.reset(new char[size_t(ChunkSize)]);
            got = file.read(spare.get(), ChunkSize);
            if (got > 0) {
                // Checked before appending, so a stream never grows m_data beyond MaxFileSize.
                if (have + got > MaxFileSize)
                    return fail(QStringLiteral("\"%1\" is too large to compare").arg(path));
                m_data.append(spare.get(), qsizetype(got));
            }
        }
        if (got < 0)
            return fail(errorText(path, file.errorString()));
        if (got == 0)
            break;
        have += got;
        // Feeding after every read finds lines while later chunks are still being read.
        loader.feed(qsizetype(have), false);
        // What the text holds so far (bytes, line starts, hashes): an endless input
        // stops here rather than taking all the memory there is.
        const qint64 held = qint64(m_data.size()) + qint64(m_starts.size() + m_hashes.size()) * 4
                            + qint64(m_nonAscii.size()) / 8;
        // Example: 100 MB with 10 million hashed lines counts about 100 MB + 80 MB + 1.25 MB.
        if (held > SystemLimits::textMemoryBudget())
            return fail(QStringLiteral("memory exhausted"));
        if (options.Progress && !options.Progress(have, size))
            return fail(QStringLiteral("reading \"%1\" was cancelled").arg(path));
    }
    // A file that shrank while read is cut to the bytes actually read before the final scan.
    if (have < m_data.size())
        m_data.truncate(qsizetype(have));
    // The final feed settles a trailing CR, the last line without a break, wide text and the
    // Latin-1 switch.
    loader.feed(qsizetype(have), true);
    m_fileName = path;
    m_lastModified = info.lastModified();
    return true;
}

// Scans bytes that need not come from a file as if loaded whole, keeping the current name and
// modification time.
bool TTextFile::setBytes(QByteArray bytes, QString *error, const TTextLoadOptions &options)
{
    const QString keepName = m_fileName;
    const QDateTime keepStamp = m_lastModified;
    clear();
    if (bytes.size() > MaxFileSize) {
        if (error)
            *error = QStringLiteral("the file is too large to compare");
        return false;
    }
    m_data = std::move(bytes);
    Loader loader(*this, options);
    loader.feed(m_data.size(), true);
    m_fileName = keepName;
    m_lastModified = keepStamp;
    return true;
}

// Bytes per code unit: 2 for UTF-16, 4 for UTF-32, 1 for every byte encoding.
int TTextFile::unitSize(TTextEncoding encoding)
{
    switch (encoding) {
    case TTextEncoding::Utf16LE:
    case TTextEncoding::Utf16BE:
    case TTextEncoding::Utf16LENoBom:
    case TTextEncoding::Utf16BENoBom:
        return 2;
    case TTextEncoding::Utf32LE:
    case TTextEncoding::Utf32BE:
        return 4;
    default:
        break;
    }
    return 1;
}

TTextEncoding TTextFile::detectEncoding(QByteArrayView head)
{
    const auto *p = reinterpret_cast<const unsigned char *>(head.data());
    const qsizetype avail = head.size();
    auto starts = [&](const char *bom, qsizetype n) { return avail >= n && std::memcmp(p, bom, size_t(n)) == 0; };
    // The four-byte UTF-32 LE mark begins with the two-byte UTF-16 LE one, so it must be checked
    // first.
    if (starts("\xFF\xFE\0\0", 4))
        return TTextEncoding::Utf32LE;
    if (starts("\0\0\xFE\xFF", 4))
        return TTextEncoding::Utf32BE;
    if (starts("\xFF\xFE", 2))
        return TTextEncoding::Utf16LE;
    if (starts("\xFE\xFF", 2))
        return TTextEncoding::Utf16BE;
    if (starts("\xEF\xBB\xBF", 3))
        return TTextEncoding::Utf8Bom;
    // Without a mark, UTF-16 is tried only when the sample holds a NUL, little-endian first; the
    // rest is taken as UTF-8, which finishBytes may still turn into Latin-1.
    const qsizetype n = std::min(avail, SniffSize);
    if (std::memchr(p, 0, size_t(n))) {
        // Rounded down to an even count so no unit runs past the sample.
        const qsizetype even = n & ~qsizetype(1);
        if (looksLikeUtf16(p, even, false))
            return TTextEncoding::Utf16LENoBom;
        if (looksLikeUtf16(p, even, true))
            return TTextEncoding::Utf16BENoBom;
    }
    return TTextEncoding::Utf8;
}

QString TTextFile::decodeBytes(QByteArrayView bytes, bool latin1)
{
    if (latin1)
        return QString::fromLatin1(bytes);
    // fromUtf8 drops a byte-order mark at the start; inside a file it is a character.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QChar(0xFEFF) + QString::fromUtf8(bytes.sliced(3));
    return QString::fromUtf8(bytes);
}

// offset must be a unit boundary inside m_data; for byte encodings the unit is the byte itself.
quint32 TTextFile::unitAt(quint32 offset) const
{
    const int width = unitSize(m_encoding);
    const auto *p = reinterpret_cast<const unsigned char *>(m_data.constData()) + offset;
    return width == 1 ? *p : readUnit(p, width, isBigEndian(m_encoding));
}

// Strips a trailing LF, CR LF or CR. Example in UTF-8: a line from offset 10 to 16 ending in CR LF
// gives 14, leaving four content bytes.
quint32 TTextFile::contentEnd(qsizetype i) const
{
    const quint32 start = m_starts[size_t(i)];
    quint32 end = m_starts[size_t(i) + 1];
    const quint32 w = quint32(unitSize(m_encoding));
    if (end >= start + w) {
        const quint32 last = unitAt(end - w);
        if (last == '\n') {
            end -= w;
            // A CR counts as part of CR LF only when it lies inside this line.
            if (end >= start + w && unitAt(end - w) == '\r')
                end -= w;
        } else if (last == '\r') {
            end -= w;
        }
    }
    return end;
}

TLineBreak TTextFile::lineBreakOf(qsizetype i) const
{
    const quint32 content = contentEnd(i);
    // breakBytes is 0, one unit or two, and two units can only be CR LF.
    const quint32 breakBytes = m_starts[size_t(i) + 1] - content;
    const quint32 w = quint32(unitSize(m_encoding));
    if (breakBytes == 0)
        return TLineBreak::None;
    if (breakBytes == 2 * w)
        return TLineBreak::CRLF;
    return unitAt(content) == '\r' ? TLineBreak::CR : TLineBreak::LF;
}

QByteArrayView TTextFile::lineBytes(qsizetype i) const
{
    const quint32 start = m_starts[size_t(i)];
    return QByteArrayView(m_data.constData() + start, qsizetype(contentEnd(i) - start));
}

// UTF-16 units are copied as they are, lone surrogates included; UTF-32 code points above 0xFFFF
// become surrogate pairs.
QString TTextFile::lineText(qsizetype i) const
{
    const QByteArrayView bytes = lineBytes(i);
    const int width = unitSize(m_encoding);
    if (width == 1)
        return decodeBytes(bytes, m_encoding == TTextEncoding::Latin1);
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const bool bigEndian = isBigEndian(m_encoding);
    const qsizetype units = bytes.size() / width;
    if (width == 2) {
        QString s(units, Qt::Uninitialized);
        QChar *out = s.data();
        for (qsizetype k = 0; k < units; ++k)
            out[k] = QChar(char16_t(readUnit(p + 2 * k, 2, bigEndian)));
        return s;
    }
    QString s;
    s.reserve(units);
    for (qsizetype k = 0; k < units; ++k) {
        const char32_t c = readUnit(p + 4 * k, 4, bigEndian);
        if (QChar::requiresSurrogates(c)) {
            s.append(QChar(QChar::highSurrogate(c)));
            s.append(QChar(QChar::lowSurrogate(c)));
        } else {
            s.append(QChar(char16_t(c)));
        }
    }
    return s;
}

// The length in UTF-16 code units, matching what lineText returns.
qint32 TTextFile::lineLength(qsizetype i) const
{
    const QByteArrayView bytes = lineBytes(i);
    switch (unitSize(m_encoding)) {
    case 2:
        return qint32(bytes.size() / 2);
    case 4: {
        const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
        qint32 n = 0;
        for (qsizetype k = 0; k + 4 <= bytes.size(); k += 4)
            n += readUnit(p + k, 4, isBigEndian(m_encoding)) > 0xFFFF ? 2 : 1;
        return n;
    }
    default:
        break;
    }
    // A line without a flag is treated as possibly non-ASCII and counted by lead bytes.
    if (m_encoding == TTextEncoding::Latin1 || (size_t(i) < m_nonAscii.size() && !m_nonAscii[size_t(i)]))
        return qint32(bytes.size());
    // Valid UTF-8: one unit per lead byte, two for a four-byte sequence.
    qint32 n = 0;
    // Example: one two-byte and one four-byte sequence are six bytes with two lead bytes, counting
    // 1 + 2 = 3 units.
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if ((b & 0xC0) != 0x80)
            n += b >= 0xF0 ? 2 : 1;
    }
    return n;
}

QByteArray TTextFile::lineUtf8(qsizetype i) const
{
    const QByteArrayView bytes = lineBytes(i);
    // UTF-8 lines and ASCII-only Latin-1 lines are copied as bytes; the rest are decoded and
    // re-encoded.
    if (m_encoding == TTextEncoding::Utf8 || m_encoding == TTextEncoding::Utf8Bom
        || (m_encoding == TTextEncoding::Latin1 && IsAsciiBytes(bytes.data(), bytes.size())))
        return bytes.toByteArray();
    return lineText(i).toUtf8();
}

QStringList TTextFile::lines() const
{
    QStringList result;
    result.reserve(lineCount());
    for (qsizetype i = 0; i < lineCount(); ++i)
        result.append(lineText(i));
    return result;
}

std::vector<quint32> TTextFile::hashLines(bool ignoreCase, bool ignoreBlanks) const
{
    // Stored hashes are reused only when made with the same options and covering every line;
    // otherwise wide lines are hashed from text and the rest from bytes.
    if (hashedWith(ignoreCase, ignoreBlanks) && m_hashes.size() == size_t(lineCount()))
        return m_hashes;
    std::vector<quint32> hashes(static_cast<size_t>(lineCount()));
    const bool latin1 = m_encoding == TTextEncoding::Latin1;
    const bool wide = isWide(m_encoding);
    for (qsizetype i = 0; i < lineCount(); ++i) {
        if (wide) {
            hashes[size_t(i)] = HashLine(lineText(i), ignoreCase, ignoreBlanks);
        } else {
            const QByteArrayView bytes = lineBytes(i);
            hashes[size_t(i)] = HashLineBytes(bytes.data(), bytes.size(), latin1, ignoreCase, ignoreBlanks);
        }
    }
    return hashes;
}

void TTextFile::dropHashes()
{
    m_hashes = {};
    m_hashed = false;
}

// Builds the whole output in memory, opening with the file's mark, if any. A Keep line whose
// Source names a line of this file is copied byte for byte; any other is encoded from Text. On
// failure error is set and an empty array returned.
QByteArray TTextFile::encode(const std::vector<TTextFileLine> &lines, QString *error) const
{
    const TTextEncoding encoding = m_encoding;
    const int width = unitSize(encoding);
    const bool bigEndian = isBigEndian(encoding);
    QByteArray out = byteOrderMark(encoding);
    auto appendBreak = [&](TLineBreak b) {
        if (b == TLineBreak::CR || b == TLineBreak::CRLF) {
            if (width == 1)
                out.append('\r');
            else
                appendUnit(out, '\r', width, bigEndian);
        }
        if (b == TLineBreak::LF || b == TLineBreak::CRLF) {
            if (width == 1)
                out.append('\n');
            else
                appendUnit(out, '\n', width, bigEndian);
        }
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        const TTextFileLine &line = lines[i];
        // A Source out of range makes the line count as new.
        const bool fromFile = line.Source >= 0 && line.Source < lineCount();
        if (line.Keep && fromFile) {
            const QByteArrayView bytes = lineBytes(line.Source);
            out.append(bytes.data(), bytes.size());
        } else if (encoding == TTextEncoding::Latin1) {
            // The first line with a character above 0xFF fails the whole Latin-1 encode.
            for (QChar c : line.Text) {
                if (c.unicode() > 0xFF) {
                    if (error)
                        *error = QStringLiteral("line %1 holds characters that cannot be saved in %2")
                                     .arg(i + 1)
                                     .arg(encodingName(encoding));
                    return {};
                }
            }
            out.append(line.Text.toLatin1());
        } else if (width == 1) {
            out.append(line.Text.toUtf8());
        } else if (width == 2) {
            // Each QChar becomes one unit, so surrogate pairs pass through as pairs.
            for (QChar c : line.Text)
                appendUnit(out, c.unicode(), 2, bigEndian);
        } else {
            const QString &t = line.Text;
            for (qsizetype k = 0; k < t.size(); ++k) {
                char32_t c = t.at(k).unicode();
                // Surrogate pairs join into one UTF-32 unit; a lone surrogate is written as the
                // replacement character.
                if (QChar::isHighSurrogate(c) && k + 1 < t.size() && t.at(k + 1).isLowSurrogate()) {
                    c = QChar::surrogateToUcs4(t.at(k), t.at(k + 1));
                    ++k;
                } else if (QChar::isSurrogate(c))
                    c = 0xFFFD;
                appendUnit(out, quint32(c), 4, bigEndian);
            }
        }
        // A line from the file keeps its own break. A new line, or the file's last line
        // when more follows now, takes the dominant style; the last line ends with a
        // break when the file did.
        const bool last = i + 1 == lines.size();
        TLineBreak b = fromFile ? lineBreakOf(line.Source) : TLineBreak::None;
        // Example: the file's last line, which had no break, now followed by another line, gets
        // the dominant break; a new line placed last gets it only when the file ended with a
        // break.
        if (b == TLineBreak::None && (!last || (!fromFile && m_finalBreak)))
            b = m_lineBreak;
        appendBreak(b);
    }
    return out;
}

bool TTextFile::save(const QString &path, const std::vector<TTextFileLine> &lines, QString *error) const
{
    QString problem;
    const QByteArray out = encode(lines, &problem);
    // The message decides failure, since an empty list of lines can also encode to nothing.
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed write
    // leaves the old file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("cannot write \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

// Saves new text with this file's encoding, dominant break and final-break choice; no line is
// copied from the file's bytes.
bool TTextFile::save(const QString &path, const QStringList &lines, QString *error) const
{
    return save(path, lines, m_encoding, m_lineBreak, m_finalBreak, error);
}

bool TTextFile::save(const QString &path, const QStringList &lines, TTextEncoding encoding,
                     TLineBreak lineBreak, bool finalLineBreak, QString *error)
{
    // A text without a file behind it: an empty file of that encoding and style.
    TTextFile model;
    model.m_encoding = encoding;
    // The model holds no lines, so every line is new and takes this break style; None falls back
    // to LF.
    model.m_lineBreak = lineBreak == TLineBreak::None ? TLineBreak::LF : lineBreak;
    model.m_finalBreak = finalLineBreak;
    std::vector<TTextFileLine> out(size_t(lines.size()));
    for (qsizetype i = 0; i < lines.size(); ++i)
        out[size_t(i)].Text = lines.at(i);
    return model.save(path, out, error);
}

QString TTextFile::encodingName(TTextEncoding encoding)
{
    switch (encoding) {
    case TTextEncoding::Utf8Bom:
        return QStringLiteral("UTF-8 with BOM");
    case TTextEncoding::Latin1:
        return QStringLiteral("Latin-1");
    case TTextEncoding::Utf16LE:
        return QStringLiteral("UTF-16 LE");
    case TTextEncoding::Utf16BE:
        return QStringLiteral("UTF-16 BE");
    case TTextEncoding::Utf16LENoBom:
        return QStringLiteral("UTF-16 LE without BOM");
    case TTextEncoding::Utf16BENoBom:
        return QStringLiteral("UTF-16 BE without BOM");
    case TTextEncoding::Utf32LE:
        return QStringLiteral("UTF-32 LE");
    case TTextEncoding::Utf32BE:
        return QStringLiteral("UTF-32 BE");
    case TTextEncoding::Utf8:
        break;
    }
    return QStringLiteral("UTF-8");
}
