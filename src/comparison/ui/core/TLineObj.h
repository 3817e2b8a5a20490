#pragma once

#include <QColor>
#include <QList>

// A run of characters inside one line, [Start, Start + Length), in character
// indexes (not screen columns).
struct TCharRange
{
    int Start = 0;
    int Length = 0;
    friend bool operator==(const TCharRange &a, const TCharRange &b)
    {
        return a.Start == b.Start && a.Length == b.Length;
    }
};

// Per-line data of the line store. Offsets count every line break as two
// characters (CR LF), so an offset maps to the same place in the saved text.
struct TLineObj
{
    int Len = 0;
    int Offset = 0;
    bool Modified = true;
    QColor Color;
    // Free value for the owner; handed to the gutter painter (a file line number).
    int Tag = 0;
    // Character ranges painted in a darker shade of the line's background (for
    // example the characters that differ inside a changed line).
    QList<TCharRange> Highlights;
};
