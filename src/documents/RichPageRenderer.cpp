/*
 * Draws what QTextDocument's own painting leaves out (paragraph backgrounds, borders and list
 * markers) and puts whole pages onto images and paged devices. drawParagraphBoxes and
 * drawListMarkers both start at firstBlockFor and stop at the first paragraph below the clip,
 * relying on blocks coming top to bottom. draw runs boxes, then markers, then the document layout,
 * so text always lands over boxes. renderImage lays the page's own document out at a width and
 * paints it on white over the page background. print builds a RichPageLayout in 96-per-inch pixels
 * and scales each page to the device's resolution.
 */
#include "RichPageRenderer.h"

#include "RichFormats.h"
#include "RichObjectHandler.h"
#include "RichPageLayout.h"
#include "RichPage.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>

namespace RichPageRenderer {

// Dotted and dashed map to Qt's line styles; every other style, Double included, is stroked solid,
// and Double gets its two lines from drawSide.
static Qt::PenStyle penStyle(BorderStyle s)
{
    switch (s) {
    case BorderStyle::Dotted: return Qt::DotLine;
    case BorderStyle::Dashed: return Qt::DashLine;
    default: return Qt::SolidLine;
    }
}

// Strokes one side from a to z; inward points into the box, so each stroke starts at the outer
// edge and grows inward. A Double border gives two lines of b.width, the second moved in past the
// first plus internalWidth.
static void drawSide(QPainter &p, const ParaBorder &b, QPointF a, QPointF z, QPointF inward)
{
    auto line = [&](qreal offset, int w) {
        QPen pen(b.color, w, penStyle(b.style), Qt::FlatCap, Qt::MiterJoin);
        p.setPen(pen);
        const QPointF d = inward * (offset + w / 2.0);
        p.drawLine(a + d, z + d);
    };
    // With width 2 and internalWidth 1 the lines are centred at 1 and 4, covering 0 to 2 and 3 to
    // 5 from the outer edge.
    if (b.style == BorderStyle::Double) {
        line(0, b.width);
        line(b.width + b.internalWidth, b.width);
    } else {
        line(0, b.lineWidth());
    }
}

// The text area of a paragraph (its lines between the indents), document coordinates.
static QRectF textArea(const QAbstractTextDocumentLayout *layout, const QTextBlock &b)
{
    // No layout or no lines gives a null rect, which drawParagraphBoxes skips.
    const QTextLayout *tl = b.layout();
    if (!tl || tl->lineCount() == 0)
        return {};
    const QPointF origin = layout->blockBoundingRect(b).topLeft();
    // Sentinels: at least one line exists here, so the loop always replaces both.
    qreal left = 1e9, right = -1e9;
    for (int i = 0; i < tl->lineCount(); ++i) {
        const QTextLine line = tl->lineAt(i);
        // The first line's x includes the first-line indent; taking it off keeps the box's left
        // edge at the paragraph's indent.
        const qreal x = i == 0 ? line.x() - b.blockFormat().textIndent() : line.x();
        left = std::min(left, x);
        right = std::max(right, line.x() + line.width());
    }
    const QTextLine first = tl->lineAt(0), last = tl->lineAt(tl->lineCount() - 1);
    // Line positions are relative to the block, so they are offset by the block's top left; the
    // height runs from the first line's top to the last line's bottom.
    return QRectF(origin.x() + left, origin.y() + first.y(), right - left, last.y() + last.height() - first.y());
}

static void drawBox(QPainter &painter, const ParaStyle &ps, const QRectF &text, const QRectF &clip)
{
    // The clip test uses the text grown by the style's box padding; an empty clip draws every box.
    const SideValues pad = ps.boxPadding();
    if (!clip.isEmpty() && !clip.intersects(text.adjusted(-pad.left, -pad.top, pad.right, pad.bottom)))
        return;
    if (ps.background.color.isValid()) {
        const SideValues &o = ps.background.offsets;
        painter.fillRect(text.adjusted(-o.left, -o.top, o.right, o.bottom), ps.background.color);
    }
    const ParaBorder &br = ps.border;
    if (br.visible()) {
        const int w = br.lineWidth();
        const SideValues &o = br.offsets;
        // The outer edge lies beyond the border offset by the line width, and drawSide strokes
        // inward: offset 4 and width 1 put the outer edge 5 px out and the line in the band from 4
        // to 5.
        const QRectF outer = text.adjusted(-(o.left + w), -(o.top + w), o.right + w, o.bottom + w);
        if (br.top)
            drawSide(painter, br, outer.topLeft(), outer.topRight(), QPointF(0, 1));
        if (br.bottom)
            drawSide(painter, br, outer.bottomLeft(), outer.bottomRight(), QPointF(0, -1));
        if (br.left)
            drawSide(painter, br, outer.topLeft(), outer.bottomLeft(), QPointF(1, 0));
        if (br.right)
            drawSide(painter, br, outer.topRight(), outer.bottomRight(), QPointF(-1, 0));
    }
}

// The first paragraph a drawing of clip needs: the one at its top (back to the start of
// its shared box), or the first one when everything is drawn.
static QTextBlock firstBlockFor(const QTextDocument &document, const QRectF &clip)
{
    if (clip.isEmpty())
        return document.begin();
    // The hit test at the clip's top is fuzzy, so a point between paragraphs still gives a
    // position; a negative result falls back to the first paragraph.
    const int pos = document.documentLayout()->hitTest(QPointF(0, clip.top()), Qt::FuzzyHit);
    QTextBlock b = pos >= 0 ? document.findBlock(pos) : document.begin();
    if (!b.isValid())
        return document.begin();
    // A page earlier, so boxes and tables that start above the clip are whole.
    for (int i = 0; i < 40 && b.previous().isValid(); ++i)
        b = b.previous();
    // Walks back to the first paragraph of a shared box, so a run that starts above the clip is
    // united and drawn whole.
    while (b.previous().isValid() && RichFormats::joinsPreviousBox(b))
        b = b.previous();
    return b;
}

// Paragraphs come top to bottom: drawing can stop below the clip.
static bool belowClip(const QAbstractTextDocumentLayout *layout, const QTextBlock &b, const QRectF &clip)
{
    // The one-pixel margin keeps a paragraph starting right at the clip's bottom edge.
    return !clip.isEmpty() && layout->blockBoundingRect(b).top() > clip.bottom() + 1;
}

// Consecutive paragraphs that join their neighbour's box are united into one rect and drawn once,
// when a paragraph that does not join the next closes the run.
void drawParagraphBoxes(QPainter &painter, const QTextDocument &document, const RichStyleSheet &styles, const QRectF &clip)
{
    const QAbstractTextDocumentLayout *layout = document.documentLayout();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // One box per run of paragraphs that share it.
    QRectF run;
    const ParaStyle *runStyle = nullptr;
    for (QTextBlock b = firstBlockFor(document, clip); b.isValid(); b = b.next()) {
        // Stops only when no run is open, so a box begun above the clip is still finished even if
        // its last paragraphs lie below.
        if (!runStyle && belowClip(layout, b, clip))
            break;
        const QTextBlockFormat bf = b.blockFormat();
        const ParaStyle &ps = styles.paraStyle(bf.intProperty(RichFormats::ParaStyleNo));
        // Filler and box-less paragraphs are passed over without closing a run that is open.
        if (bf.boolProperty(RichFormats::FillerBlock) || !ps.hasBox())
            continue;
        const QRectF area = textArea(layout, b);
        if (area.isNull())
            continue;
        // Starts a new rect unless a run is open and this paragraph joins the previous box.
        run = runStyle && RichFormats::joinsPreviousBox(b) ? run.united(area) : area;
        runStyle = &ps;
        if (!RichFormats::joinsNextBox(b)) {
            // The united box is drawn with the style of the paragraph that closes the run.
            drawBox(painter, ps, run, clip);
            runStyle = nullptr;
        }
    }
    painter.restore();
}

QString listMarkerText(const QTextBlock &block, const RichStyleSheet &styles)
{
    const QTextList *list = block.textList();
    if (!list)
        return {};
    const QTextListFormat lf = list->format();
    const ListLevel &level = styles.listStyle(lf.intProperty(RichFormats::ListStyleNo)).level(lf.intProperty(RichFormats::ListLevelNo));
    const int start = lf.hasProperty(RichFormats::ListStart) ? lf.intProperty(RichFormats::ListStart) : level.startFrom;
    // Offsets the item's index by the list's own start: ListStart 5, level startFrom 1 and the
    // list's third item (itemNumber 2) pass 6 to markerText; without ListStart the offset is 0.
    return level.markerText(start - level.startFrom + list->itemNumber(block));
}

void drawListMarkers(QPainter &painter, const QTextDocument &document, const RichStyleSheet &styles, const QRectF &clip)
{
    const QAbstractTextDocumentLayout *layout = document.documentLayout();
    painter.save();
    for (QTextBlock b = firstBlockFor(document, clip); b.isValid(); b = b.next()) {
        if (belowClip(layout, b, clip))
            break;
        if (!b.textList() || !b.layout() || b.layout()->lineCount() == 0)
            continue;
        const QRectF br = layout->blockBoundingRect(b);
        // The 200-pixel widening to the left keeps markers, which hang left of the paragraph, when
        // only that margin meets the clip.
        if (!clip.isEmpty() && !clip.intersects(br.adjusted(-200, 0, 0, 0)))
            continue;
        const QString text = listMarkerText(b, styles);
        if (text.isEmpty())
            continue;
        // The marker takes the look of the paragraph's first text.
        QTextCharFormat cf = b.charFormat();
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().isValid() && it.fragment().charFormat().objectType() == 0) {
                cf = it.fragment().charFormat();
                break;
            }
        QFont font = cf.font();
        // Decorations are turned off so the marker is not underlined or struck through along with
        // the text.
        font.setUnderline(false);
        font.setStrikeOut(false);
        font.setOverline(false);
        painter.setFont(font);
        // Text without a foreground brush is drawn black, matching the palette colour draw gives
        // the document.
        painter.setPen(cf.foreground().style() == Qt::NoBrush ? QColor(Qt::black) : cf.foreground().color());
        const QTextLine line = b.layout()->lineAt(0);
        const QFontMetricsF fm(font, painter.device());
        // The marker ends one space width left of the first line's start and sits on that line's
        // baseline.
        const qreal right = br.left() + line.x() - fm.horizontalAdvance(QLatin1Char(' '));
        painter.drawText(QPointF(right - fm.horizontalAdvance(text), br.top() + line.y() + line.ascent()), text);
    }
    painter.restore();
}

