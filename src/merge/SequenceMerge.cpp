/*
 * Relates two sides of a three-way merge to their base and puts merged elements in order. Match
 * turns the comparison engine's edit script over content hashes into matches for each base
 * element. IdentifyByContent uses two such matches to give the elements of all three versions
 * shared identities. MergeOrder then arranges identities, or any other keys the caller supplies,
 * into one list. Match and IdentifyByContent raise AppError when the comparison cannot finish.
 */
#include "SequenceMerge.h"

#include "AppError.h"
#include "TDiff.h"

#include <QHash>
#include <QPair>

namespace SequenceMerge {

SideMatch Match(const std::vector<quint32> &base, const std::vector<quint32> &side)
{
    const qint32 nb = qint32(base.size()), ns = qint32(side.size());
    SideMatch m;
    m.equal.assign(size_t(nb), -1);
    m.paired.assign(size_t(nb), -1);
    TDiff diff;
    if (!diff.Compare(base.data(), side.data(), nb, ns))
        throw AppError(QStringLiteral("The comparison of the versions did not finish."));
    qint32 i = 0, j = 0;
    // Between the changes the elements run in step.
    const auto inStep = [&](qint32 until) {
        // Where the script reports no change, a pair whose hashes still differ is recorded as
        // changed rather than equal.
        for (; i < until && i < nb && j < ns; ++i, ++j) {
            if (base[size_t(i)] == side[size_t(j)])
                m.equal[size_t(i)] = j;
            else
                m.paired[size_t(i)] = j;
        }
        // If the side runs out first, i still moves to the change's base position (capped at nb),
        // so the next change starts from the right place.
        i = qMax(i, qMin(until, nb));
    };
    for (const TDiffChange &c : diff.Changes()) {
        inStep(c.Pos1);
        switch (c.Kind) {
        // The side's added elements have no base counterpart, so only j moves past them.
        case dkAdd: j = c.Pos2 + c.Count; break;
        // Deleted base elements keep -1 in both equal and paired.
        case dkDelete: i = c.Pos1 + c.Count; break;
        case dkModify:
            i = c.Pos1;
            j = c.Pos2;
            // Example: base [A,B,C] and side [A,X,C] give one modify at 1/1. This yields
            // equal[0]=0 and paired[1]=1, and the final inStep then sets equal[2]=2.
            for (qint32 n = 0; n < c.Count && i < nb && j < ns; ++n, ++i, ++j)
                m.paired[size_t(i)] = j;
            break;
        }
    }
    inStep(nb);
    return m;
}

Identities IdentifyByContent(const std::vector<quint32> &base, const std::vector<quint32> &ours,
                             const std::vector<quint32> &theirs)
{
    Identities r;
    const int nb = int(base.size());
    r.base.resize(size_t(nb));
    for (int i = 0; i < nb; ++i)
        r.base[size_t(i)] = i;
    r.count = nb;

    // The base element an element of the side stands for, and for each element the
    // side added the base element it was added before (its place).
    const auto assign = [&](const std::vector<quint32> &side, std::vector<int> &ids, std::vector<int> &place) {
        const SideMatch m = Match(base, side);
        ids.assign(side.size(), -1);
        for (int i = 0; i < nb; ++i) {
            if (m.equal[size_t(i)] >= 0)
                ids[size_t(m.equal[size_t(i)])] = i;
            else if (m.paired[size_t(i)] >= 0)
                ids[size_t(m.paired[size_t(i)])] = i;
        }
        // Scanning from the end, each added element gets the identity of the next matched element
        // after it, or nb if nothing matched follows.
        place.assign(side.size(), nb);
        int next = nb;
        for (qsizetype j = qsizetype(side.size()) - 1; j >= 0; --j) {
            if (ids[size_t(j)] >= 0)
                next = ids[size_t(j)];
            else
                place[size_t(j)] = next;
        }
    };

    std::vector<int> oursPlace, theirsPlace;
    assign(ours, r.ours, oursPlace);
    QHash<QPair<int, quint32>, QList<int>> oursAdded;
    for (size_t j = 0; j < ours.size(); ++j)
        if (r.ours[j] < 0) {
            r.ours[j] = r.count++;
            // Equal additions at the same place queue up here in side order.
            oursAdded[qMakePair(oursPlace[j], ours[j])].append(r.ours[j]);
        }
    assign(theirs, r.theirs, theirsPlace);
    for (size_t j = 0; j < theirs.size(); ++j)
        if (r.theirs[j] < 0) {
            const auto same = oursAdded.find(qMakePair(theirsPlace[j], theirs[j]));
            if (same != oursAdded.end() && !same->isEmpty())
                r.theirs[j] = same->takeFirst();
            else
                r.theirs[j] = r.count++;
        }
    return r;
}

Order MergeOrder(const std::vector<int> &base, const std::vector<int> &ours, const std::vector<int> &theirs,
                 int keyCount, const std::function<bool(int)> &kept)
{
    const auto positions = [keyCount](const std::vector<int> &keys) {
        std::vector<int> pos(size_t(keyCount), -1);
        for (size_t i = 0; i < keys.size(); ++i)
            pos[size_t(keys[i])] = int(i);
        return pos;
    };
    const std::vector<int> posB = positions(base), posO = positions(ours), posT = positions(theirs);
    const auto common = [&](const std::vector<int> &keys) {
        std::vector<int> out;
        for (int k : keys)
            if (posB[size_t(k)] >= 0 && posO[size_t(k)] >= 0 && posT[size_t(k)] >= 0)
                out.push_back(k);
        return out;
    };
    const std::vector<int> cb = common(base), co = common(ours), ct = common(theirs);
    // Only keys held by all three versions are compared, so additions or deletions alone never
    // count as reordering.
    const bool oursReordered = co != cb, theirsReordered = ct != cb;
    Order r;
    r.conflict = oursReordered && theirsReordered && co != ct;
    const bool theirsLead = !oursReordered && theirsReordered;
    const std::vector<int> &lead = theirsLead ? theirs : ours;
    const std::vector<int> &other = theirsLead ? ours : theirs;
    const std::vector<int> &posOther = theirsLead ? posO : posT;

    // A linked list behind a head node (keyCount), so insertions cost nothing.
    const int head = keyCount;
    std::vector<int> next(size_t(keyCount) + 1, -1);
    std::vector<char> listed(size_t(keyCount), 0);
    int tail = head;
    for (int k : lead)
        if (kept(k)) {
            next[size_t(tail)] = k;
            tail = k;
            listed[size_t(k)] = 1;
        }
    int anchor = head;
    for (int k : other) {
        // An element already in the list becomes the anchor after which the other side's following
        // additions go.
        if (listed[size_t(k)]) {
            anchor = k;
            continue;
        }
        if (!kept(k))
            continue;
        // The leading side's own additions at this place come first.
        for (int n = next[size_t(anchor)]; n >= 0 && posB[size_t(n)] < 0 && posOther[size_t(n)] < 0; n = next[size_t(n)])
            anchor = n;
        next[size_t(k)] = next[size_t(anchor)];
        next[size_t(anchor)] = k;
        listed[size_t(k)] = 1;
        anchor = k;
    }
    for (int k = next[size_t(head)]; k >= 0; k = next[size_t(k)])
        r.keys.push_back(k);
    return r;
}

} // namespace SequenceMerge
