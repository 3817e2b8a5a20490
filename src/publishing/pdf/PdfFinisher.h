#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "PdfLink.h"
#include "PdfOptions.h"
#include "PdfOutlineItem.h"

class QIODevice;

// Turns the file the canvas drew into the final file: document information,
// outline, links, page mode, viewer preferences, pictures as JPEG, compression and
// encryption. Raises AppError on any failure.
class PdfFinisher
{
public:
    using UriLinkFilter = std::function<PdfLink(const PdfLink &)>;

    PdfFinisher(const PdfOptions &options, const std::vector<PdfLink> &links, const UriLinkFilter &uriFilter,
                const PdfOutlineItem &outlines);

    void run(const QString &drawnFile, QIODevice &out);

private:
    const PdfOptions &m_options;
    const std::vector<PdfLink> &m_links;
    const UriLinkFilter &m_uriFilter;
    const PdfOutlineItem &m_outlines;
};
