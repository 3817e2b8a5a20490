#include "TLinePairing.h"

#include "TTextFile.h"

#include <algorithm>

namespace {

// Middles longer than this (product of the lengths) are not matched character by
// character.
constexpr qint64 MaxMiddleCells = 200000;
// Changed blocks with more line pairs than this keep the engine's pairing.
constexpr qint64 MaxBlockPairs = 4096;

struct Trimmed
{
    int prefix = 0, suffix = 0, ma = 0, mb = 0;
};

Trimmed trim(QStringView a, QStringView b)
{
    Trimmed t;
    const int na = int(a.size()), nb = int(b.size());
    while (t.prefix < na && t.prefix < nb && a[t.prefix] == b[t.prefix])
        ++t.prefix;
    while (t.suffix < na - t.prefix && t.suffix < nb - t.prefix && a[na - 1 - t.suffix] == b[nb - 1 - t.suffix])
        ++t.suffix;
    t.ma = na - t.prefix - t.suffix;
    t.mb = nb - t.prefix - t.suffix;
    return t;
}

// Length of a longest common subsequence, in two rows of the table.
int lcsLength(QStringView a, QStringView b)
{
    if (a.size() < b.size())
        std::swap(a, b);
    std::vector<int> prev(size_t(b.size()) + 1, 0), cur(size_t(b.size()) + 1, 0);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        for (qsizetype j = 1; j <= b.size(); ++j)
            cur[size_t(j)] = a[i - 1] == b[j - 1] ? prev[size_t(j - 1)] + 1
                                                  : std::max(prev[size_t(j)], cur[size_t(j - 1)]);
        std::swap(prev, cur);
    }
    return prev[size_t(b.size())];
}

} // namespace

int CharDiff(QStringView a, QStringView b, std::vector<TCharRun> *runsA, std::vector<TCharRun> *runsB)
{
    if (runsA)
        runsA->clear();
    if (runsB)
        runsB->clear();
    const Trimmed t = trim(a, b);
    const int prefix = t.prefix, ma = t.ma, mb = t.mb;
    if (ma == 0 && mb == 0)
        return prefix + t.suffix;
    auto wholeMiddle = [&] {
        if (runsA && ma > 0)
            runsA->push_back({prefix, ma});
        if (runsB && mb > 0)
            runsB->push_back({prefix, mb});
        return prefix + t.suffix;
    };
    if (ma == 0 || mb == 0 || qint64(ma) * mb > MaxMiddleCells)
        return wholeMiddle();
    // Longest common subsequence of the middle parts; what it leaves out differs.
    std::vector<quint16> table(size_t(ma + 1) * size_t(mb + 1), 0);
    auto at = [&](int i, int j) -> quint16 & { return table[size_t(i) * size_t(mb + 1) + size_t(j)]; };
    for (int i = ma - 1; i >= 0; --i)
        for (int j = mb - 1; j >= 0; --j)
            at(i, j) = a[prefix + i] == b[prefix + j] ? quint16(at(i + 1, j + 1) + 1)
                                                       : std::max(at(i + 1, j), at(i, j + 1));
    // Matching only a few scattered characters helps no one: then mark the whole middle.
    if (at(0, 0) * 2 < std::max(ma, mb))
        return wholeMiddle();
    auto mark = [](std::vector<TCharRun> *runs, int pos) {
        if (!runs)
            return;
        if (!runs->empty() && runs->back().Start + runs->back().Length == pos)
            ++runs->back().Length;
        else
            runs->push_back({pos, 1});
    };
    int i = 0, j = 0;
    while (i < ma || j < mb) {
        if (i < ma && j < mb && a[prefix + i] == b[prefix + j]) {
            ++i;
            ++j;
        } else if (j >= mb || (i < ma && at(i + 1, j) >= at(i, j + 1))) {
            mark(runsA, prefix + i++);
        } else {
            mark(runsB, prefix + j++);
        }
    }
    return prefix + t.suffix + at(0, 0);
}

