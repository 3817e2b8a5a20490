/*
 * Walks two folder trees level by level and feeds a sink with what it finds. run() lists each
 * level's folders through list(), which merges the two listings, builds one node per row, queues
 * subfolders for the next level and queues file pairs whose contents must be read, then hands the
 * rows to the sink. Only after every level is listed does run() compare the queued file pairs with
 * compareFiles() and report each result by node index. Node indexes are predicted by counting rows
 * in listing order, so the sink must append children in the order listed() is called. Each queued
 * folder carries its ancestors' real paths, so a link leading back up is not entered twice.
 */
#include "TFolderScan.h"

#include "TStreamedText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace {

QString joined(const QString &folder, const QString &name)
{
    // Avoids a doubled slash when the folder already ends with one, as a root such as "/" does.
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

TNodeState stateOf(const TFolderRec &rec)
{
    switch (rec.EntryKind) {
    case ekAdded:
        return nsAdded;
    case ekDeleted:
        return nsDeleted;
    case ekModified:
        return nsChanged;
    case ekTypeChanged:
        return nsTypeChanged;
    case ekError:
        return nsError;
    case ekSame:
        break;
    }
    // A same pair still marked Checking waits for its contents, so it is pending, not same.
    return rec.Checking ? nsPending : nsSame;
}

TFolderSide sideOf(const TFolderRec &rec)
{
    TFolderSide side;
    side.Name = rec.Name;
    side.Type = rec.Type;
    side.Size = rec.Size;
    side.Modified = rec.Modified;
    return side;
}

QString cannotRead(const QString &path, const QString &reason)
{
    return QStringLiteral("cannot read \"%1\": %2").arg(path, reason);
}

} // namespace

TFolderScan::TFolderScan(const QString &root1, const QString &root2, TFolderScanOptions options)
    : m_options(std::move(options))
{
    m_root[0] = root1;
    m_root[1] = root2;
}

void TFolderScan::run(TFolderScanSink &sink, const std::atomic<bool> &stop)
{
    // Index 0 is the root node, so listed children start at 1.
    m_nextIndex = 1;
    m_files.clear();
    std::vector<Folder> level(1);
    level[0].Node = 0;
    for (int s = 0; s < 2; ++s) {
        level[0].Path[s] = m_root[s];
        // The root's own real path seeds the ancestor lists used to catch link loops.
        level[0].Above[s] = QStringList{QFileInfo(m_root[s]).canonicalFilePath()};
    }
    // Each pass lists one whole level and collects the next, so the order is breadth first. Stop
    // is checked between levels and between folders.
    while (!level.empty() && !stop) {
        std::vector<Folder> next;
        for (const Folder &folder : level) {
            if (stop)
                return;
            list(folder, sink, next);
        }
        level = std::move(next);
    }
    // File contents are compared only after the whole tree is listed, in the order the pairs were
    // found.
    for (const FilePair &pair : m_files) {
        if (stop)
            return;
        QString error;
        const TNodeState state =
            compareFiles(pair.Path1, pair.Path2, m_options.IgnoreCase, m_options.IgnoreBlanks, stop, &error);
        // A comparison cut short by stop is not reported, so the node stays pending.
        if (stop)
            return;
        sink.compared(pair.Node, state, error);
    }
}

