/*
 * Keeps the compared tree as a flat vector of nodes addressed by index, with node 0 as the root
 * holding both folders. addChildren appends a folder's listed entries and setState records later
 * results; both go through changeState and recomputeFolder. Those keep each folder's counts of
 * pending and differing children and derive the folder's state from them, so a change climbs
 * toward the root until some folder's state stays the same. File states are also tallied into
 * every ancestor's Below counts. Each node whose data changes is recorded once in a touched list
 * that takeTouched hands out and clears.
 */
#include "TFolderTree.h"

namespace {

bool pendingState(TNodeState s)
{
    return s == nsPending;
}

} // namespace

TFolderTree::TFolderTree()
{
    // Even an empty tree holds the root node, so index 0 is always valid.
    reset(QString(), QString());
}

void TFolderTree::reset(const QString &root1, const QString &root2)
{
    m_root[0] = root1;
    m_root[1] = root2;
    m_nodes.clear();
    m_touched.clear();
    m_touchedList.clear();
    m_pendingFiles = 0;
    TFolderNode root;
    root.Side[0].Name = root1;
    root.Side[0].Type = etFolder;
    root.Side[1].Name = root2;
    root.Side[1].Type = etFolder;
    m_nodes.push_back(std::move(root));
    // m_touched runs parallel to m_nodes, with one flag per node.
    m_touched.push_back(0);
}

bool TFolderTree::isFolder(int i) const
{
    // The root counts as a folder whatever its sides say.
    if (i == 0)
        return true;
    const TFolderNode &n = m_nodes[size_t(i)];
    // A node is a folder only when every existing side is one, so a folder opposite a file is not.
    bool any = false;
    for (const TFolderSide &side : n.Side) {
        if (!side.exists())
            continue;
        if (side.Type != etFolder)
            return false;
        any = true;
    }
    return any;
}

QString TFolderTree::relativePath(int i, int side) const
{
    QStringList parts;
    for (int k = i; k > 0; k = m_nodes[size_t(k)].Parent) {
        const TFolderNode &n = m_nodes[size_t(k)];
        // A name missing on the chosen side comes from the other side, so paths of added or
        // deleted entries still resolve. The root is left out, which gives "" for the root itself.
        parts.prepend(n.Side[side].exists() ? n.Side[side].Name : n.Side[1 - side].Name);
    }
    return parts.join(QLatin1Char('/'));
}

QString TFolderTree::path(int i, int side) const
{
    const QString rel = relativePath(i, side);
    if (rel.isEmpty())
        return m_root[side];
    return m_root[side].endsWith(QLatin1Char('/')) ? m_root[side] + rel : m_root[side] + QLatin1Char('/') + rel;
}

void TFolderTree::touch(int i)
{
    // The flag keeps each node in the list once between two takeTouched calls.
    if (m_touched[size_t(i)])
        return;
    m_touched[size_t(i)] = 1;
    m_touchedList.push_back(i);
}

std::vector<int> TFolderTree::takeTouched()
{
    std::vector<int> out;
    out.swap(m_touchedList);
    // The flags are cleared so these nodes can be recorded again.
    for (int i : out)
        m_touched[size_t(i)] = 0;
    return out;
}

void TFolderTree::tallyAdd(TFolderTally &tally, TNodeState state, int delta)
{
    switch (state) {
    case nsAdded:
        tally.Added += delta;
        break;
    case nsDeleted:
        tally.Deleted += delta;
        break;
    case nsChanged:
    // A type change counts as changed, and same pairs are not counted at all.
    case nsTypeChanged:
        tally.Changed += delta;
        break;
    case nsPending:
        tally.Pending += delta;
        break;
    case nsError:
        tally.Errors += delta;
        break;
    case nsSame:
        break;
    }
}

void TFolderTree::tallyUp(int i, TNodeState from, TNodeState to)
{
    // Each ancestor up to the root moves one count from the old bucket to the new one and is
    // marked touched.
    for (int a = m_nodes[size_t(i)].Parent; a >= 0; a = m_nodes[size_t(a)].Parent) {
        tallyAdd(m_nodes[size_t(a)].Below, from, -1);
        tallyAdd(m_nodes[size_t(a)].Below, to, +1);
        touch(a);
    }
}

