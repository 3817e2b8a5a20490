/*
 * Lays out a copy of a RichPage on pages of a fixed size, for painting or export. The constructor
 * clones the document and style sheet, so the zero margin, page size and page breaks set here
 * never reach the page's own document; applyKeepRules then adds breaks before paragraphs that must
 * stay whole or with the next. Every page is a slice of one continuous vertical layout: page n
 * covers y from n × height to (n + 1) × height. drawPage paints a slice, and checkpoints and links
 * use pageOf to turn a document y into a page index and an offset on that page.
 */
#include "RichPageLayout.h"

#include "RichFormats.h"
#include "RichObjectHandler.h"
#include "RichPage.h"
#include "RichPageRenderer.h"
#include "ParaStyle.h"
#include "RichStyleSheet.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>
#include <QTextDocument>
#include <QTextLayout>

using namespace RichFormats;

RichPageLayout::RichPageLayout(const RichPage &page, const QSizeF &pageSize)
    : m_doc(page.document()->clone()), m_styles(std::make_unique<RichStyleSheet>(page.styles())), m_pageSize(pageSize),
      m_background(page.background())
{
    RichObjectHandler::install(m_doc.get());
    m_doc->setIndentWidth(page.document()->indentWidth());
    // With no margin, y = 0 is the top of the first page, so the n × height slices that pageOf and
    // drawPage use match Qt's own pages.
    m_doc->setDocumentMargin(0);
    m_doc->setPageSize(pageSize);
    applyKeepRules();
}

