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
};

} // namespace RichFormats
