/*
 * Produces unified diffs of two byte buffers in the form diff -u writes. write first checks for
 * NUL bytes and reports a binary pair by name only. Otherwise it splits both sides at LF and
 * hashes each line. It runs TDiff on the two hash arrays and merges the changes into Regions. In
 * exact mode it then checks the unchanged lines byte for byte, retrying with a differently seeded
 * hash for up to four attempts. Regions whose gaps fit within twice the context are grouped into
 * hunks, and the output is collected in a buffer that is flushed to the device in pieces. text
 * runs write against an in-memory QBuffer.
 */
#include "TUnifiedDiff.h"

#include "HashUnit.h"
#include "TDiff.h"

#include <QBuffer>
#include <QIODevice>
#include <QTimeZone>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// A line of a file: [Start, Start + Length), without its LF.
struct Line
{
    // Byte offset of the line in the file's buffer; the line's bytes include a CR that stands
    // before its LF.
    qsizetype Start;
    qsizetype Length;
};

struct Split
{
    // In file order; an empty file has none, and a trailing LF adds no empty line after it.
    std::vector<Line> Lines;
    // The last line has no LF.
    bool NoFinalBreak = false;
};

// Scans with memchr for each LF. A final piece without an LF still becomes a line and sets
// NoFinalBreak. Example: "a\nb" gives {0,1} and {2,1} with NoFinalBreak true, while "a\n" gives
// only {0,1} because pos reaches 2 == n.
Split splitLines(const QByteArray &bytes)
{
    Split out;
    const char *p = bytes.constData();
    qsizetype pos = 0;
    const qsizetype n = bytes.size();
    while (pos < n) {
        const void *hit = std::memchr(p + pos, '\n', size_t(n - pos));
        const qsizetype end = hit ? static_cast<const char *>(hit) - p : n;
        out.Lines.push_back({pos, end - pos});
        if (!hit)
            out.NoFinalBreak = true;
        // Skips the LF; when no LF was found end is n, so pos passes n and the loop ends.
        pos = end + 1;
    }
    return out;
}

// A line without its final LF differs from the same text with one.
constexpr quint32 NoBreakMark = 0x9E3779B9u;

// XORs each byte into a 64-bit state and multiplies by a fixed prime. The seed changes the start
// value, so each attempt gets an unrelated hash family. The result is folded to 32 bits by XORing
// the high half into the low.
quint32 fnvHash(const char *p, qsizetype n, quint32 seed)
{
    quint64 h = 14695981039346656037ULL ^ (quint64(seed) * 0x9E3779B97F4A7C15ULL);
    for (qsizetype i = 0; i < n; ++i) {
        h ^= static_cast<unsigned char>(p[i]);
        h *= 1099511628211ULL;
    }
    return quint32(h ^ (h >> 32));
}

// With IgnoreCase or IgnoreBlanks, HashLineBytes normalises the line and attempt plays no part.
// Otherwise attempt 0 uses Crc32 and attempts 1 to 3 use fnvHash seeded with the attempt number.
std::vector<quint32> hashLines(const QByteArray &bytes, const Split &split, const TUnifiedOptions &o, int attempt)
{
    std::vector<quint32> out(split.Lines.size());
    const char *p = bytes.constData();
    for (size_t i = 0; i < split.Lines.size(); ++i) {
        const Line &l = split.Lines[i];
        quint32 h;
        if (o.IgnoreCase || o.IgnoreBlanks)
            h = HashLineBytes(p + l.Start, l.Length, false, o.IgnoreCase, o.IgnoreBlanks);
        else if (attempt == 0)
            h = Crc32(p + l.Start, l.Length);
        else
            h = fnvHash(p + l.Start, l.Length, quint32(attempt));
        // Marking the hash makes a last line without a break differ from the same text followed by
        // a line break, so the diff reports that line as changed.
        if (split.NoFinalBreak && i + 1 == split.Lines.size())
            h ^= NoBreakMark;
        out[i] = h;
    }
    return out;
}

// A changed stretch: lines [X0, X1) of file 1 against [Y0, Y1) of file 2.
struct Region
{
    qint32 X0, X1, Y0, Y1;
};

// Expects the changes in ascending order. p1 and p2 are the ends of the previous region in each
// file, and the lines between regions pair up one to one, so a deletion's file-2 position is y =
// p2 + (Pos1 - p1). Example: after a region ending at x 5, y 7, a delete at Pos1 9 with Count 2
// gives X [9,11) and Y [11,11).
std::vector<Region> regionsOf(const std::vector<TDiffChange> &changes)
{
    std::vector<Region> out;
    qint32 p1 = 0, p2 = 0;
    for (const TDiffChange &c : changes) {
        const qint32 y = p2 + (c.Pos1 - p1);
        Region r{c.Pos1, c.Pos1, y, y};
        switch (c.Kind) {
        case dkAdd:
            r.Y0 = c.Pos2;
            r.Y1 = c.Pos2 + c.Count;
            break;
        case dkDelete:
            r.X1 = c.Pos1 + c.Count;
            break;
        case dkModify:
            r.X1 = c.Pos1 + c.Count;
            r.Y0 = c.Pos2;
            r.Y1 = c.Pos2 + c.Count;
            break;
        }
        // A change that starts exactly where the previous one ended in both files extends it, so a
        // delete followed by an add at the same point becomes one region.
        if (!out.empty() && out.back().X1 == r.X0 && out.back().Y1 == r.Y0) {
            out.back().X1 = r.X1;
            out.back().Y1 = r.Y1;
        } else {
            out.push_back(r);
        }
        p1 = r.X1;
        p2 = r.Y1;
    }
    return out;
}