// Qt breaks pages between lines wherever a page is full. Paragraphs that must stay
// whole, or stay with the next one, get a page break before them instead: blocks
// are visited in order and each break only moves later text, so one pass settles
// every earlier decision.
void RichPageLayout::applyKeepRules()
{
    const qreal height = m_pageSize.height();
    // Without a positive page height there are no pages to keep anything on.
    if (height <= 0)
        return;
    QAbstractTextDocumentLayout *layout = m_doc->documentLayout();
    auto paraStyle = [this](const QTextBlock &b) -> const ParaStyle * {
        const int no = b.blockFormat().intProperty(ParaStyleNo);
        // A missing or out-of-range style number gives null, and the paragraph is treated as
        // having no keep rules.
        return no >= 0 && no < m_styles->paraStyles.size() ? &m_styles->paraStyles.at(no) : nullptr;
    };
    auto pageOfY = [height](qreal y) { return int(y / height); };
    auto breakBefore = [](QTextBlock b) {
        QTextCursor c(b);
        QTextBlockFormat f = b.blockFormat();
        f.setPageBreakPolicy(f.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
        c.setBlockFormat(f);
    };
    auto startsPage = [](const QTextBlock &b) {
        return b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
    };
    // Only top-level paragraphs: table cells are laid out with their table.
    for (QTextBlock b = m_doc->begin(); b.isValid(); b = b.next()) {
        if (QTextCursor(b).currentTable())
            continue;
        const ParaStyle *style = paraStyle(b);
        if (!style || (!style->keepLinesTogether && !style->keepWithNext))
            continue;
        // The run of paragraphs that must share a page: this one, and while each
        // keeps with the next, the following ones (up to the first line of the last).
        const QRectF first = layout->blockBoundingRect(b);
        qreal runEnd = first.bottom();
        // Breaking before such a paragraph would leave it split anyway, so its own height stops
        // counting; only the paragraphs kept with it can still move it.
        if (style->keepLinesTogether && first.height() > height)
            runEnd = first.top(); // taller than a page: nothing to gain
        QTextBlock last = b;
        const ParaStyle *s = style;
        while (s && s->keepWithNext) {
            const QTextBlock next = last.next();
            if (!next.isValid() || QTextCursor(next).currentTable() || startsPage(next))
                break;
            const QRectF nr = layout->blockBoundingRect(next);
            const QTextLayout *tl = next.layout();
            // Only the next paragraph's first line has to join the run; its whole rectangle stands
            // in when the block has no laid-out lines.
            const qreal firstLine = tl && tl->lineCount() > 0 ? tl->lineAt(0).height() : nr.height();
            runEnd = std::max(runEnd, nr.top() + firstLine);
            last = next;
            s = paraStyle(next);
            // The run grows only while each paragraph keeps with the next: if A and B keep with
            // the next and C does not, the run ends at C's first line.
            if (!s || !s->keepWithNext)
                break;
        }
        // The half-unit margins stop a boundary from counting twice: with height 1000, a run
        // ending exactly at 1000 gives pageOfY(999.5) = 0 and stays on page 0.
        const int startPage = pageOfY(first.top() + 0.5);
        const int endPage = pageOfY(runEnd - 0.5);
        if (endPage == startPage || runEnd - first.top() > height)
            continue; // already together, or could never be
        // The first test catches a paragraph that starts exactly at a page top; the second catches
        // one that already carries a forced break.
        if (startPage * height == first.top() || startsPage(b))
            continue; // already at the top of a page
        // The break reflows everything below, so later blockBoundingRect calls in this loop see
        // the moved positions.
        breakBefore(b);
    }
}

RichPageLayout::~RichPageLayout() = default;

int RichPageLayout::pageCount() const
{
    // At least one, so the range that pageOf clamps to is never empty.
    return std::max(1, m_doc->pageCount());
}

int RichPageLayout::pageOf(qreal y) const
{
    // A y below the last page maps to the last page and a negative y maps to page 0.
    return std::clamp(int(y / m_pageSize.height()), 0, pageCount() - 1);
}

void RichPageLayout::drawPage(QPainter &painter, int index) const
{
    painter.save();
    const QRectF pageRect(0, index * m_pageSize.height(), m_pageSize.width(), m_pageSize.height());
    // The clip is set in page coordinates before the translation; after it, the page's slice of
    // the document sits at the origin.
    painter.setClipRect(QRectF(QPointF(0, 0), m_pageSize), Qt::IntersectClip);
    painter.translate(0, -pageRect.top());
    RichPageRenderer::drawParagraphBoxes(painter, *m_doc, *m_styles, pageRect);
    // Boxes and list markers are drawn first, so the text is painted over them.
    RichPageRenderer::drawListMarkers(painter, *m_doc, *m_styles, pageRect);
    QAbstractTextDocumentLayout::PaintContext ctx;
    // The context clip is in document coordinates and limits layout drawing to this page's slice.
    ctx.clip = pageRect;
    // Text without an explicit colour is drawn black, whatever palette is current.
    ctx.palette.setColor(QPalette::Text, Qt::black);
    m_doc->documentLayout()->draw(&painter, ctx);
    painter.restore();
}

void RichPageLayout::drawBackground(QPainter &painter, const QRectF &paper) const
{
    m_background.paint(painter, paper, paper.topLeft());
}

QList<RichPageLayout::Checkpoint> RichPageLayout::checkpoints() const
{
    QList<Checkpoint> out;
    const QAbstractTextDocumentLayout *layout = m_doc->documentLayout();
    for (QTextBlock b = m_doc->begin(); b.isValid(); b = b.next()) {
        const QPointF origin = layout->blockBoundingRect(b).topLeft();
        for (QTextBlock::iterator fi = b.begin(); !fi.atEnd(); ++fi) {
            const QTextFragment f = fi.fragment();
            if (f.charFormat().objectType() != CheckpointObject)
                continue;
            // Neighbouring checkpoints with the same format can merge into one fragment, so each
            // character is taken as its own checkpoint.
            for (int k = 0; k < f.length(); ++k) {
                const QTextLine line = b.layout()->lineForTextPosition(f.position() + k - b.position());
                // A character without a laid-out line takes the block's top.
                const qreal y = origin.y() + (line.isValid() ? line.y() : 0);
                const int page = pageOf(y);
                out.append({f.charFormat().stringProperty(CheckpointName), page, y - page * m_pageSize.height()});
            }
        }
    }
    return out;
}

QList<RichPageLayout::Link> RichPageLayout::links() const
{
    QList<Link> out;
    const QAbstractTextDocumentLayout *layout = m_doc->documentLayout();
    for (QTextBlock b = m_doc->begin(); b.isValid(); b = b.next()) {
        const QTextLayout *tl = b.layout();
        const QPointF origin = layout->blockBoundingRect(b).topLeft();
        for (QTextBlock::iterator fi = b.begin(); !fi.atEnd(); ++fi) {
            const QTextFragment f = fi.fragment();
            const QTextCharFormat cf = f.charFormat();
            // Anchors without a target are skipped.
            if (!cf.isAnchor() || cf.anchorHref().isEmpty())
                continue;
            const bool picture = cf.objectType() == PictureObject;
            // One rectangle per line the link runs over.
            int pos = f.position() - b.position();
            const int end = pos + f.length();
            while (pos < end) {
                const QTextLine line = tl->lineForTextPosition(pos);
                // When the layout has no line for a position, the rest of the fragment gets no
                // rectangles.
                if (!line.isValid())
                    break;
                const int lineEnd = std::min(end, line.textStart() + line.textLength());
                // The right edge is at least one character past pos, so a line that ends at pos
                // still gives a nonzero rectangle and the loop always moves on.
                const qreal x1 = line.cursorToX(pos), x2 = line.cursorToX(std::max(lineEnd, pos + 1));
                QRectF r(origin.x() + x1, origin.y() + line.y(), x2 - x1, line.height());
                const int page = pageOf(r.top());
                r.translate(0, -page * m_pageSize.height());
                // Picture links carry style -1 instead of the run's text style.
                out.append({cf.anchorHref(), page, r, picture ? -1 : cf.intProperty(TextStyleNo)});
                pos = std::max(lineEnd, pos + 1);
            }
        }
    }
    return out;
}
