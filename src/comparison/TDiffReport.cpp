/*
 * Writes a plain-text difference report: a header with the creation time and both files' paths and
 * modification times, then each run of changed rows under a ruled heading, each line marked "- "
 * for file 1 or "+ " for file 2. Output goes through ReportWriter's 64 KB buffer, which remembers
 * the first failed write and writes nothing after it. Line text comes from a callback, either a
 * whole line per call or in pieces. text() writes into an in-memory buffer, and fileText() takes
 * lines from two loaded files.
 */
#include "TDiffReport.h"

#include "TTextFile.h"

#include <QBuffer>
#include <QIODevice>

namespace {

// The rule and the line ending are raw bytes, and every report line ends in CR LF.
const QByteArray Rule(80, '=');
const QByteArray Eol = QByteArrayLiteral("\r\n");

// Collects the report and hands it to the device in large pieces.
class ReportWriter
{
public:
    explicit ReportWriter(QIODevice &out) : m_out(out) { m_buffer.reserve(BufferSize + 4096); }

    void line(const QByteArray &a, const QByteArray &b = {})
    {
        piece(a);
        piece(b);
        end();
    }

    // Part of a line; a huge one goes to the device directly rather than through the buffer.
    void piece(QByteArrayView bytes)
    {
        // For a piece of 64 KB or more, the buffered bytes are written first so that the output
        // stays in order.
        if (bytes.size() >= BufferSize) {
            flush();
            // After a failed write, m_ok stays false and nothing more is written; the failure
            // shows up only in what flush returns.
            if (m_ok && m_out.write(bytes.data(), bytes.size()) != bytes.size())
                m_ok = false;
            return;
        }
        m_buffer.append(bytes);
        if (m_buffer.size() >= BufferSize)
            flush();
    }

    void end()
    {
        m_buffer.append(Eol);
        if (m_buffer.size() >= BufferSize)
            flush();
    }

    bool flush()
    {
        // The buffer is cleared even when the write fails or is skipped, so after a failure it
        // never holds more than one piece's worth.
        if (m_ok && !m_buffer.isEmpty() && m_out.write(m_buffer) != m_buffer.size())
            m_ok = false;
        m_buffer.clear();
        return m_ok;
    }

private:
    static constexpr qsizetype BufferSize = 1 << 16;
    QIODevice &m_out;
    QByteArray m_buffer;
    bool m_ok = true;
};

// Rows of one kind form one run only while they follow each other in the files;
// with the common lines hidden, two separate blocks can stand next to each other.
bool continuesRun(const TDiffRow &previous, const TDiffRow &row)
{
    // Example: two added rows with Line1 5 and Line2 8, then 9, continue one run; a jump in Line2
    // starts a new heading even with no equal row between them.
    if (previous.Kind != row.Kind)
        return false;
    switch (row.Kind) {
    case rkAdd:
        return row.Line1 == previous.Line1 && row.Line2 == previous.Line2 + 1;
    case rkModify:
        return row.Line1 == previous.Line1 + 1 && row.Line2 == previous.Line2 + 1;
    case rkDelete:
        return row.Line1 == previous.Line1 + 1;
    case rkEqual:
        break;
    }
    return false;
}

// The report is plain text: a NUL byte (a binary file's) is shown as the symbol for it.
void putPrintable(ReportWriter &w, QByteArrayView bytes)
{
    static const QByteArray Nul = QByteArrayLiteral("\xE2\x90\x80");
    qsizetype from = 0;
    for (;;) {
        // Each NUL splits the text: the bytes before it go out unchanged, then the symbol, and the
        // search resumes just after it. The last slice writes the tail, which is empty when the
        // text ends in NUL.
        const qsizetype at = bytes.indexOf('\0', from);
        if (at < 0)
            break;
        w.piece(bytes.sliced(from, at - from));
        w.piece(Nul);
        from = at + 1;
    }
    w.piece(bytes.sliced(from));
}

} // namespace