// The lines between the regions are equal byte for byte (a hash that matched by
// chance would make a patch that changes the wrong lines).
bool commonLinesEqual(const std::vector<Region> &regions, const QByteArray &a, const Split &sa, const QByteArray &b,
                      const Split &sb)
{
    // Two lines match only with equal length, equal bytes and the same missing-final-break status,
    // mirroring the NoBreakMark in the hashes.
    auto equal = [&](qint32 x, qint32 y) {
        const Line &la = sa.Lines[size_t(x)];
        const Line &lb = sb.Lines[size_t(y)];
        const bool lastA = sa.NoFinalBreak && size_t(x) + 1 == sa.Lines.size();
        const bool lastB = sb.NoFinalBreak && size_t(y) + 1 == sb.Lines.size();
        return la.Length == lb.Length && lastA == lastB
            && std::memcmp(a.constData() + la.Start, b.constData() + lb.Start, size_t(la.Length)) == 0;
    };
    // x and y walk the common stretches in step: upTo compares lines up to x1 in file 1 while y
    // advances alongside, and each region then jumps both past its changed lines.
    qint32 x = 0, y = 0;
    auto upTo = [&](qint32 x1) {
        for (; x < x1; ++x, ++y)
            if (!equal(x, y))
                return false;
        return true;
    };
    for (const Region &r : regions) {
        if (!upTo(r.X0))
            return false;
        x = r.X1;
        y = r.Y1;
    }
    // The final call covers the common tail from the last region to the end of file 1.
    return upTo(qint32(sa.Lines.size()));
}

QByteArray rangeText(qint32 start, qint32 count)
{
    // An empty range names the line before it.
    QByteArray s = QByteArray::number(count == 0 ? start : start + 1);
    if (count != 1)
        s += ',' + QByteArray::number(count);
    return s;
}

} // namespace

// Local time with milliseconds, padded by six zeros to nine fraction digits, followed by the sign
// and HHMM of the UTC offset. Example: an offset of -16200 s is 270 minutes, which gives "-0430".
// An invalid time uses the epoch in local time.
QByteArray TUnifiedDiff::timeStamp(const QDateTime &time)
{
    const QDateTime t = time.isValid() ? time.toLocalTime() : QDateTime::fromSecsSinceEpoch(0).toLocalTime();
    const int offset = t.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1() + "000000 " + (offset < 0 ? '-' : '+')
        + QByteArray::number(minutes / 60).rightJustified(2, '0') + QByteArray::number(minutes % 60).rightJustified(2, '0');
}

// Any NUL byte makes a buffer binary.
bool TUnifiedDiff::isBinary(const QByteArray &bytes)
{
    return bytes.contains('\0');
}

