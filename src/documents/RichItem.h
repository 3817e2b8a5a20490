#pragma once

#include "TMilestoneDiv.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

#include <vector>

struct RichCell;

enum class RichItemKind {
    Text,           // a run of one text style (an empty one stands for an empty paragraph)
    Picture,        // an image; its text is the picture's name
    Marker,         // the inline milestone marker control
    Checkpoint,     // a named, invisible position; its text is the name
    ListMarker,     // the bullet or number that opens a list paragraph
    Table,
    HorizontalLine, // a paragraph that is a rule across the text width
};

// Default: as the row's other cells (drawn at the top).
enum class CellVAlign { Default, Top, Middle, Bottom };

struct RichTableFormat
{
    int borderWidth = 1;
    QColor borderColor = Qt::black;
    int cellPadding = 4;
    int cellSpacing = 0;
    int widthPercent = 100;         // 0: as wide as the content needs
    QColor background;
    QList<int> columnWidths;        // percent of the table width per column; empty: even
    bool operator==(const RichTableFormat &) const = default;
};

// One element of a page as the publishing routines see it: a flat list of items
// per page or table cell; a paragraph starts at each item whose paraStart is set.
struct RichItem
{
    RichItemKind kind = RichItemKind::Text;
    bool paraStart = true;
    int paraNo = 0;                 // paragraph style, meaningful on paragraph starts
    bool pageBreakBefore = false;   // on paragraph starts
    int styleNo = 0;                // text style of a text item
    QString text;                   // text, picture name or checkpoint name
    QString href;                   // hyperlink target of text and pictures
    QImage image;                   // picture
    int width = 0, height = 0;      // picture display size; 0 takes the image's size
    TMilestoneDiv marker;
    int listNo = 0, listLevel = 0;  // list marker
    int listStart = -1;             // list marker: -1 continues its list, else a new list numbered from here
    int rows = 0, cols = 0;         // table
    RichTableFormat tableFormat;
    std::vector<RichCell> cells;    // table cells that are not covered by a span, row by row

    bool operator==(const RichItem &other) const;

    static RichItem textItem(const QString &text, int styleNo = 0, bool paraStart = false, int paraNo = 0);
    static RichItem picture(const QImage &image, const QString &name = QString());
    static RichItem markerItem(const TMilestoneDiv &div);
    static RichItem checkpoint(const QString &name);
    static RichItem listMarker(int listNo, int level = 0);
    static RichItem table(int rows, int cols);

    bool isTable() const { return kind == RichItemKind::Table; }
    // Picture display size.
    QSize pictureSize() const;
    // The cell whose area covers (row, col), or nullptr.
    RichCell *cellAt(int row, int col);
    const RichCell *cellAt(int row, int col) const;
};

using RichItemList = std::vector<RichItem>;

enum CellSides { CellLeft = 1, CellTop = 2, CellRight = 4, CellBottom = 8, CellAllSides = 15 };

struct RichCell
{
    int row = 0, col = 0;
    int rowSpan = 1, colSpan = 1;
    QColor background;
    CellVAlign vAlign = CellVAlign::Top;
    // Sides drawn with the table's border (CellSides bits); -1: the table's own border.
    int borders = -1;
    RichItemList items;
    bool operator==(const RichCell &) const = default;
};

// The paragraphs of an item list as [first, last) index ranges; a table is a
// paragraph of its own.
std::vector<std::pair<size_t, size_t>> SplitParagraphs(const RichItemList &items);
