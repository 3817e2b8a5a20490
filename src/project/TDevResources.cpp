/*
 * Shows the source folder on disk as a subtree under the collection's node, rebuilt on every
 * AddToTree. FillStrings then reads the file paths back from that tree rather than from disk, so
 * it reflects the last build.
 */
#include "TDevResources.h"

#include "PathUtils.h"
#include "TProject.h"
#include "TStructure.h"

#include <QDir>
#include <QFileInfo>

void TDevResources::AddToTree(TStructNode *node, TStructure &structure)
{
    TBaseStructItems::AddToTree(node, structure);
    // Removes everything below the node, including nodes from an earlier build, so a rebuild does
    // not duplicate entries.
    structure.DeleteChildren(node);
    if (!Folder.isEmpty() && QFileInfo(Folder).isDir())
        AddFolderContent(Folder, node, structure, 0);
}

void TDevResources::AddFolderContent(const QString &folder, TStructNode *node, TStructure &structure, int depth)
{
    // Hidden and system entries are included; folders and files are mixed, sorted by name without
    // regard to case.
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &fi : entries) {
        if (fi.isDir()) {
            TStructNode *sub = structure.AddNode(nkSourceFolder, fi.fileName(), node, nullptr, -1, fi.absoluteFilePath());
            // A link back up the tree would recurse for ever: links are shown, not entered.
            if (!fi.isSymLink() && depth < 64)
                AddFolderContent(fi.absoluteFilePath(), sub, structure, depth + 1);
        } else {
            structure.AddNode(nkSourceFile, fi.fileName(), node, nullptr, -1, fi.absoluteFilePath());
        }
    }
    // Each filled node is left collapsed.
    structure.SetExpanded(node, false);
}

void TDevResources::FillStrings(TStringItems &list, bool) const
{
    list.clear();
    if (!Project())
        return;
    // Without the collection's node in the tree, the list stays empty.
    const TStructNode *root = Project()->Structure->FindNode(this);
    if (!root)
        return;
    // Depth-first in node order, carrying the folder path.
    std::vector<std::pair<const TStructNode *, QString>> stack;
    // Children are pushed in reverse so that the first child pops first. Example: a folder "src"
    // holding "a.cpp", followed by the file "readme", lists "src/a.cpp" and then "readme".
    for (auto it = root->Children.rbegin(); it != root->Children.rend(); ++it)
        stack.push_back({it->get(), QString()});
    while (!stack.empty()) {
        auto [n, prefix] = stack.back();
        stack.pop_back();
        // Only file nodes are listed, with no object; nodes of other kinds are skipped along with
        // their children.
        if (n->Kind == nkSourceFile)
            list.append({prefix + n->Caption, nullptr});
        else if (n->Kind == nkSourceFolder)
            for (auto it = n->Children.rbegin(); it != n->Children.rend(); ++it)
                stack.push_back({it->get(), prefix + n->Caption + QLatin1Char('/')});
    }
}
