#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

class QIODevice;

// One side of a file pair for a unified diff.
struct TUnifiedSide
{
    // The name written after "---" or "+++".
    QString Label;
    // Shown after the label; a side without a file shows the epoch, which tells
    // patch to create or remove the file.
    QDateTime Modified;
    QByteArray Bytes;
    bool Exists = true;
};

struct TUnifiedOptions
{
    int Context = 3;
    bool IgnoreCase = false;
    bool IgnoreBlanks = false;
};

// Unified diffs as diff -u writes them, so that patch applies them: lines end at LF
// (a CR before it belongs to the line, so CR LF files come back byte for byte), a
// last line without a line break is marked "\ No newline at end of file", and a file
// pair with a NUL byte is only named ("Binary files ... differ").
class TUnifiedDiff
{
public:
    enum Result { Equal, Different, Failed };

    // Writes the diff of a and b (nothing when they are equal under the options).
    // Failed when the device refused the data or the comparison could not finish.
    static Result write(QIODevice &out, const TUnifiedSide &a, const TUnifiedSide &b, const TUnifiedOptions &options,
                        QString *error = nullptr);
    static QByteArray text(const TUnifiedSide &a, const TUnifiedSide &b, const TUnifiedOptions &options);

    // "2024-05-01 12:00:00.000000000 +0200"; the epoch for an invalid time.
    static QByteArray timeStamp(const QDateTime &time);
    static bool isBinary(const QByteArray &bytes);
};
