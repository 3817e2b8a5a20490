#pragma once

class QPrinter;
class QWidget;
class RichPage;

// Printing a page with the same layout as PDF output: 20 mm margins.
namespace RichPagePrinting {
// Prints on printer without asking; returns the number of pages.
int printTo(const RichPage &page, QPrinter &printer);
// The print dialog, then printing; false when cancelled.
bool print(const RichPage &page, QWidget *parent);
// The print preview window (modal); it prints from there when the user asks.
void preview(const RichPage &page, QWidget *parent);
} // namespace RichPagePrinting
