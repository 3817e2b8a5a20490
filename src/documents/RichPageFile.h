#pragma once

#include <QString>


class RichPage;
#include "RichItem.h"

// Pages as files of their own, the format chosen by the file's extension: ".rtf"
// (RTF), ".htm"/".html" (HTML), ".txt" (plain text, UTF-8), anything else the page's
// own stored form (the style text followed by the content). Reading a foreign format
// maps its formatting onto the page's style sheet (RichImport).
namespace RichPageFile {
enum Format { PageFormat, Rtf, Html, PlainText };
Format formatOf(const QString &fileName);
// Replaces the page. Throws AppError when the file cannot be read or is damaged.
void load(RichPage &page, const QString &fileName);
// The file's content as items of page's style sheet (styles are added as needed),
// for inserting into the page. Throws AppError like load.
std::vector<RichItem> readItems(RichPage &page, const QString &fileName, int baseText, int basePara);
// Writes the whole page (QSaveFile); false when the file cannot be written.
bool save(const RichPage &page, const QString &fileName);
} // namespace RichPageFile
