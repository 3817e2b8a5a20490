#pragma once

#include <QByteArray>

class QTextDocument;

// Reads RTF into a QTextDocument: fonts, sizes, colours, bold, italic, underline,
// strike-out, capitals, super- and subscript, paragraph alignment, indents, spacing,
// line spacing, page breaks, tables (rows and cells, merged columns), PNG and JPEG
// pictures, hyperlink fields and Unicode characters. Unknown destinations are skipped.
// Throws AppError when the data does not start as RTF.
namespace RichRtfReader {
void read(const QByteArray &rtf, QTextDocument &document);
} // namespace RichRtfReader