TUnifiedDiff::Result TUnifiedDiff::write(QIODevice &out, const TUnifiedSide &a, const TUnifiedSide &b,
                                         const TUnifiedOptions &options, QString *error)
{
    // Stores the message when a pointer was given and returns Failed.
    auto fail = [&](const QString &message) {
        if (error)
            *error = message;
        return Failed;
    };
    const QByteArray labelA = a.Label.toUtf8(), labelB = b.Label.toUtf8();
    if (isBinary(a.Bytes) || isBinary(b.Bytes)) {
        // A binary pair counts as equal only when both the bytes and the existence of the two
        // sides match.
        if (a.Bytes == b.Bytes && a.Exists == b.Exists)
            return Equal;
        const QByteArray line = "Binary files " + labelA + " and " + labelB + " differ\n";
        return out.write(line) == line.size() ? Different : fail(out.errorString());
    }
    const Split sa = splitLines(a.Bytes), sb = splitLines(b.Bytes);
    // TDiff takes counts below MaxDLimit; the message names side a if it is over the limit,
    // otherwise side b.
    if (sa.Lines.size() >= size_t(TDiff::MaxDLimit) || sb.Lines.size() >= size_t(TDiff::MaxDLimit))
        return fail(QStringLiteral("%1 holds too many lines to compare").arg(sa.Lines.size() >= size_t(TDiff::MaxDLimit) ? a.Label : b.Label));
    const bool exact = !options.IgnoreCase && !options.IgnoreBlanks;
    std::vector<Region> regions;
    bool found = false;
    // Up to four attempts: Crc32 first, then fnvHash with seeds 1 to 3. Ignore modes compare
    // normalised text, so the byte check does not apply to them and one attempt is final.
    for (int attempt = 0; attempt < 4 && !found; ++attempt) {
        const std::vector<quint32> ha = hashLines(a.Bytes, sa, options, attempt);
        const std::vector<quint32> hb = hashLines(b.Bytes, sb, options, attempt);
        TDiff diff;
        if (!diff.Compare(ha.data(), hb.data(), qint32(ha.size()), qint32(hb.size())))
            return fail(QStringLiteral("the comparison of %1 and %2 did not finish").arg(a.Label, b.Label));
        regions = regionsOf(diff.Changes());
        // Another hash when two different lines happened to hash alike.
        found = !exact || commonLinesEqual(regions, a.Bytes, sa, b.Bytes, sb);
        if (!exact)
            break;
    }
    // Every attempt had unequal lines hashing alike inside the common stretches.
    if (!found)
        return fail(QStringLiteral("the comparison of %1 and %2 did not finish").arg(a.Label, b.Label));
    // No regions means nothing is written, not even the header lines. Under the ignore options
    // this includes files that differ only in case or blanks.
    if (regions.empty())
        return Equal;

    // After the first short write ok stays false; later flushes skip writing but still empty the
    // buffer.
    QByteArray buf;
    bool ok = true;
    auto flush = [&] {
        if (ok && !buf.isEmpty() && out.write(buf) != buf.size())
            ok = false;
        buf.clear();
    };
    // A side that does not exist shows the epoch time stamp.
    buf += "--- " + labelA + '\t' + timeStamp(a.Exists ? a.Modified : QDateTime()) + '\n';
    buf += "+++ " + labelB + '\t' + timeStamp(b.Exists ? b.Modified : QDateTime()) + '\n';
    // Writes the mark, the line's bytes (with any CR) and an LF, adds the no-newline marker after
    // a last line that lacks a break, and flushes once more than 65536 bytes are pending.
    auto emitLine = [&](char mark, const QByteArray &bytes, const Split &split, qint32 i) {
        const Line &l = split.Lines[size_t(i)];
        buf += mark;
        buf.append(bytes.constData() + l.Start, l.Length);
        buf += '\n';
        if (split.NoFinalBreak && size_t(i) + 1 == split.Lines.size())
            buf += "\\ No newline at end of file\n";
        if (buf.size() > (1 << 16))
            flush();
    };
    const qint32 n1 = qint32(sa.Lines.size()), n2 = qint32(sb.Lines.size());
    // A negative Context is treated as zero.
    const qint32 context = std::max(0, options.Context);
    size_t r = 0;
    while (r < regions.size()) {
        size_t last = r;
        // Regions join one hunk when the common lines between them number at most twice the
        // context, since their context lines would touch or overlap. Example: with context 3, a
        // region ending at X1 10 and one starting at X0 16 share a hunk.
        while (last + 1 < regions.size() && regions[last + 1].X0 - regions[last].X1 <= 2 * context)
            ++last;
        // The start moves back by up to context lines, not below 0, and y0 moves back by the same
        // count because common lines pair one to one. Example: X0 2 with context 3 gives x0 0 and
        // y0 = Y0 - 2.
        const qint32 x0 = std::max(0, regions[r].X0 - context);
        const qint32 y0 = regions[r].Y0 - (regions[r].X0 - x0);
        // The end moves forward by up to context lines, clamped to each file's line count.
        const qint32 x1 = std::min(n1, regions[last].X1 + context);
        const qint32 y1 = std::min(n2, regions[last].Y1 + (x1 - regions[last].X1));
        buf += "@@ -" + rangeText(x0, x1 - x0) + " +" + rangeText(y0, y1 - y0) + " @@\n";
        // Each region gets the context lines from file 1 before it, then its deletions, then its
        // additions. The lines after the last region follow as trailing context.
        qint32 x = x0;
        for (size_t k = r; k <= last; ++k) {
            const Region &g = regions[k];
            for (; x < g.X0; ++x)
                emitLine(' ', a.Bytes, sa, x);
            for (qint32 i = g.X0; i < g.X1; ++i)
                emitLine('-', a.Bytes, sa, i);
            for (qint32 j = g.Y0; j < g.Y1; ++j)
                emitLine('+', b.Bytes, sb, j);
            x = g.X1;
        }
        for (; x < x1; ++x)
            emitLine(' ', a.Bytes, sa, x);
        r = last + 1;
    }
    flush();
    return ok ? Different : fail(out.errorString());
}

// Writes into a QBuffer over result and discards the Result, so an equal pair yields an empty
// array.
QByteArray TUnifiedDiff::text(const TUnifiedSide &a, const TUnifiedSide &b, const TUnifiedOptions &options)
{
    QByteArray result;
    QBuffer buffer(&result);
    buffer.open(QIODevice::WriteOnly);
    write(buffer, a, b, options);
    return result;
}
