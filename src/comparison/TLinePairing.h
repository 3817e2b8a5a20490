#pragma once

#include "TDiff.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <vector>

class TTextFile;

// A run of characters inside one line, [Start, Start + Length).
struct TCharRun
{
    int Start = 0;
    int Length = 0;
};

// The characters that differ between two versions of a line, as runs of each (either
// pointer may be null). Returns the number of characters the two have in common: the
// common prefix and suffix plus a longest common subsequence of the middles (left out
// when the middles are too long to match character by character, or match only a few
// scattered characters).
int CharDiff(QStringView a, QStringView b, std::vector<TCharRun> *runsA, std::vector<TCharRun> *runsB);

// Two lines resemble each other when at least half of the longer one is common to
// both (as CharDiff measures it).
bool LinesResemble(QStringView a, QStringView b);

// The diff engine pairs the lines of a changed block one for one, whatever they hold.
// This pairs, inside each block, the lines that resemble each other (in order, as many
// and as alike as possible) as modified and turns the rest into deleted and added
// lines. The sets of deleted and added lines, and so the length of the script, stay
// the same. Blocks too large to match line by line are left as they are.
using TLineTextFn = std::function<QString(qint32 line)>;
// The bytes a line takes (to leave alone blocks too large to hold).
using TLineSizeFn = std::function<qint64(qint32 line)>;
void PairSimilarLines(std::vector<TDiffChange> &changes, const TLineTextFn &text1, const TLineTextFn &text2,
                      const TLineSizeFn &size1 = {}, const TLineSizeFn &size2 = {});
// Blocks whose lines take more bytes than this keep the engine's pairing.
constexpr qint64 MaxPairedBlockBytes = 8 << 20;
void PairSimilarLines(std::vector<TDiffChange> &changes, const TTextFile &file1, const TTextFile &file2);