int TFolderTree::addChildren(int parent, std::vector<TFolderNode> children)
{
    // first is the index the first new child receives, which matches what the scanner predicted.
    const int first = count();
    TFolderNode &p = m_nodes[size_t(parent)];
    // Rows continue after any children the parent already has.
    int row = int(p.Children.size());
    for (TFolderNode &child : children) {
        child.Parent = parent;
        child.Row = row++;
        // Links and counters passed in by the caller are reset; the tree rebuilds them.
        child.Children.clear();
        child.PendingChildren = child.DifferentChildren = 0;
        child.Below = {};
        // The parent is looked up by index on each pass, as push_back may move the nodes; q below
        // is fetched again for the same reason.
        m_nodes[size_t(parent)].Children.push_back(count());
        m_nodes.push_back(std::move(child));
        m_touched.push_back(0);
    }
    TFolderNode &q = m_nodes[size_t(parent)];
    q.Listed = true;
    for (int i = first; i < count(); ++i) {
        TFolderNode &n = m_nodes[size_t(i)];
        const bool folder = isFolder(i);
        // An entry that is not a folder has nothing to list.
        if (!folder)
            n.Listed = true;
        if (pendingState(n.State))
            ++q.PendingChildren;
        if (differs(n.State))
            ++q.DifferentChildren;
        if (!folder) {
            if (pendingState(n.State))
                ++m_pendingFiles;
            // Only files enter the Below tallies, counted from nothing (nsSame is not tallied) to
            // their state.
            tallyUp(i, nsSame, n.State);
        }
    }
    touch(parent);
    // Derives the parent's state from its new children now that it is listed.
    recomputeFolder(parent);
    return first;
}

void TFolderTree::recomputeFolder(int i)
{
    TFolderNode &n = m_nodes[size_t(i)];
    // Added and deleted folders keep their state whatever lies inside them.
    if (n.State == nsAdded || n.State == nsDeleted)
        return;
    // A folder not yet listed is pending, and a differing child outranks pending ones. For
    // example, one changed and two pending children give changed; two pending children alone give
    // pending.
    const TNodeState state = !n.Listed                ? nsPending
                             : n.DifferentChildren > 0 ? nsChanged
                             : n.PendingChildren > 0   ? nsPending
                                                       : nsSame;
    changeState(i, state);
}

void TFolderTree::changeState(int i, TNodeState state)
{
    TFolderNode &n = m_nodes[size_t(i)];
    const TNodeState old = n.State;
    // Returning here also ends the climb toward the root.
    if (old == state)
        return;
    n.State = state;
    touch(i);
    if (!isFolder(i)) {
        // Folders are not tallied, because their states come from their children.
        m_pendingFiles += int(pendingState(state)) - int(pendingState(old));
        tallyUp(i, old, state);
    }
    if (n.Parent < 0)
        return;
    TFolderNode &p = m_nodes[size_t(n.Parent)];
    // The parent's counters shift by the change: going from pending to same lowers PendingChildren
    // by one. The parent is then recomputed, which may climb further.
    p.PendingChildren += int(pendingState(state)) - int(pendingState(old));
    p.DifferentChildren += int(differs(state)) - int(differs(old));
    recomputeFolder(n.Parent);
}

void TFolderTree::setState(int i, TNodeState state, const QString &error)
{
    // The root's state is only ever derived, and out-of-range indexes are ignored.
    if (i <= 0 || i >= count())
        return;
    // An error text is kept, and the node touched, even when the state itself does not change.
    if (!error.isEmpty()) {
        m_nodes[size_t(i)].Error = error;
        touch(i);
    }
    changeState(i, state);
}

TFolderCounts TFolderTree::counts() const
{
    TFolderCounts c;
    // Walks from the root. Added, deleted, type-changed and unreadable entries are counted once
    // without being entered.
    std::vector<int> stack{0};
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        for (int k : m_nodes[size_t(i)].Children) {
            const TFolderNode &n = m_nodes[size_t(k)];
            const bool folder = isFolder(k);
            switch (n.State) {
            case nsAdded:
                ++(folder ? c.DirsAdded : c.FilesAdded);
                break;
            case nsDeleted:
                ++(folder ? c.DirsDeleted : c.FilesDeleted);
                break;
            case nsTypeChanged:
                ++c.TypesChanged;
                break;
            case nsError:
                ++c.Errors;
                break;
            case nsChanged:
                if (folder) {
                    ++c.DirsModified;
                    stack.push_back(k);
                } else {
                    ++c.FilesModified;
                }
                break;
            case nsSame:
            case nsPending:
                if (folder) {
                    stack.push_back(k);
                } else {
                    // Pending files count as equal too, and also as Checking.
                    ++c.Equal;
                    if (n.State == nsPending)
                        ++c.Checking;
                }
                break;
            }
        }
    }
    return c;
}
