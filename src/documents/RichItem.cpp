/*
 * Builds and queries the items of a page: factory functions set the kind and the fields each kind
 * uses, table lookup works on cells that may span, and SplitParagraphs cuts a flat item list into
 * paragraph ranges from the paraStart flags and the table and rule items that stand alone.
 */
#include "RichItem.h"

bool RichItem::operator==(const RichItem &o) const
{
    return kind == o.kind && paraStart == o.paraStart && paraNo == o.paraNo && pageBreakBefore == o.pageBreakBefore
           && styleNo == o.styleNo && text == o.text && href == o.href && image == o.image && width == o.width
           && height == o.height && marker == o.marker && listNo == o.listNo && listLevel == o.listLevel && listStart == o.listStart
           && rows == o.rows && cols == o.cols && tableFormat == o.tableFormat && cells == o.cells;
}

RichItem RichItem::textItem(const QString &text, int styleNo, bool paraStart, int paraNo)
{
    RichItem i;
    i.kind = RichItemKind::Text;
    i.text = text;
    i.styleNo = styleNo;
    i.paraStart = paraStart;
    i.paraNo = paraNo;
    return i;
}

RichItem RichItem::picture(const QImage &image, const QString &name)
{
    RichItem i;
    i.kind = RichItemKind::Picture;
    i.paraStart = false;
    i.image = image;
    i.text = name;
    return i;
}

RichItem RichItem::markerItem(const TMilestoneDiv &div)
{
    RichItem i;
    i.kind = RichItemKind::Marker;
    i.paraStart = false;
    i.marker = div;
    return i;
}

RichItem RichItem::checkpoint(const QString &name)
{
    RichItem i;
    i.kind = RichItemKind::Checkpoint;
    i.paraStart = false;
    i.text = name;
    return i;
}

RichItem RichItem::listMarker(int listNo, int level)
{
    RichItem i;
    i.kind = RichItemKind::ListMarker;
    i.paraStart = true;
    i.listNo = listNo;
    i.listLevel = level;
    return i;
}

// Rows and columns below 1 become 1; every cell starts with an empty paragraph in text style 0.
RichItem RichItem::table(int rows, int cols)
{
    RichItem i;
    i.kind = RichItemKind::Table;
    i.paraStart = true;
    i.rows = std::max(rows, 1);
    i.cols = std::max(cols, 1);
    for (int r = 0; r < i.rows; ++r)
        for (int c = 0; c < i.cols; ++c) {
            RichCell cell;
            cell.row = r;
            cell.col = c;
            cell.items.push_back(textItem(QString(), 0, true));
            i.cells.push_back(std::move(cell));
        }
    return i;
}

QSize RichItem::pictureSize() const
{
    // Each side falls back on its own: width 50 and height 0 on a 200x100 image gives 50x100,
    // without keeping the aspect ratio.
    return QSize(width > 0 ? width : image.width(), height > 0 ? height : image.height());
}

RichCell *RichItem::cellAt(int row, int col)
{
    // Linear search through the stored cells; a cell at (0,0) spanning 2x2 is returned for (1,1).
    // The first covering cell wins.
    for (RichCell &c : cells)
        if (row >= c.row && row < c.row + c.rowSpan && col >= c.col && col < c.col + c.colSpan)
            return &c;
    return nullptr;
}

const RichCell *RichItem::cellAt(int row, int col) const
{
    // The const version shares the search by calling the non-const one and returns the result as
    // const.
    return const_cast<RichItem *>(this)->cellAt(row, col);
}

std::vector<std::pair<size_t, size_t>> SplitParagraphs(const RichItemList &items)
{
    std::vector<std::pair<size_t, size_t>> out;
    size_t start = 0;
    // A range closes before every paraStart item and on both sides of a table or horizontal line:
    // [start, text, table, text] gives [0,2), [2,3), [3,4). An empty list gives no ranges.
    for (size_t i = 1; i <= items.size(); ++i) {
        if (i == items.size() || items[i].paraStart || items[i].isTable() || items[i - 1].isTable()
            || items[i].kind == RichItemKind::HorizontalLine || items[i - 1].kind == RichItemKind::HorizontalLine) {
            out.emplace_back(start, i);
            start = i;
        }
    }
    return out;
}
