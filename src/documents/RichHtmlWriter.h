#pragma once

#include <QString>

#include <functional>

class RichPage;
class RichStyleSheet;
struct RichItem;

// Where the HTML export puts a picture.
struct HtmlPictureTarget
{
    QString src;            // written into the page; empty: the picture is embedded as a PNG data URI
    QString fileName;       // when set, the picture is written there as JPEG
    int jpegQuality = 90;
};

struct HtmlExportOptions
{
    QString title;
    // Set: a <link> to this style sheet instead of the embedded <style>.
    QString cssHref;
    // Called for every picture with the writer's running picture number (from 0). A
    // picture file that cannot be written throws AppError.
    std::function<HtmlPictureTarget(const RichItem &picture, int number)> picture;
    // Rewrites hyperlink targets ("page://12" -> "12.html"); unset: targets as they are.
    // An empty result drops the link and keeps its text or picture.
    std::function<QString(const QString &href)> link;
};

// Writes a page as XHTML 1.0 (UTF-8) with a CSS class per text style (".tsN") and per
// paragraph style (".psN"). Paragraph borders and backgrounds become CSS boxes.
namespace RichHtmlWriter {
QString css(const RichStyleSheet &styles);
QString toHtml(const RichPage &page, const HtmlExportOptions &options = {});
// Writes the file through QSaveFile; false when it cannot be written.
bool save(const RichPage &page, const QString &fileName, const HtmlExportOptions &options = {});
} // namespace RichHtmlWriter
