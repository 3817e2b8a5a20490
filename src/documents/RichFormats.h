#pragma once

#include <QTextFormat>

// Custom inline objects and the properties a page keeps in its QTextDocument formats.
namespace RichFormats {

enum ObjectType {
    PictureObject = QTextFormat::UserObject + 1,
    MarkerObject,
    CheckpointObject,
};

enum Property {
    TextStyleNo = QTextFormat::UserProperty + 1,   // char formats: the text style number
    ParaStyleNo,                                   // block formats: the paragraph style number
    ListStyleNo,                                   // list formats
    ListLevelNo,                                   // list formats: the nesting level
    FillerBlock,                                   // block formats: the empty block QTextDocument keeps beside a table
    PictureImage,
    PictureName,
    PictureWidth,
    PictureHeight,
    MarkerType,
    MarkerMilestone,
    MarkerCaption,
    MarkerHeight,
    CheckpointName,
    ListStart,                                     // list formats: the number a restarted list starts with
    CellBorders,                                   // table cell formats: RichCell::borders
};

} // namespace RichFormats

#include "RichItem.h"

#include <QTextObject>

#include <functional>

class QTextBlock;
class QTextTable;
class QTextTableCellFormat;
struct RichTableFormat;

namespace RichFormats {
// Whether a paragraph shares its border/background box with the paragraph before
// it: the same paragraph style, next to each other in the same frame or table cell,
// no page break between. Runs of such paragraphs are drawn as one box.
bool joinsPreviousBox(const QTextBlock &block);
bool joinsNextBox(const QTextBlock &block);

// The items of a frame's content in document order: a table gives the item readTable
// makes of it, a paragraph whatever readBlock appends, other frames are read through.
RichItemList readFrame(QTextFrame::iterator it, const std::function<RichItem(QTextTable *)> &readTable,
                       const std::function<void(const QTextBlock &, RichItemList &)> &readBlock);
} // namespace RichFormats

// Gives a cell its own borders: the sides (CellSides bits) drawn with the table's
// border colour and width (at least 1 pixel), the others none.
void SetCellBorders(QTextTableCellFormat &format, int sides, const RichTableFormat &table);