void TFolderScan::list(const Folder &folder, TFolderScanSink &sink, std::vector<Folder> &next)
{
    // An empty path marks a side that lacks this folder; one-sided folders are queued with one
    // path only.
    const bool has[2] = {!folder.Path[0].isEmpty(), !folder.Path[1].isEmpty()};
    // Subfolders queued from this folder start at this position in next, and the loop check below
    // looks only at those.
    const size_t firstNew = next.size();
    auto exclude = [&](const QString &name, bool isDir) {
        // Exclude rules are matched against the path relative to the roots: name b inside folder a
        // is tested as "a/b".
        return m_options.Excludes.excludes(folder.Relative.isEmpty() ? name : folder.Relative + QLatin1Char('/') + name,
                                           isDir);
    };
    TFolderList lists[2];
    for (int s = 0; s < 2; ++s) {
        if (!has[s])
            continue;
        if (!lists[s].load(folder.Path[s], exclude)) {
            // The root (node 0) gets no error result. Either way nothing is listed for this
            // folder, so its node stays unlisted.
            if (folder.Node > 0)
                sink.compared(folder.Node, nsError, cannotRead(folder.Path[s], QStringLiteral("not a folder")));
            return;
        }
    }
    // With either text option, file sizes prove nothing, so merge marks every file pair Checking.
    const bool textCompare = m_options.IgnoreCase || m_options.IgnoreBlanks;
    if (has[0] && has[1])
        TFolderList::merge(lists[0], lists[1], m_options.FoldCase, !textCompare);

    // After merge both lists have one length. With one side missing, that side's list is empty and
    // the other is used.
    const int side = has[0] ? 0 : 1;
    const int count = lists[side].count();
    std::vector<TFolderNode> children;
    children.reserve(size_t(count));
    for (int r = 0; r < count; ++r) {
        TFolderNode node;
        // This is the index the sink will give the row, since children are appended in order after
        // the m_nextIndex nodes already handed out.
        const int index = m_nextIndex + r;
        if (has[0] && has[1]) {
            const TFolderRec &a = lists[0].at(r);
            const TFolderRec &b = lists[1].at(r);
            // merge puts placeholders only opposite real entries, so a row has at least one real
            // record, and its kind decides the node's state.
            const TFolderRec &present = a.isPlaceholder() ? b : a;
            if (!a.isPlaceholder())
                node.Side[0] = sideOf(a);
            if (!b.isPlaceholder())
                node.Side[1] = sideOf(b);
            node.State = stateOf(present);
            if (node.State == nsError)
                node.Error = cannotRead(joined(folder.Path[a.Type == etError ? 0 : 1], present.Name),
                                        a.Type == etError ? a.Error : b.Error);
            const QString rel = folder.Relative.isEmpty() ? present.Name : folder.Relative + QLatin1Char('/') + present.Name;
            const bool pending = node.State == nsPending;
            // Only a folder pair present on both sides and still pending is listed at the next
            // level; its state then follows from what is found inside.
            if (a.Type == etFolder && b.Type == etFolder && !a.isPlaceholder() && !b.isPlaceholder() && pending) {
                Folder sub;
                sub.Node = index;
                sub.Path[0] = joined(folder.Path[0], a.Name);
                sub.Path[1] = joined(folder.Path[1], b.Name);
                sub.Relative = rel;
                next.push_back(std::move(sub));
            } else if (pending) {
                m_files.push_back({index, joined(folder.Path[0], a.Name), joined(folder.Path[1], b.Name)});
            } else if (m_options.ListOneSided && present.Type == etFolder
                       && (node.State == nsAdded || node.State == nsDeleted)) {
                Folder sub;
                sub.Node = index;
                const int s = a.isPlaceholder() ? 1 : 0;
                sub.Path[s] = joined(folder.Path[s], present.Name);
                sub.Relative = rel;
                next.push_back(std::move(sub));
            }
        } else {
            // Inside a folder only one side has: everything is added or deleted.
            TFolderRec &rec = lists[side].at(r);
            // Side 0 is folder 1, so an entry only it has was deleted, and an entry only side 1
            // has was added.
            node.Side[side] = sideOf(rec);
            node.State = side == 0 ? nsDeleted : nsAdded;
            if (m_options.ListOneSided && rec.Type == etFolder) {
                Folder sub;
                sub.Node = index;
                sub.Path[side] = joined(folder.Path[side], rec.Name);
                sub.Relative = folder.Relative.isEmpty() ? rec.Name : folder.Relative + QLatin1Char('/') + rec.Name;
                next.push_back(std::move(sub));
            }
        }
        children.push_back(std::move(node));
    }
    // A folder met again below itself (through a link) is not entered a second time.
    for (size_t k = firstNew; k < next.size(); ++k) {
        // Each side is checked on the canonical path, so a link and its target count as one
        // folder.
        Folder &sub = next[k];
        for (int s = 0; s < 2; ++s) {
            if (sub.Path[s].isEmpty())
                continue;
            const QString real = QFileInfo(sub.Path[s]).canonicalFilePath();
            if (folder.Above[s].contains(real)) {
                // m_nextIndex is not advanced yet, so the node index minus it is the row in
                // children.
                TFolderNode &child = children[size_t(sub.Node - m_nextIndex)];
                // Only a pending folder pair becomes an error; a one-sided folder keeps its added
                // or deleted state.
                if (child.State == nsPending) {
                    child.State = nsError;
                    child.Error = QStringLiteral("recursive directory loop: \"%1\"").arg(sub.Path[s]);
                }
                // Marked for removal below; the other side's ancestors need not be recorded.
                sub.Node = -1;
                break;
            }
            // Otherwise the subfolder inherits this folder's ancestors plus its own real path.
            sub.Above[s] = folder.Above[s];
            sub.Above[s].append(real);
        }
    }
    next.erase(std::remove_if(next.begin() + qsizetype(firstNew), next.end(), [](const Folder &f) { return f.Node < 0; }),
               next.end());
    // Advanced before listed(), in step with the nodes the sink appends.
    m_nextIndex += count;
    sink.listed(folder.Node, std::move(children));
}

