#pragma once

#include "TReviewData.h"

#include <QList>
#include <QStringList>

// "Request", "Accepted", "Declined", "In Progress", "Completed".
const QStringList &ReviewStatusNames();
// "Insert", "Change", "Delete".
const QStringList &ReviewTypeNames();
QString ReviewStatusName(int status);

// One paragraph of the review view: a plain snapshot line (Style 0) or the block
// of one review (Style = Type + 1) spanning FirstLine..LastLine.
struct TReviewParagraph
{
    int Style = 0;
    int FirstLine = 0;
    int LastLine = 0;
    int Review = -1; // index into Reviews, -1 for a plain line
};

// The content of a code review item: the snapshot of the reviewed file taken when
// the item was first edited, and the reviews on its lines, kept in the "reviews"
// XML file.
class TCodeReviewContent
{
public:
    QStringList Snapshot;
    QList<TReviewData> Reviews;

    void Clear();
    // Reads the "reviews" file; raises AppError for an unreadable or malformed file.
    void LoadFromFile(const QString &fileName);
    // Writes the "reviews" file atomically; raises AppError on failure.
    void SaveToFile(const QString &fileName) const;

    // The snapshot as one text: lines joined with eol, with a final eol.
    QString SnapshotText(const QString &eol) const;
    static QStringList SplitSnapshot(const QString &text);

    // Whether the 1-based range From..To overlaps a review other than the one at
    // index except (-1: none), i.e. whether the range must be refused.
    bool CoversRange(int from, int to, int except = -1) const;
    static QString CoversRangeMessage(int from, int to);

    // "Line 7" for one line, "3-5" for several.
    static QString RangeText(const TReviewData &review);

    // Splits the snapshot into paragraphs and sets every review's Checkpoint.
    // A review whose start lies outside the snapshot, or inside the block of an
    // earlier one, gets no block.
    QList<TReviewParagraph> BuildParagraphs();
};
