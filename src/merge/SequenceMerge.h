#pragma once

#include <QtGlobal>
#include <functional>
#include <vector>

// The sequence side of a three-way merge: which elements of ours and theirs are
// the base's elements (found by the comparison engine's diff where elements have no
// key of their own), and in which order the merged elements stand.
namespace SequenceMerge {

// How one side's elements relate to the base's, from a shortest edit script of
// their content hashes: equal elements match; in a run where the base's elements
// were replaced one for one, each pair counts as one element changed.
struct SideMatch
{
    std::vector<qint32> equal;  // per base element: the side's equal element, or -1
    std::vector<qint32> paired; // per base element: the side's changed counterpart, or -1
};
// Raises AppError when the comparison cannot finish.
SideMatch Match(const std::vector<quint32> &base, const std::vector<quint32> &side);

// Identities for elements without a key of their own, from their contents (equal
// values mean equal contents). The base's elements are 0 .. n-1; an element of ours
// or theirs that matches or replaces one of them takes its identity; the rest get new
// ones, except that an element theirs added with the same content as one ours
// added at the same place is taken for the same element.
struct Identities
{
    std::vector<int> base, ours, theirs;
    int count = 0; // identities are 0 .. count-1
};
Identities IdentifyByContent(const std::vector<quint32> &base, const std::vector<quint32> &ours,
                             const std::vector<quint32> &theirs);

// The merged order of the elements that stay (kept). Keys are 0 .. keyCount-1 and
// unique within each list. The order follows ours, unless only theirs reordered the
// elements both kept from the base; elements only the other side has come right
// after their predecessor there (after that side's own additions at the same place).
// conflict: both sides reordered, differently (the order is ours then).
struct Order
{
    std::vector<int> keys;
    bool conflict = false;
};
Order MergeOrder(const std::vector<int> &base, const std::vector<int> &ours, const std::vector<int> &theirs,
                 int keyCount, const std::function<bool(int)> &kept);

} // namespace SequenceMerge