namespace {

// The characters two lines have in common as CharDiff counts them, 0 when they do
// not resemble each other. Matching middles character by character draws on budget
// (cells of the table); when it runs out only the common prefix and suffix count.
int commonIfAlike(QStringView a, QStringView b, qint64 &budget)
{
    const qsizetype longer = std::max(a.size(), b.size());
    // What is common cannot exceed the shorter line.
    if (longer == 0 || std::min(a.size(), b.size()) * 2 < longer)
        return 0;
    const Trimmed t = trim(a, b);
    int common = t.prefix + t.suffix;
    const qint64 cells = qint64(t.ma) * t.mb;
    if (common * 2 < longer && t.ma > 0 && t.mb > 0 && cells <= MaxMiddleCells && cells <= budget) {
        budget -= cells;
        const int lcs = lcsLength(a.mid(t.prefix, t.ma), b.mid(t.prefix, t.mb));
        // CharDiff counts a middle that matches less than half as wholly different.
        if (lcs * 2 >= std::max(t.ma, t.mb))
            common += lcs;
    }
    return common * 2 >= longer ? common : 0;
}

// Character matching allowed for one pairing pass (about a few tens of
// milliseconds): files made of long lines that change all over, or binary files,
// must not turn it into minutes.
constexpr qint64 PairingBudget = 20000000;

} // namespace

bool LinesResemble(QStringView a, QStringView b)
{
    qint64 budget = MaxMiddleCells;
    return commonIfAlike(a, b, budget) > 0;
}

namespace {

// How alike two lines are, 0 when they do not resemble each other, else between
// 1 and 1000 (the share of the longer line they have in common).
int likeness(const QString &a, const QString &b, qint64 &budget)
{
    const int common = commonIfAlike(a, b, budget);
    if (common == 0)
        return 0;
    const qsizetype longer = std::max(a.size(), b.size());
    return std::max(1, int(qint64(common) * 1000 / longer));
}

struct Block
{
    qint32 x0, x1, y0, y1;
    size_t first, last; // the records it came from, [first, last)
};

void pairBlock(const Block &blk, const TLineTextFn &text1, const TLineTextFn &text2, std::vector<TDiffChange> &out,
               qint64 &budget)
{
    const int n = blk.x1 - blk.x0, m = blk.y1 - blk.y0;
    std::vector<QString> a(static_cast<size_t>(n)), b(static_cast<size_t>(m));
    for (int i = 0; i < n; ++i)
        a[size_t(i)] = text1(blk.x0 + i);
    for (int j = 0; j < m; ++j)
        b[size_t(j)] = text2(blk.y0 + j);
    std::vector<int> like(size_t(n) * size_t(m));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < m; ++j)
            like[size_t(i) * size_t(m) + size_t(j)] = likeness(a[size_t(i)], b[size_t(j)], budget);

    // best(i, j): the largest total likeness of an order-keeping pairing of a[i..] and
    // b[j..]. Every pair scores well above any likeness difference, so as many lines as
    // possible are paired first, the most alike ones among the choices.
    auto W = [&](int i, int j) { return qint64(like[size_t(i) * size_t(m) + size_t(j)]); };
    constexpr qint64 PairBonus = 1000000;
    std::vector<qint64> best(size_t(n + 1) * size_t(m + 1), 0);
    auto B = [&](int i, int j) -> qint64 & { return best[size_t(i) * size_t(m + 1) + size_t(j)]; };
    for (int i = n - 1; i >= 0; --i)
        for (int j = m - 1; j >= 0; --j) {
            qint64 v = std::max(B(i + 1, j), B(i, j + 1));
            if (W(i, j) > 0)
                v = std::max(v, PairBonus + W(i, j) + B(i + 1, j + 1));
            B(i, j) = v;
        }

