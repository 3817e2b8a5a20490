/*
 * Turns a compared folder tree into the plain-text report. lines() walks the tree in order and
 * keeps one entry per differing path, stopping at added, deleted or type-changed nodes so that a
 * one-sided folder appears once. write() frames those lines with a header, rules of 80 "=" and the
 * summary from the tree's counts. unreadable() walks the tree the same way but gathers the error
 * nodes instead. text() runs write() into an in-memory buffer.
 */
#include "TFolderReport.h"

#include "TDiffReport.h"

#include <QBuffer>
#include <QIODevice>

namespace {

// Visits the nodes below the root in tree order; visit returns whether to go into a node.
template <typename Visit>
void walk(const TFolderTree &tree, Visit visit)
{
    // A stack of node indexes gives depth-first tree order. Children are pushed in reverse so the
    // first child is popped first. The root itself is never visited.
    std::vector<int> stack;
    const auto &top = tree.node(0).Children;
    for (auto it = top.rbegin(); it != top.rend(); ++it)
        stack.push_back(*it);
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        // When visit refuses a node, its whole subtree is skipped.
        if (!visit(i))
            continue;
        const auto &children = tree.node(i).Children;
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(*it);
    }
}

} // namespace

QString TFolderReport::stateWord(TNodeState state)
{
    switch (state) {
    case nsAdded:
        return QStringLiteral("Added");
    case nsDeleted:
        return QStringLiteral("Deleted");
    case nsChanged:
        return QStringLiteral("Changed");
    case nsTypeChanged:
        return QStringLiteral("Type changed");
    case nsError:
        return QStringLiteral("Unreadable");
    case nsSame:
        return QStringLiteral("Same");
    case nsPending:
        break;
    }
    // nsPending, and any value outside the cases, reads "Not compared".
    return QStringLiteral("Not compared");
}

QString TFolderReport::typeName(TEntryType type)
{
    switch (type) {
    case etFile:
        return QStringLiteral("file");
    case etFolder:
        return QStringLiteral("folder");
    case etOther:
        return QStringLiteral("special file");
    case etError:
        break;
    }
    return QStringLiteral("unreadable entry");
}

std::vector<TFolderReport::Line> TFolderReport::lines(const TFolderTree &tree)
{
    std::vector<Line> out;
    walk(tree, [&](int i) {
        const TFolderNode &n = tree.node(i);
        const bool folder = tree.isFolder(i);
        switch (n.State) {
        case nsAdded:
        case nsDeleted:
        case nsTypeChanged:
            // An added entry exists only on side 1, so its path is built from side-1 names; other
            // entries use side 0, and relativePath falls back to the other side's name where one
            // is missing. Returning false keeps a one-sided folder's contents out of the report.
            out.push_back({n.State, tree.relativePath(i, n.State == nsAdded ? 1 : 0) + (folder ? QStringLiteral("/") : QString()), i});
            return false;
        case nsChanged:
            // A changed folder gets no line of its own; the differing entries below it are listed
            // instead.
            if (folder)
                return true;
            out.push_back({n.State, tree.relativePath(i), i});
            return false;
        case nsSame:
        case nsPending:
            return folder;
        // Unreadable entries are not report lines; unreadable() gathers them.
        case nsError:
            return false;
        }
        return false;
    });
    return out;
}

std::vector<int> TFolderReport::unreadable(const TFolderTree &tree)
{
    std::vector<int> out;
    walk(tree, [&](int i) {
        const TFolderNode &n = tree.node(i);
        if (n.State == nsError)
            out.push_back(i);
        // Folders in error are still entered, but the contents of added or deleted folders are not
        // searched.
        return tree.isFolder(i) && n.State != nsAdded && n.State != nsDeleted;
    });
    return out;
}

bool TFolderReport::write(QIODevice &out, const TFolderReportHeader &header, const TFolderTree &tree)
{
    QByteArray text;
    const QByteArray rule(80, '=');
    auto line = [&](const QString &s) {
        text += s.toUtf8();
        text += "\r\n";
    };
    line(QStringLiteral("Folder Report - %1").arg(TDiffReport::formatDateTime(header.Created, header.Locale)));
    text += rule + "\r\n";
    line(QString());
    line(QStringLiteral("Folder 1: \"%1\"").arg(header.Folder1));
    line(QStringLiteral("Folder 2: \"%1\"").arg(header.Folder2));
    if (!header.Excluded.isEmpty())
        line(QStringLiteral("        Left out: %1").arg(header.Excluded.join(QLatin1Char(' '))));
    line(QString());
    for (const Line &l : lines(tree)) {
        // leftJustified pads to 14 characters without cutting, so the paths line up: "Added" gets
        // nine spaces and "Type changed" gets two.
        QString s = stateWord(l.State).leftJustified(14) + l.Path;
        if (l.State == nsTypeChanged) {
            const TFolderNode &n = tree.node(l.Node);
            s += QStringLiteral("  (%1 / %2)").arg(typeName(n.Side[0].Type), typeName(n.Side[1].Type));
        }
        line(s);
        // Past 64 KiB the buffered text is written out, so memory stays bounded for large trees. A
        // short write fails the whole report.
        if (text.size() > (1 << 16)) {
            if (out.write(text) != text.size())
                return false;
            text.clear();
        }
    }
    text += rule + "\r\n";
    line(tree.counts().summary());
    return out.write(text) == text.size();
}

QByteArray TFolderReport::text(const TFolderReportHeader &header, const TFolderTree &tree)
{
    QByteArray result;
    QBuffer buffer(&result);
    buffer.open(QIODevice::WriteOnly);
    write(buffer, header, tree);
    return result;
}
