#pragma once

#include "RichPage.h"

// A page with every kind of content: styles with borders and backgrounds, lists,
// a table with merged cells (one holding a milestone section), pictures, markers,
// checkpoints, a page break and hyperlinks.
namespace SamplePage {
QImage picture(int w, int h, const QColor &color);
RichStyleSheet styles();
RichItemList items();
void fill(RichPage &page);
// Text style numbers of styles().
enum { Normal = 0, Heading = 1, Link = 2, Bold = 3 };
// Paragraph style numbers of styles().
enum { Body = 0, Title = 1, Boxed = 2, Centered = 3 };
} // namespace SamplePage
