#pragma once

#include <QString>

class RichPage;

// Plain text of a page: one paragraph after another, wrapped at lineWidth characters
// (0: not wrapped), lines ending with CR LF. List paragraphs start with their marker;
// table cells are written row by row as paragraphs; pictures, markers and
// checkpoints have no text.
namespace RichTextWriter {
QString toText(const RichPage &page, int lineWidth);
// Wraps one paragraph at word boundaries; longer words are cut.
QStringList wrap(const QString &paragraph, int lineWidth);
bool save(const RichPage &page, const QString &fileName, int lineWidth);
} // namespace RichTextWriter