QString TDiffReport::formatDateTime(const QDateTime &dateTime, const QLocale &locale)
{
    return locale.toString(dateTime.date(), QLocale::ShortFormat) + QStringLiteral(", ")
        + locale.toString(dateTime.time(), QLocale::ShortFormat);
}

bool TDiffReport::write(QIODevice &out, const TDiffReportHeader &header, const TDiffRows &rows,
                        const RowText &text)
{
    // Adapts the whole-line callback to the piece form: one put per row side, and it never reports
    // a failure.
    return write(out, header, rows, RowPieces([&text](qsizetype row, int side, const std::function<void(QByteArrayView)> &put) {
        put(text(row, side));
        return true;
    }));
}

bool TDiffReport::write(QIODevice &out, const TDiffReportHeader &header, const TDiffRows &rows,
                        const RowPieces &text)
{
    ReportWriter w(out);
    w.line(QStringLiteral("Difference Report - %1").arg(formatDateTime(header.Created, header.Locale)).toUtf8());
    w.line(Rule);
    w.line({});
    w.line(QStringLiteral("File 1: \"%1\"").arg(header.Path1).toUtf8());
    w.line(QStringLiteral("        Last modified on %1").arg(formatDateTime(header.Modified1, header.Locale)).toUtf8());
    w.line(QStringLiteral("File 2: \"%1\"").arg(header.Path2).toUtf8());
    w.line(QStringLiteral("        Last modified on %1").arg(formatDateTime(header.Modified2, header.Locale)).toUtf8());
    w.line({});

    static const QByteArray Minus = QByteArrayLiteral("- ");
    static const QByteArray Plus = QByteArrayLiteral("+ ");
    const TDiffRow *previous = nullptr;
    for (qsizetype i = 0; i < rows.rowCount(); ++i) {
        const TDiffRow &row = rows.row(i);
        // An equal row ends any run, so the next changed row always gets a new heading.
        if (row.Kind == rkEqual) {
            previous = nullptr;
            continue;
        }
        if (!previous || !continuesRun(*previous, row)) {
            w.line(Rule);
            switch (row.Kind) {
            case rkAdd:
                // Line1 is 0-based and the heading shows it 1-based, so Line1 4 is printed as 5.
                w.line(QByteArrayLiteral("Lines added at "), QByteArray::number(row.Line1 + 1));
                break;
            case rkModify:
                w.line(QByteArrayLiteral("Lines modified at "), QByteArray::number(row.Line1 + 1));
                break;
            case rkDelete:
                w.line(QByteArrayLiteral("Lines deleted at "), QByteArray::number(row.Line1 + 1));
                break;
            case rkEqual:
                break;
            }
            w.line(Rule);
        }
        // Side 1 writes file 1's line after "- " and side 2 writes file 2's line after "+ "; a
        // side the row lacks, as hasLeft or hasRight tell, is skipped.
        for (int side = 1; side <= 2; ++side) {
            if (side == 1 ? !row.hasLeft() : !row.hasRight())
                continue;
            w.piece(side == 1 ? Minus : Plus);
            // A callback that returns false stops the report at once, and whatever is still in the
            // buffer is never written.
            if (!text(i, side, [&w](QByteArrayView bytes) { putPrintable(w, bytes); }))
                return false;
            w.end();
        }
        previous = &row;
    }
    return w.flush();
}

QByteArray TDiffReport::text(const TDiffReportHeader &header, const TDiffRows &rows, const RowText &text)
{
    QByteArray result;
    QBuffer buffer(&result);
    buffer.open(QIODevice::WriteOnly);
    // The result of write is not checked; the bytes written so far are returned.
    write(buffer, header, rows, text);
    return result;
}

TDiffReport::RowText TDiffReport::fileText(const TDiffRows &rows, const TTextFile &file1,
                                           const TTextFile &file2)
{
    // The returned function holds references to rows and to both files, so all three must outlive
    // it.
    return [&rows, &file1, &file2](qsizetype row, int side) {
        const TDiffRow &r = rows.row(row);
        return side == 1 ? file1.lineUtf8(r.Line1) : file2.lineUtf8(r.Line2);
    };
}