    // Walk the choices: unpaired lines of file 1 become deletions, those of file 2
    // additions (deletions first), paired lines modifications.
    auto push = [&](TDiffKind kind, qint32 pos1, qint32 pos2) {
        if (!out.empty()) {
            TDiffChange &last = out.back();
            const bool follows = kind == dkDelete ? last.Kind == dkDelete && last.Pos1 + last.Count == pos1
                                 : kind == dkAdd  ? last.Kind == dkAdd && last.Pos1 == pos1 && last.Pos2 + last.Count == pos2
                                                  : last.Kind == dkModify && last.Pos1 + last.Count == pos1
                                                       && last.Pos2 + last.Count == pos2;
            if (follows) {
                ++last.Count;
                return;
            }
        }
        out.push_back({kind, pos1, kind == dkDelete ? 0 : pos2, 1});
    };
    int i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && W(i, j) > 0 && B(i, j) == PairBonus + W(i, j) + B(i + 1, j + 1)) {
            push(dkModify, blk.x0 + i, blk.y0 + j);
            ++i;
            ++j;
        } else if (i < n && (j >= m || B(i, j) == B(i + 1, j))) {
            push(dkDelete, blk.x0 + i, 0);
            ++i;
        } else {
            push(dkAdd, blk.x0 + i, blk.y0 + j);
            ++j;
        }
    }
}

} // namespace

void PairSimilarLines(std::vector<TDiffChange> &changes, const TLineTextFn &text1, const TLineTextFn &text2,
                      const TLineSizeFn &size1, const TLineSizeFn &size2)
{
    // Group the records into blocks: records that follow each other without a common
    // line between them.
    std::vector<Block> blocks;
    qint32 p1 = 0, p2 = 0;
    for (size_t r = 0; r < changes.size(); ++r) {
        const TDiffChange &c = changes[r];
        p2 += c.Pos1 - p1;
        p1 = c.Pos1;
        Block b{p1, p1, p2, p2, r, r + 1};
        switch (c.Kind) {
        case dkAdd:
            b.y0 = c.Pos2;
            b.y1 = c.Pos2 + c.Count;
            p2 = b.y1;
            break;
        case dkModify:
            b.x1 = c.Pos1 + c.Count;
            b.y0 = c.Pos2;
            b.y1 = c.Pos2 + c.Count;
            p1 = b.x1;
            p2 = b.y1;
            break;
        case dkDelete:
            b.x1 = c.Pos1 + c.Count;
            p1 = b.x1;
            break;
        }
        if (!blocks.empty() && blocks.back().x1 == b.x0 && blocks.back().y1 == b.y0) {
            blocks.back().x1 = b.x1;
            blocks.back().y1 = b.y1;
            blocks.back().last = b.last;
        } else {
            blocks.push_back(b);
        }
    }

    std::vector<TDiffChange> out;
    out.reserve(changes.size());
    qint64 budget = PairingBudget;
    for (const Block &blk : blocks) {
        const qint64 n = blk.x1 - blk.x0, m = blk.y1 - blk.y0;
        qint64 bytes = 0;
        if (size1 && size2 && n > 0 && m > 0 && n * m <= MaxBlockPairs) {
            for (qint32 x = blk.x0; x < blk.x1; ++x)
                bytes += size1(x);
            for (qint32 y = blk.y0; y < blk.y1; ++y)
                bytes += size2(y);
        }
        if (n == 0 || m == 0 || n * m > MaxBlockPairs || bytes > MaxPairedBlockBytes) {
            out.insert(out.end(), changes.begin() + qsizetype(blk.first), changes.begin() + qsizetype(blk.last));
            continue;
        }
        pairBlock(blk, text1, text2, out, budget);
    }
    changes = std::move(out);
}

void PairSimilarLines(std::vector<TDiffChange> &changes, const TTextFile &file1, const TTextFile &file2)
{
    PairSimilarLines(
        changes, [&file1](qint32 line) { return file1.lineText(line); },
        [&file2](qint32 line) { return file2.lineText(line); },
        [&file1](qint32 line) { return qint64(file1.lineBytes(line).size()); },
        [&file2](qint32 line) { return qint64(file2.lineBytes(line).size()); });
}
