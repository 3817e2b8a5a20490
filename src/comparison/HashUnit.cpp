#include "HashUnit.h"

#include <QStringDecoder>
#include <QtEndian>

#include <cstring>
#include <zlib.h>

namespace {

// zlib's crc32_z costs a few hundred nanoseconds per call before it touches a byte,
// which dominates for text lines of a few dozen bytes. Short pieces therefore go
// through a slicing-by-8 loop over tables derived from zlib's own CRC table (the
// same polynomial and the same values); long ones go to zlib.
struct SliceTables
{
    quint32 t[8][256];
    SliceTables()
    {
        const z_crc_t *base = get_crc_table();
        for (int i = 0; i < 256; ++i)
            t[0][i] = quint32(base[i]);
        for (int i = 0; i < 256; ++i)
            for (int k = 1; k < 8; ++k)
                t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    }
};

const SliceTables &sliceTables()
{
    static const SliceTables tables;
    return tables;
}

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the slicing loop reads words little-endian");

constexpr size_t ZlibFrom = 512;

// The slicing loop; with TrackHigh it also gathers the high bits of the bytes.
template <bool TrackHigh>
quint32 crcLoop(quint32 crc, const unsigned char *p, size_t n, quint32 &high)
{
    const auto &t = sliceTables().t;
    crc = ~crc;
    while (n >= 8) {
        quint32 lo, hi;
        std::memcpy(&lo, p, 4);
        std::memcpy(&hi, p + 4, 4);
        if constexpr (TrackHigh)
            high |= lo | hi;
        lo ^= crc; // little-endian byte order
        crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24]
            ^ t[3][hi & 0xFF] ^ t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
        p += 8;
        n -= 8;
    }
    while (n--) {
        if constexpr (TrackHigh)
            high |= *p;
        crc = t[0][(crc ^ *p++) & 0xFF] ^ (crc >> 8);
    }
    return ~crc;
}

quint32 crcUpdate(quint32 crc, const unsigned char *p, size_t n)
{
    if (n >= ZlibFrom)
        return quint32(crc32_z(crc, p, n));
    quint32 unused = 0;
    return crcLoop<false>(crc, p, n, unused);
}

} // namespace

quint32 Crc32Ascii(const void *Buffer, qint64 Length, bool *nonAscii)
{
    if (Length <= 0 || !Buffer) {
        *nonAscii = false;
        return 0;
    }
    const auto *p = static_cast<const unsigned char *>(Buffer);
    if (size_t(Length) >= ZlibFrom) {
        *nonAscii = !IsAsciiBytes(static_cast<const char *>(Buffer), Length);
        return quint32(crc32_z(0, p, size_t(Length)));
    }
    quint32 high = 0;
    const quint32 crc = crcLoop<true>(0, p, size_t(Length), high);
    *nonAscii = (high & 0x80808080u) != 0;
    return crc;
}

quint32 Crc32(const void *Buffer, qint64 Length)
{
    if (Length <= 0 || !Buffer)
        return 0;
    const auto *p = static_cast<const unsigned char *>(Buffer);
    if (size_t(Length) >= ZlibFrom)
        return quint32(crc32_z(0, p, size_t(Length)));
    return crcUpdate(0, p, size_t(Length));
}

namespace {

bool hasNonAsciiBytes(const char *p, qsizetype n)
{
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 w;
        std::memcpy(&w, p + i, 8);
        if (w & 0x8080808080808080ULL)
            return true;
    }
    for (; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) & 0x80)
            return true;
    return false;
}

} // namespace

bool IsAsciiBytes(const char *data, qsizetype length)
{
    return !hasNonAsciiBytes(data, length);
}

quint32 HashLine(const QString &Text, bool IgnoreCase, bool IgnoreBlanks)
{
    QString s = Text;
    if (IgnoreBlanks) {
        s.remove(QLatin1Char(' '));
        s.remove(QLatin1Char('\t'));
    }
    if (IgnoreCase)
        s = s.toLower();
    const QByteArray bytes = s.toUtf8();
    return Crc32(bytes.constData(), bytes.size());
}

quint32 HashLineBytes(const char *data, qsizetype length, bool latin1, bool IgnoreCase,
                      bool IgnoreBlanks)
{
    if (length <= 0)
        return 0;
    // Non-ASCII text that must be lower-cased or re-encoded goes through QString so
    // that both paths agree with HashLine().
    if ((latin1 || IgnoreCase) && hasNonAsciiBytes(data, length)) {
        const QString text = latin1 ? QString::fromLatin1(data, length)
                                    : QString::fromUtf8(data, length);
        return HashLine(text, IgnoreCase, IgnoreBlanks);
    }
    if (!IgnoreBlanks && !IgnoreCase)
        return Crc32(data, length);

    // Filter through a small buffer and feed zlib's CRC incrementally.
    unsigned char buf[4096];
    size_t used = 0;
    uLong crc = 0;
    bool any = false;
    for (qsizetype i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(data[i]);
        if (IgnoreBlanks && (c == ' ' || c == '\t'))
            continue;
        if (IgnoreCase && c >= 'A' && c <= 'Z')
            c = c + ('a' - 'A');
        buf[used++] = c;
        if (used == sizeof buf) {
            crc = crcUpdate(quint32(crc), buf, used);
            used = 0;
            any = true;
        }
    }
    if (used) {
        crc = crcUpdate(quint32(crc), buf, used);
        any = true;
    }
    return any ? quint32(crc) : 0;
}

