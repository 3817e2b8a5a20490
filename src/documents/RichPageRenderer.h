#pragma once

#include <QImage>
#include <QMarginsF>
#include <QRectF>

class QPagedPaintDevice;
class QPainter;
class QTextBlock;
class QTextDocument;
class RichPage;
class RichStyleSheet;

// Drawing of pages. QTextDocument draws neither paragraph borders nor the padding
// of paragraph backgrounds, so every paragraph whose style has a border or a
// background gets its box drawn here, under the text: an editor widget calls
// drawParagraphBoxes before the document's own painting, and printing and
// rendering below do both. The box spans the paragraph's indents and its lines;
// the style's border and background offsets are kept free by the block margins.
namespace RichPageRenderer {

// Document coordinates; clip empty: everything.
void drawParagraphBoxes(QPainter &painter, const QTextDocument &document, const RichStyleSheet &styles,
                        const QRectF &clip = QRectF());
// The markers of list paragraphs (bullets and numbers with the list's start number),
// left of each list paragraph's first line. Qt draws none (see RichPage).
void drawListMarkers(QPainter &painter, const QTextDocument &document, const RichStyleSheet &styles,
                     const QRectF &clip = QRectF());
// The marker text of a list paragraph; empty for other paragraphs.
QString listMarkerText(const QTextBlock &block, const RichStyleSheet &styles);
// Boxes and text of the page at its current layout.
void draw(QPainter &painter, const RichPage &page, const QRectF &clip = QRectF());
// The page laid out at the given width on its background (white when it has none).
QImage renderImage(const RichPage &page, int width);
// Prints the page on a paged device (QPdfWriter, a printer) with margins in
// millimetres, one device page per laid-out page; returns the number of pages.
int print(const RichPage &page, QPagedPaintDevice &device, const QMarginsF &marginsMm = QMarginsF(20, 20, 20, 20));

} // namespace RichPageRenderer
