#pragma once

#include <QString>
#include <vector>

// One entry of the outline (bookmark) tree. The target is a page (0-based) and a
// vertical position on it in canvas pixels from the top of the page.
struct PdfOutlineItem
{
    QString title;
    int page = 0;
    qreal y = 0;
    bool expanded = false; // children shown when the viewer opens the file
    std::vector<PdfOutlineItem> children;

    // Appends a child and returns it; references stay valid only until the next
    // append to the same parent.
    PdfOutlineItem &add(const QString &childTitle, int childPage, qreal childY = 0)
    {
        children.push_back(PdfOutlineItem{childTitle, childPage, childY, false, {}});
        return children.back();
    }
};
