#pragma once

#include <QPainter>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "PdfLink.h"
#include "PdfOptions.h"
#include "PdfOutlineItem.h"

class QPdfWriter;
class QSaveFile;
class QTemporaryFile;

// Writes one PDF file: pages are drawn with a QPainter (text drawn from a
// QTextDocument keeps its hyperlinks as link annotations), then the file is finished
// with its outline, links, viewer settings, compression and protection and replaces
// the target in one step. Nothing is left at the target when writing fails or is
// abandoned.
//
// Canvas coordinates are pixels at options().resolution from the top left corner of
// the paper; every page has the paper size and orientation of the options.
class PdfWriter
{
public:
    // Decides what becomes of a URI link the canvas produced (a hyperlink of drawn
    // rich text): return it unchanged, turned into a go-to link, or with kind lkRemove.
    using UriLinkFilter = std::function<PdfLink(const PdfLink &)>;

    explicit PdfWriter(PdfOptions options = {});
    ~PdfWriter(); // abandons an unfinished file
    PdfWriter(const PdfWriter &) = delete;
    PdfWriter &operator=(const PdfWriter &) = delete;

    const PdfOptions &options() const { return m_options; }

    // Starts the file with its first page. Raises AppError when fileName cannot be
    // written (missing or read-only folder).
    void begin(const QString &fileName);
    bool isActive() const;

    // The canvas of the current page.
    QPainter &canvas();
    // Starts a new page and returns its index.
    int newPage();
    int pageCount() const { return m_pageCount; }
    int currentPage() const { return m_pageCount - 1; }
    // The paper in canvas pixels.
    QSize pageSize() const;
    int resolution() const { return m_options.resolution; }

    void addLink(const PdfLink &link);
    void setUriLinkFilter(UriLinkFilter filter) { m_uriFilter = std::move(filter); }
    // The invisible root of the outline tree; its children are the top-level entries.
    PdfOutlineItem &outlines() { return m_outlines; }

    // Completes the file and puts it in place. Raises AppError (and leaves no file)
    // when the file cannot be written or a link or outline targets a missing page.
    void finish();
    // Drops the file being written; the target is left as it was.
    void abort();

private:
    PdfOptions m_options;
    QString m_fileName;
    std::unique_ptr<QTemporaryFile> m_drawn;
    std::unique_ptr<QSaveFile> m_target;
    std::unique_ptr<QPdfWriter> m_pdf;
    std::unique_ptr<QPainter> m_painter;
    int m_pageCount = 0;
    std::vector<PdfLink> m_links;
    UriLinkFilter m_uriFilter;
    PdfOutlineItem m_outlines;
};
