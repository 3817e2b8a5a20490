/*
 * Standard Base64 with '=' padding. Encode turns each 3 bytes into 4 alphabet characters, and
 * Decode reverses this, returning a Result code instead of throwing. The free helpers apply this
 * to streams and byte arrays and raise AppError on any result other than b64Ok. Output is cleared
 * first, so on failure it holds the bytes decoded before the bad group.
 */
#include "TBase64.h"

#include "AppError.h"

#include <QCoreApplication>
#include <QIODevice>

namespace {

const char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of Alphabet: 'a' gives 26, '0' gives 52 and '/' gives 63; anything else, '='
// included, gives -1.
int valueOf(QChar c)
{
    const ushort u = c.unicode();
    if (u >= 'A' && u <= 'Z')
        return u - 'A';
    if (u >= 'a' && u <= 'z')
        return u - 'a' + 26;
    if (u >= '0' && u <= '9')
        return u - '0' + 52;
    if (u == '+')
        return 62;
    if (u == '/')
        return 63;
    return -1;
}

} // namespace

QString TBase64::Encode(const QByteArray &bytes)
{
    QString out;
    // Four characters for each started group of three bytes; for example, 5 bytes reserve
    // (5+2)/3*4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    // Only full groups are read here. For example, 'M','a','n' (77, 97, 110) give v = 0x4D616E,
    // which splits into 19, 22, 5, 46, that is "TWFu".
    for (; i + 2 < n; i += 3) {
        const quint32 v = (p[i] << 16) | (p[i + 1] << 8) | p[i + 2];
        out += QLatin1Char(Alphabet[(v >> 18) & 63]);
        out += QLatin1Char(Alphabet[(v >> 12) & 63]);
        out += QLatin1Char(Alphabet[(v >> 6) & 63]);
        out += QLatin1Char(Alphabet[v & 63]);
    }
    // One byte left gives two characters plus "==", and two bytes left give three characters plus
    // "=".
    if (n - i == 1) {
        const quint32 v = p[i] << 16;
        out += QLatin1Char(Alphabet[(v >> 18) & 63]);
        out += QLatin1Char(Alphabet[(v >> 12) & 63]);
        out += QLatin1String("==");
    } else if (n - i == 2) {
        const quint32 v = (p[i] << 16) | (p[i + 1] << 8);
        out += QLatin1Char(Alphabet[(v >> 18) & 63]);
        out += QLatin1Char(Alphabet[(v >> 12) & 63]);
        out += QLatin1Char(Alphabet[(v >> 6) & 63]);
        out += QLatin1Char('=');
    }
    return out;
}

int TBase64::Decode(const QString &text, QByteArray &output) const
{
    output.clear();
    if (text.isEmpty())
        return b64Ok;
    QString s;
    // With stripping, only alphabet characters and '=' are kept, so "TW Fu\n" decodes the same as
    // "TWFu".
    if (StripInvalid) {
        s.reserve(text.size());
        for (QChar c : text)
            if (valueOf(c) >= 0 || c == QLatin1Char('='))
                s += c;
    } else {
        s = text;
    }
    // For example, "TWF" is rejected here before any group is read.
    if (s.size() % 4 != 0)
        return b64InvalidLength;
    output.reserve(s.size() / 4 * 3);
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; i += 4) {
        const int a = valueOf(s.at(i));
        const int b = valueOf(s.at(i + 1));
        if (a < 0 || b < 0)
            return b64InvalidCharacter;
        const QChar c3 = s.at(i + 2);
        const QChar c4 = s.at(i + 3);
        // A third-place '=' must be followed by '=' and end the text; that group yields one byte
        // from a and the top bits of b.
        if (c3 == QLatin1Char('=')) {
            if (c4 != QLatin1Char('='))
                return b64InvalidPadding;
            if (i + 4 != n)
                return b64MisplacedPadding;
            output += char((a << 2) | (b >> 4));
            break;
        }
        const int c = valueOf(c3);
        if (c < 0)
            return b64InvalidCharacter;
        if (c4 == QLatin1Char('=')) {
            if (i + 4 != n)
                return b64MisplacedPadding;
            output += char((a << 2) | (b >> 4));
            output += char(((b & 15) << 4) | (c >> 2));
            break;
        }
        const int d = valueOf(c4);
        if (d < 0)
            return b64InvalidCharacter;
        output += char((a << 2) | (b >> 4));
        output += char(((b & 15) << 4) | (c >> 2));
        output += char(((c & 3) << 6) | d);
    }
    return b64Ok;
}

QString StreamToBase64(QIODevice &stream)
{
    stream.seek(0);
    return TBase64::Encode(stream.readAll());
}

QByteArray Base64ToBytes(const QString &text)
{
    QByteArray bytes;
    // Every failure code, such as an invalid length, becomes the same AppError.
    if (TBase64().Decode(text, bytes) != TBase64::b64Ok)
        throw AppError(QCoreApplication::translate("Publish", "Base 64 Decoding Error"));
    return bytes;
}

void Base64ToStream(const QString &text, QIODevice &stream)
{
    const QByteArray bytes = Base64ToBytes(text);
    stream.seek(0);
    stream.write(bytes);
}
