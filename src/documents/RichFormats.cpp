/*
 * Reads a page's QTextDocument frame tree back into items and decides which neighbouring
 * paragraphs share one drawn box. SetCellBorders writes per-side borders into a table cell format
 * and stores the side bits under CellBorders so they can be read back.
 */
#include "RichFormats.h"

#include "RichItem.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>

namespace RichFormats {

// The innermost frame at both positions must be the same and, for a table, so must the cell;
// blocks in different cells of one table therefore never join.
static bool sameContainer(const QTextBlock &a, const QTextBlock &b)
{
    const QTextDocument *doc = a.document();
    QTextFrame *fa = doc->frameAt(a.position());
    if (fa != doc->frameAt(b.position()))
        return false;
    if (auto *t = qobject_cast<QTextTable *>(fa))
        return t->cellAt(a.position()) == t->cellAt(b.position());
    return true;
}

// Nested non-table frames are read recursively and flattened into this list in order; a table is
// passed whole to readTable and not descended into here.
RichItemList readFrame(QTextFrame::iterator it, const std::function<RichItem(QTextTable *)> &readTable,
                       const std::function<void(const QTextBlock &, RichItemList &)> &readBlock)
{
    RichItemList out;
    for (; !it.atEnd(); ++it) {
        if (QTextFrame *frame = it.currentFrame()) {
            if (auto *table = qobject_cast<QTextTable *>(frame))
                out.push_back(readTable(table));
            else
                for (RichItem &i : readFrame(frame->begin(), readTable, readBlock))
                    out.push_back(std::move(i));
            continue;
        }
        readBlock(it.currentBlock(), out);
    }
    return out;
}

bool joinsPreviousBox(const QTextBlock &block)
{
    const QTextBlock prev = block.previous();
    if (!prev.isValid())
        return false;
    const QTextBlockFormat bf = block.blockFormat(), pf = prev.blockFormat();
    // Filler blocks never join or are joined, so a box never reaches across a table.
    if (bf.boolProperty(FillerBlock) || pf.boolProperty(FillerBlock))
        return false;
    if (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        return false;
    if (bf.intProperty(ParaStyleNo) != pf.intProperty(ParaStyleNo))
        return false;
    return sameContainer(prev, block);
}

bool joinsNextBox(const QTextBlock &block)
{
    const QTextBlock next = block.next();
    // The same test seen from the following block; the last block never joins a next one.
    return next.isValid() && joinsPreviousBox(next);
}

} // namespace RichFormats

void SetCellBorders(QTextTableCellFormat &f, int sides, const RichTableFormat &table)
{
    // The width is at least 1, so a borderWidth of 0 or less still draws 1-pixel lines on the
    // chosen sides; an invalid colour falls back to black.
    const qreal w = std::max(1, table.borderWidth);
    const QBrush brush(table.borderColor.isValid() ? table.borderColor : QColor(Qt::black));
    auto side = [&](int bit) { return sides & bit ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_None; };
    f.setLeftBorder(sides & CellLeft ? w : 0);
    f.setTopBorder(sides & CellTop ? w : 0);
    f.setRightBorder(sides & CellRight ? w : 0);
    f.setBottomBorder(sides & CellBottom ? w : 0);
    f.setLeftBorderStyle(side(CellLeft));
    f.setTopBorderStyle(side(CellTop));
    f.setRightBorderStyle(side(CellRight));
    f.setBottomBorderStyle(side(CellBottom));
    f.setBorderBrush(brush);
    f.setProperty(RichFormats::CellBorders, sides);
}
