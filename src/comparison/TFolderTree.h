#pragma once

#include "TFolderList.h"

#include <QDateTime>
#include <QString>

#include <vector>

// Where an entry pair of a folder comparison stands.
enum TNodeState : quint8 {
    // Not known yet: the contents are still to be compared, or a folder's entries
    // are still being listed or compared.
    nsPending,
    nsSame,
    // Only in folder 2 (a folder: with everything in it).
    nsAdded,
    // Only in folder 1.
    nsDeleted,
    // Files whose contents differ; folders with a difference somewhere below.
    nsChanged,
    // A file on one side, a folder (or a FIFO, a device) on the other.
    nsTypeChanged,
    // Cannot be compared: an entry cannot be read.
    nsError
};

// One side of an entry pair; an empty name means the side has no such entry.
struct TFolderSide
{
    QString Name;
    TEntryType Type = etFile;
    qint64 Size = 0;
    QDateTime Modified;

    bool exists() const { return !Name.isEmpty(); }
};

// Entries below a folder, by state (files and other entries that are no folders;
// folders count only where they differ in type or cannot be read).
struct TFolderTally
{
    int Added = 0, Deleted = 0, Changed = 0, Pending = 0, Errors = 0;

    int differences() const { return Added + Deleted + Changed + Errors; }
};

struct TFolderNode
{
    TFolderSide Side[2];
    int Parent = -1;
    // The position among the parent's children.
    int Row = 0;
    std::vector<int> Children;
    TNodeState State = nsPending;
    // A folder whose entries are known (for a leaf: true).
    bool Listed = false;
    // Why it cannot be compared.
    QString Error;
    TFolderTally Below;
    // Children still pending, children that differ (for the state of a folder).
    int PendingChildren = 0;
    int DifferentChildren = 0;
};

// The result of comparing two folder trees: node 0 stands for the two folders
// compared, every other node for an entry pair, aligned by name. Entries arrive
// folder by folder (addChildren) and file results one by one (setState); every
// folder's state and tally follow what lies beneath it.
class TFolderTree
{
public:
    TFolderTree();
    void reset(const QString &root1, const QString &root2);

    int count() const { return int(m_nodes.size()); }
    const TFolderNode &node(int i) const { return m_nodes[size_t(i)]; }
    QString root(int side) const { return m_root[side]; }
    // Side 0 or 1: the entry's path below the compared folder of that side ("" for
    // the root), "/"-separated; the path of the side that exists when the other does not.
    QString relativePath(int node, int side = 0) const;
    QString path(int node, int side) const;
    // A folder node: every side that has the entry has a folder there.
    bool isFolder(int node) const;

    // Appends the entries of a folder; returns the index of the first. Indexes are
    // handed out in the order of the calls, so a scan elsewhere knows them too.
    int addChildren(int parent, std::vector<TFolderNode> children);
    // The result for an entry pair that is no folder (or cannot be read).
    void setState(int node, TNodeState state, const QString &error = QString());
    // Nodes whose state or tally changed since the last call.
    std::vector<int> takeTouched();

    // What the tree holds, for the status line and the report: each entry that
    // only one side has counts once (its contents not again), equal files count as equal.
    TFolderCounts counts() const;
    // Files still to be compared.
    int pendingFiles() const { return m_pendingFiles; }

    static bool differs(TNodeState state) { return state != nsSame && state != nsPending; }

private:
    void touch(int node);
    void changeState(int node, TNodeState state);
    void recomputeFolder(int node);
    void tallyUp(int node, TNodeState from, TNodeState to);
    static void tallyAdd(TFolderTally &tally, TNodeState state, int delta);

    QString m_root[2];
    std::vector<TFolderNode> m_nodes;
    std::vector<char> m_touched;
    std::vector<int> m_touchedList;
    int m_pendingFiles = 0;
};
