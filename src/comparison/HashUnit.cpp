#include "HashUnit.h"

#include <cstring>
#include <zlib.h>

quint32 Crc32(const void *Buffer, qint64 Length)
{
    if (Length <= 0 || !Buffer)
        return 0;
    return quint32(crc32_z(0, static_cast<const Bytef *>(Buffer), size_t(Length)));
}

namespace {

bool hasNonAscii(const char *p, qsizetype n)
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
    if ((latin1 || IgnoreCase) && hasNonAscii(data, length)) {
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
            crc = crc32_z(crc, buf, used);
            used = 0;
            any = true;
        }
    }
    if (used) {
        crc = crc32_z(crc, buf, used);
        any = true;
    }
    return any ? quint32(crc) : 0;
}
