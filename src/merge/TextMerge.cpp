/*
 * Merges three versions of a text line by line. Each distinct line gets one number shared by all
 * versions, and SequenceMerge::Match finds the base lines each side kept unchanged. The walk then
 * copies lines both sides kept and decides each stretch between them as a whole. A stretch changed
 * differently on both sides becomes a conflict hunk, and in that case the result text is ours
 * unchanged.
 */
#include "TextMerge.h"

#include "SequenceMerge.h"

#include <QHash>
#include <vector>

namespace {

// Lines with their line ends, so that joining them gives the text back exactly.
QList<QStringView> splitLines(const QString &text)
{
    QList<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text.at(i) == QLatin1Char('\n')) {
            lines.append(QStringView(text).mid(start, i + 1 - start));
            start = i + 1;
        }
    // A last line without a line end is kept too; an empty text gives no lines.
    if (start < text.size())
        lines.append(QStringView(text).mid(start));
    return lines;
}

class Interner
{
public:
    std::vector<quint32> ids(const QList<QStringView> &lines)
    {
        std::vector<quint32> out;
        out.reserve(size_t(lines.size()));
        for (QStringView line : lines) {
            auto it = m_ids.constFind(line);
            if (it == m_ids.constEnd())
                it = m_ids.insert(line, quint32(m_ids.size()));
            out.push_back(*it);
        }
        return out;
    }

private:
    QHash<QStringView, quint32> m_ids;
};

QString join(const QList<QStringView> &lines, qsizetype from, qsizetype to)
{
    QString out;
    for (qsizetype i = from; i < to; ++i)
        out += lines.at(i);
    return out;
}

} // namespace

TextMergeResult MergeText(const QString &base, const QString &ours, const QString &theirs)
{
    TextMergeResult result;
    const QList<QStringView> b = splitLines(base), o = splitLines(ours), t = splitLines(theirs);
    // One interner serves all three versions, so a line gets the same number in each.
    Interner interner;
    const std::vector<quint32> ib = interner.ids(b), io = interner.ids(o), it = interner.ids(t);
    const std::vector<qint32> mo = SequenceMerge::Match(ib, io).equal, mt = SequenceMerge::Match(ib, it).equal;
    const qint32 nb = qint32(ib.size()), no = qint32(io.size()), nt = qint32(it.size());

    // For each base line the first line at or after it that both sides kept.
    std::vector<qint32> sync(size_t(nb) + 1, nb);
    for (qint32 i = nb - 1; i >= 0; --i)
        sync[size_t(i)] = (mo[size_t(i)] >= 0 && mt[size_t(i)] >= 0) ? i : sync[size_t(i) + 1];

    const auto same = [](const std::vector<quint32> &x, qint32 xf, qint32 xt, const std::vector<quint32> &y, qint32 yf, qint32 yt) {
        if (xt - xf != yt - yf)
            return false;
        for (qint32 n = 0; n < xt - xf; ++n)
            if (x[size_t(xf + n)] != y[size_t(yf + n)])
                return false;
        return true;
    };

    QString merged;
    qint32 i = 0, j = 0, k = 0;
    while (i < nb || j < no || k < nt) {
        const qint32 s = i < nb ? sync[size_t(i)] : nb;
        // Base line i is kept by both sides and each side has reached its copy, so the line goes
        // through once.
        if (s == i && i < nb && mo[size_t(i)] == j && mt[size_t(i)] == k) {
            merged += b.at(i);
            ++i, ++j, ++k;
            continue;
        }
        const qint32 je = s < nb ? mo[size_t(s)] : no, ke = s < nb ? mt[size_t(s)] : nt;
        // Example: base [a], ours [x,a], theirs [a]. At i=0 ours has x first, so the stretch is
        // empty in base and in theirs. Ours' x is taken, and a follows in the next round.
        if (same(ib, i, s, io, j, je) || same(io, j, je, it, k, ke))
            merged += join(t, k, ke);
        else if (same(ib, i, s, it, k, ke))
            merged += join(o, j, je);
        else {
            result.clean = false;
            // The hunk holds the stretch's first base line counted from one, then the base, ours
            // and theirs text of the stretch.
            result.hunks.append({i + 1, join(b, i, s), join(o, j, je), join(t, k, ke)});
        }
        i = s, j = je, k = ke;
    }
    result.text = result.clean ? merged : ours;
    return result;
}
