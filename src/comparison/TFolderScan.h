#pragma once

#include "TExcludeRules.h"
#include "TFolderTree.h"

#include <QString>

#include <atomic>
#include <vector>

struct TFolderScanOptions
{
    // Files are compared as text, lines alike under these options (as the file view
    // compares them); without either they are compared byte for byte.
    bool IgnoreCase = false;
    bool IgnoreBlanks = false;
    // Names that differ only in letter case pair when that is unambiguous.
    bool FoldCase = false;
    // The entries of a folder that only one side has are listed too.
    bool ListOneSided = true;
    TExcludeRules Excludes = TExcludeRules::defaults();
};

// Hears what a scan finds, in the order found, on the scanning thread.
class TFolderScanSink
{
public:
    virtual ~TFolderScanSink() = default;
    // The entries of folder node `parent`; they take the next node indexes in order.
    virtual void listed(int parent, std::vector<TFolderNode> children) = 0;
    // A result for an entry pair (a file pair's contents, a folder that cannot be read).
    virtual void compared(int node, TNodeState state, const QString &error) = 0;
};

// Compares two folder trees: lists them folder by folder (breadth first, so the top
// levels are known first), then compares the contents of the file pairs. Symbolic
// links are followed, as diff -r does; a folder that leads back to one above it is
// not entered again. Runs on the calling thread and stops soon after stop is set.
class TFolderScan
{
public:
    TFolderScan(const QString &root1, const QString &root2, TFolderScanOptions options);

    void run(TFolderScanSink &sink, const std::atomic<bool> &stop);

    // Compares two files: byte for byte, or as text under the options.
    static TNodeState compareFiles(const QString &path1, const QString &path2, bool ignoreCase, bool ignoreBlanks,
                                   const std::atomic<bool> &stop, QString *error);

private:
    struct Folder
    {
        int Node = 0;
        QString Path[2];
        QString Relative;
        // The real paths of this folder and the folders above it, per side.
        QStringList Above[2];
    };
    void list(const Folder &folder, TFolderScanSink &sink, std::vector<Folder> &next);

    QString m_root[2];
    TFolderScanOptions m_options;
    int m_nextIndex = 1;
    struct FilePair
    {
        int Node;
        QString Path1, Path2;
    };
    std::vector<FilePair> m_files;
};

// Runs a scan straight into a tree (the report command's way).
class TFolderTreeSink : public TFolderScanSink
{
public:
    explicit TFolderTreeSink(TFolderTree &tree) : m_tree(tree) {}
    void listed(int parent, std::vector<TFolderNode> children) override { m_tree.addChildren(parent, std::move(children)); }
    void compared(int node, TNodeState state, const QString &error) override { m_tree.setState(node, state, error); }

private:
    TFolderTree &m_tree;
};
