#include "HashUnit.h"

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

quint32 crcUpdate(quint32 crc, const unsigned char *p, size_t n)
{
    if (n >= ZlibFrom)
        return quint32(crc32_z(crc, p, n));
    const auto &t = sliceTables().t;
    crc = ~crc;
    while (n >= 8) {
        quint32 lo, hi;
        std::memcpy(&lo, p, 4);
        std::memcpy(&hi, p + 4, 4);
        lo ^= crc; // little-endian byte order
        crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24]
            ^ t[3][hi & 0xFF] ^ t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
        p += 8;
        n -= 8;
    }
    while (n--)
        crc = t[0][(crc ^ *p++) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

} // namespace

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