TNodeState TFolderScan::compareFiles(const QString &path1, const QString &path2, bool ignoreCase, bool ignoreBlanks,
                                     const std::atomic<bool> &stop, QString *error)
{
    // Either option switches to text mode, where each file becomes a sequence of line hashes.
    if (ignoreCase || ignoreBlanks) {
        // Alike as text: line for line equal under the options, whatever the encoding
        // and the line breaks.
        TTextLoadOptions options;
        options.Hash = true;
        options.IgnoreCase = ignoreCase;
        options.IgnoreBlanks = ignoreBlanks;
        std::vector<quint32> hashes[2];
        const QString paths[2] = {path1, path2};
        for (int s = 0; s < 2; ++s) {
            TStreamedText streamed;
            QString problem;
            // A file that cannot be scanned makes the pair an error, with the scanner's reason.
            if (!streamed.scan(paths[s], options, &problem)) {
                if (error)
                    *error = problem;
                return nsError;
            }
            // When the streamed scan cannot settle the lines alone, the whole file is loaded
            // instead.
            if (streamed.needsWholeFile()) {
                TTextFile whole;
                if (!whole.load(paths[s], &problem, options)) {
                    if (error)
                        *error = problem;
                    return nsError;
                }
                hashes[s] = whole.hashes();
            } else {
                hashes[s] = streamed.hashes();
            }
            // A stop between the two files leaves the pair pending.
            if (stop)
                return nsPending;
        }
        // Equal hash sequences, line count included, count as same.
        return hashes[0] == hashes[1] ? nsSame : nsChanged;
    }
    QFile a(path1), b(path2);
    if (!a.open(QIODevice::ReadOnly)) {
        if (error)
            *error = cannotRead(path1, a.errorString());
        return nsError;
    }
    if (!b.open(QIODevice::ReadOnly)) {
        if (error)
            *error = cannotRead(path2, b.errorString());
        return nsError;
    }
    // Different sizes settle the pair before a single byte is read.
    if (a.size() != b.size())
        return nsChanged;
    // Reads go in 256 KiB blocks. Two 300 KiB files compare a full block, then 44 KiB, then both
    // reads return 0 and the pair is same.
    constexpr qint64 Block = 256 * 1024;
    QByteArray bufA(Block, Qt::Uninitialized), bufB(Block, Qt::Uninitialized);
    for (;;) {
        if (stop)
            return nsPending;
        const qint64 na = a.read(bufA.data(), Block);
        const qint64 nb = b.read(bufB.data(), Block);
        if (na < 0 || nb < 0) {
            if (error)
                *error = cannotRead(na < 0 ? path1 : path2, na < 0 ? a.errorString() : b.errorString());
            return nsError;
        }
        // Unequal read lengths end as changed even though the sizes matched.
        if (na != nb)
            return nsChanged;
        // Both files are at their end and every block was equal.
        if (na == 0)
            return nsSame;
        if (std::memcmp(bufA.constData(), bufB.constData(), size_t(na)) != 0)
            return nsChanged;
    }
}
