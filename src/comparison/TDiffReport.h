#pragma once

#include "TDiffRows.h"

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QString>

#include <functional>

class QIODevice;
class TTextFile;

// What the report says about the two files and when it was written.
struct TDiffReportHeader
{
    QString Path1, Path2;
    QDateTime Modified1, Modified2;
    QDateTime Created;
    QLocale Locale;
};

// The difference report: a plain text (UTF-8, every line ended by CR LF) that
// lists each run of added, modified and deleted rows under a ruled heading naming
// its file-1 line number, the removed lines prefixed "- " and the new ones "+ ".
class TDiffReport
{
public:
    // The UTF-8 text shown on one side (1 = left, 2 = right) of a row.
    using RowText = std::function<QByteArray(qsizetype row, int side)>;

    // The same text handed over in pieces (a line too long to hold); false when it
    // could not be read.
    using RowPieces = std::function<bool(qsizetype row, int side, const std::function<void(QByteArrayView)> &put)>;

    // Writes the report; false when the device refused the data (or a row's text
    // could not be read).
    static bool write(QIODevice &out, const TDiffReportHeader &header, const TDiffRows &rows,
                      const RowText &text);
    static bool write(QIODevice &out, const TDiffReportHeader &header, const TDiffRows &rows,
                      const RowPieces &text);
    static QByteArray text(const TDiffReportHeader &header, const TDiffRows &rows,
                           const RowText &text);

    // Row texts taken from the two files as loaded.
    static RowText fileText(const TDiffRows &rows, const TTextFile &file1, const TTextFile &file2);

    // The locale's short date, ", ", the locale's short time.
    static QString formatDateTime(const QDateTime &dateTime, const QLocale &locale);
};
