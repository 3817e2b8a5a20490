#pragma once

#include <QColor>

// What the line store needs from the control that shows it. Kept free of widget
// types so the store can live in a core library.
class TLinesOwner
{
public:
    virtual ~TLinesOwner() = default;
    // Background colour given to new lines.
    virtual QColor LinesDefaultColor() const = 0;
    // A line of this length now exists (raises the longest line seen).
    virtual void LinesLengthSeen(int length) = 0;
    // The store is being emptied: reset scroll position, caret and selection.
    virtual void LinesCleared() = 0;
    // The store is taking a whole new text: forget the undo steps.
    virtual void LinesAssigned() = 0;
    // Text or structure changed (outside an update bracket): refresh scroll bars,
    // gutter and paint. bulk is set when an update bracket closed.
    virtual void LinesChanged(bool bulk) = 0;
    // Only line attributes (colour, tag, highlights) changed: repaint.
    virtual void LinesRepaint() = 0;
    // True while the owner is being torn down; no more notifications then.
    virtual bool LinesOwnerDestroying() const = 0;
};