quint32 Crc32Update(quint32 crc, const void *data, qint64 length)
{
    if (length <= 0)
        return crc;
    return crcUpdate(crc, static_cast<const unsigned char *>(data), size_t(length));
}

namespace {

// The bytes of a piece with blanks left out and ASCII letters lowered, as asked.
quint32 filteredCrc(quint32 crc, const char *data, qsizetype length, bool ignoreCase, bool ignoreBlanks)
{
    if (!ignoreCase && !ignoreBlanks)
        return crcUpdate(crc, reinterpret_cast<const unsigned char *>(data), size_t(length));
    unsigned char buf[4096];
    size_t used = 0;
    for (qsizetype i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(data[i]);
        if (ignoreBlanks && (c == ' ' || c == '\t'))
            continue;
        if (ignoreCase && c >= 'A' && c <= 'Z')
            c = c + ('a' - 'A');
        buf[used++] = c;
        if (used == sizeof buf) {
            crc = crcUpdate(crc, buf, used);
            used = 0;
        }
    }
    return used ? crcUpdate(crc, buf, used) : crc;
}

} // namespace

struct TLineHasher::Decoder
{
    QStringDecoder utf8{QStringDecoder::Utf8};
};

TLineHasher::TLineHasher(bool latin1, bool ignoreCase, bool ignoreBlanks)
    : m_latin1(latin1), m_ignoreCase(ignoreCase), m_ignoreBlanks(ignoreBlanks), m_decoder(new Decoder)
{
}

TLineHasher::~TLineHasher()
{
    delete m_decoder;
}

void TLineHasher::add(const char *data, qsizetype length)
{
    if (length <= 0)
        return;
    const bool nonAscii = hasNonAsciiBytes(data, length);
    if (nonAscii && !m_invalid) {
        // Valid UTF-8 as QByteArrayView::isValidUtf8 sees it: no overlong forms, no
        // surrogates, nothing beyond U+10FFFF.
        for (qsizetype i = 0; i < length && !m_invalid; ++i) {
            const auto b = static_cast<unsigned char>(data[i]);
            if (m_need > 0) {
                if (b < m_low || b > m_high)
                    m_invalid = true;
                --m_need;
                m_low = 0x80;
                m_high = 0xBF;
                continue;
            }
            if (b < 0x80)
                continue;
            if (b >= 0xC2 && b <= 0xDF) {
                m_need = 1;
            } else if (b >= 0xE0 && b <= 0xEF) {
                m_need = 2;
                if (b == 0xE0)
                    m_low = 0xA0;
                else if (b == 0xED)
                    m_high = 0x9F;
            } else if (b >= 0xF0 && b <= 0xF4) {
                m_need = 3;
                if (b == 0xF0)
                    m_low = 0x90;
                else if (b == 0xF4)
                    m_high = 0x8F;
            } else {
                m_invalid = true;
            }
        }
    } else if (!nonAscii && m_need > 0) {
        m_invalid = true;
    }
    // The decoder keeps its state across pieces for a character split between two.
    QString text = m_latin1 || !(m_ignoreCase && (nonAscii || m_decodedPath))
                       ? QString()
                       : m_decoder->utf8.decode(QByteArrayView(data, length));
    // HashLineBytes decodes a line beyond ASCII when it must lower-case it or read it
    // as Latin-1; up to the first such byte both ways give the same bytes.
    if ((m_latin1 || m_ignoreCase) && nonAscii && !m_decodedPath) {
        m_decodedPath = true;
        m_decoded = m_raw;
    }
    m_nonAscii = m_nonAscii || nonAscii;
    if (m_decodedPath) {
        if (m_latin1)
            text = QString::fromLatin1(data, length);
        if (m_ignoreBlanks) {
            text.remove(QLatin1Char(' '));
            text.remove(QLatin1Char('\t'));
        }
        if (m_ignoreCase)
            text = text.toLower();
        const QByteArray bytes = text.toUtf8();
        m_decoded = crcUpdate(m_decoded, reinterpret_cast<const unsigned char *>(bytes.constData()), size_t(bytes.size()));
    } else {
        m_raw = filteredCrc(m_raw, data, length, m_ignoreCase, m_ignoreBlanks);
    }
}

quint32 TLineHasher::result() const
{
    return m_decodedPath ? m_decoded : m_raw;
}

bool TLineHasher::validUtf8() const
{
    return !m_invalid && m_need == 0;
}
