#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class RichPage;

struct RtfExportOptions
{
    enum PictureFormat { Png, Jpeg };
    PictureFormat pictureFormat = Png;
    int jpegQuality = 90;
    // Width of the text area for tables in twips (A4 with 20 mm margins).
    int textWidthTwips = 9638;
    // Rewrites hyperlink targets; unset: as they are. A result "#name" links to the
    // bookmark of checkpoint name inside the document; an empty result drops the link.
    std::function<QString(const QString &href)> link;
};

// Writes a page as RTF 1.x: font and colour tables, a style sheet, paragraphs with
// their formatting, borders and shading, tables (merged cells included), pictures
// as \pngblip or \jpegblip hex, hyperlinks as fields, page breaks, bookmarks for
// checkpoints (named "checkpoint_" + name). Pixels are taken at 96 per inch (15 twips).
namespace RichRtfWriter {
QByteArray toRtf(const RichPage &page, const RtfExportOptions &options = {});
bool save(const RichPage &page, const QString &fileName, const RtfExportOptions &options = {});
} // namespace RichRtfWriter
