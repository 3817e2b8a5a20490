#pragma once

#include <QString>
#include <QtGlobal>

// Line hashing for the diff engine: every line becomes one 32-bit value, so the
// engine compares integers, never strings. Two lines count as equal exactly when
// their hashes are equal.

// The standard CRC-32 (zlib / ISO-HDLC). A length of 0 or less yields 0.
quint32 Crc32(const void *Buffer, qint64 Length);
// Crc32, and whether a byte beyond ASCII was among them, in one pass.
quint32 Crc32Ascii(const void *Buffer, qint64 Length, bool *nonAscii);

// CRC-32 of the line's UTF-8 bytes after removing every space and tab (IgnoreBlanks)
// and then lower-casing (IgnoreCase). An empty line hashes to 0.
quint32 HashLine(const QString &Text, bool IgnoreCase, bool IgnoreBlanks);

// The same value as HashLine() of the decoded text, computed from the line's bytes
// as stored in the file (UTF-8, or Latin-1 when latin1 is set). Pure ASCII and
// UTF-8 lines are hashed without decoding, so the same text in a UTF-8 and in a
// Latin-1 file hashes alike.
quint32 HashLineBytes(const char *data, qsizetype length, bool latin1, bool IgnoreCase,
                      bool IgnoreBlanks);

// True when no byte has the high bit set.
bool IsAsciiBytes(const char *data, qsizetype length);

// The CRC-32 of a text that goes on after bytes whose CRC-32 was crc.
quint32 Crc32Update(quint32 crc, const void *data, qint64 length);

// Hashes one line handed over in pieces (a line too long to hold), to the value
// HashLineBytes() gives the whole line; also tells whether the line held bytes
// beyond ASCII and whether it was valid UTF-8.
class TLineHasher
{
public:
    TLineHasher(bool latin1, bool ignoreCase, bool ignoreBlanks);
    ~TLineHasher();
    TLineHasher(const TLineHasher &) = delete;
    TLineHasher &operator=(const TLineHasher &) = delete;

    void add(const char *data, qsizetype length);
    quint32 result() const;
    bool nonAscii() const { return m_nonAscii; }
    bool validUtf8() const;

private:
    struct Decoder;
    bool m_latin1, m_ignoreCase, m_ignoreBlanks;
    bool m_nonAscii = false;
    // The bytes as they are (blanks left out, ASCII letters lowered as asked) ...
    quint32 m_raw = 0;
    // ... and the decoded text, once a byte beyond ASCII made it differ.
    bool m_decodedPath = false;
    quint32 m_decoded = 0;
    Decoder *m_decoder;
    // UTF-8 check across pieces: continuation bytes still expected, and the range the
    // next one must lie in.
    int m_need = 0;
    unsigned char m_low = 0x80, m_high = 0xBF;
    bool m_invalid = false;
};
