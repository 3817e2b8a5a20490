#pragma once

#include <QList>
#include <QString>

// Three-way merge of a text line by line: the changes of each side against the base
// are found with the comparison engine's diff; changes at different places are
// both taken, the same change on both sides once, and different changes at the
// same place (touching ones included) are a conflict. Line ends stay as they are.
struct TextMergeResult
{
    struct Hunk
    {
        int baseLine = 0; // 1-based first line of the base the hunk replaces
        QString base, ours, theirs;
    };
    bool clean = true;
    QString text;       // the merged text; ours when there are conflicts
    QList<Hunk> hunks;  // the conflicting places
};

TextMergeResult MergeText(const QString &base, const QString &ours, const QString &theirs);
