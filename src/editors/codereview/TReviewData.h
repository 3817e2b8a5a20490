#pragma once

#include <QStringList>
#include <QUuid>

// One review: a comment on a line range of the snapshot, with follow-up notes.
struct TReviewData
{
    QUuid Author;
    double Created = 0;
    double Modified = 0;
    int Status = 0;     // index into ReviewStatusNames()
    int Type = 0;       // index into ReviewTypeNames()
    int LineStart = -1; // 0-based, into the snapshot
    int LineEnd = 0;    // 0-based, inclusive
    QString Comment;
    QStringList Notes;
    // The view's paragraph that shows the review's block; -1 when it has none.
    // Rebuilt with the view, never stored.
    int Checkpoint = -1;
};