void draw(QPainter &painter, const RichPage &page, const QRectF &clip)
{
    drawParagraphBoxes(painter, *page.document(), page.styles(), clip);
    drawListMarkers(painter, *page.document(), page.styles(), clip);
    QAbstractTextDocumentLayout::PaintContext ctx;
    // The context's clip is set only for a non-empty clip, so an empty one paints the whole
    // document.
    if (!clip.isEmpty())
        ctx.clip = clip;
    ctx.palette.setColor(QPalette::Text, Qt::black);
    page.document()->documentLayout()->draw(&painter, ctx);
}

QImage renderImage(const RichPage &page, int width)
{
    QTextDocument *doc = page.document();
    // Changes the page document's own text width, so its layout stays at this width after the
    // call.
    doc->setTextWidth(width);
    // The height is rounded up so the last partial pixel row of text is included.
    const QSize size(width, int(std::ceil(doc->size().height())));
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    page.background().paint(p, QRectF(QPointF(0, 0), size), QPointF(0, 0));
    draw(p, page);
    return img;
}

int print(const RichPage &page, QPagedPaintDevice &device, const QMarginsF &marginsMm)
{
    // Laid out in screen units (the styles' pixel values stay true), scaled to the device.
    const qreal scale = device.logicalDpiX() / 96.0;
    // Device margins are zeroed so the painter's origin is the paper's corner; the given margins
    // are applied by translation below.
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    const QRectF paper = device.pageLayout().fullRect(QPageLayout::Point);
    const qreal mm = 96.0 / 25.4;
    // Paper points become 96-per-inch pixels less the margins: an A4 width of 595.3 pt is 793.7
    // px, minus 40 mm (151.2 px) leaves 642.5 px.
    const QSizeF pageSize(paper.width() / 72.0 * 96.0 - (marginsMm.left() + marginsMm.right()) * mm,
                          paper.height() / 72.0 * 96.0 - (marginsMm.top() + marginsMm.bottom()) * mm);
    const RichPageLayout layout(page, pageSize);
    QPainter p(&device);
    for (int i = 0; i < layout.pageCount(); ++i) {
        if (i > 0)
            device.newPage();
        p.save();
        p.scale(scale, scale);
        // The background covers the whole sheet and is drawn before the margin shift; drawPage
        // then draws the page's content inside the margins.
        layout.drawBackground(p, QRectF(0, 0, paper.width() / 72.0 * 96.0, paper.height() / 72.0 * 96.0));
        p.translate(marginsMm.left() * mm, marginsMm.top() * mm);
        layout.drawPage(p, i);
        p.restore();
    }
    return layout.pageCount();
}

} // namespace RichPageRenderer
