#pragma once

#include <QString>
#include <QtGlobal>

// Line hashing for the diff engine: every line becomes one 32-bit value, so the
// engine compares integers, never strings. Two lines count as equal exactly when
// their hashes are equal.

// The standard CRC-32 (zlib / ISO-HDLC). A length of 0 or less yields 0.
quint32 Crc32(const void *Buffer, qint64 Length);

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
