/*
 * Lists one folder's entries, sorted by a case-insensitive key with folders first, and aligns two
 * such listings row by row for the folder view. merge walks both sorted lists at once, puts a
 * placeholder opposite each one-sided entry and classifies each pair. Both lists leave merge with
 * equal length and matching rows. summary turns the resulting counts into the status text.
 */
#include "TFolderList.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

QString TFolderCounts::summary() const
{
    auto count = [](int n, const char *one, const char *many, const char *what) {
        return QStringLiteral("%1 %2 %3, ").arg(n).arg(QLatin1String(n == 1 ? one : many), QLatin1String(what));
    };
    // Each part ends in ", " and the text keeps its two leading spaces, so a size below 3 means
    // nothing was appended. For DirsAdded 1, FilesModified 2 and Equal 5 the result is "  1
    // directory added, 2 files modified, 5 equal".
    QString text = QStringLiteral("  ");
    if (DirsAdded > 0)
        text += count(DirsAdded, "directory", "directories", "added");
    if (DirsDeleted > 0)
        text += count(DirsDeleted, "directory", "directories", "deleted");
    if (DirsModified > 0)
        text += count(DirsModified, "directory", "directories", "with differences");
    if (FilesAdded > 0)
        text += count(FilesAdded, "file", "files", "added");
    if (FilesModified > 0)
        text += count(FilesModified, "file", "files", "modified");
    if (FilesDeleted > 0)
        text += count(FilesDeleted, "file", "files", "deleted");
    const QString checking =
        Checking > 0 ? QStringLiteral("  (comparing the contents of %1 ...)").arg(Checking) : QString();
    if (text.size() < 3)
        return (Checking > 0 ? QStringLiteral("  No differences found so far.") : QStringLiteral("  No differences found."))
            + checking;
    // Equal pairs are mentioned only beside differences.
    if (Equal > 0)
        text += QStringLiteral("%1 equal, ").arg(Equal);
    text.chop(2);
    return text + checking;
}

QString TFolderList::keyOf(const QString &name, bool isDir)
{
    return (isDir ? QStringLiteral("D") : QStringLiteral("F")) + name.toUpper();
}

int TFolderList::compareKeys(const QString &a, const QString &b)
{
    // The binary comparison breaks locale ties, so two keys compare equal only when they are
    // identical, as merge's grouping by == requires.
    const int c = QString::localeAwareCompare(a, b);
    return c != 0 ? c : QString::compare(a, b);
}

bool TFolderList::load(const QString &path)
{
    const QFileInfo folder(path);
    // An invalid path returns before clearing, so the previous listing stays.
    if (path.isEmpty() || !folder.isDir())
        return false;
    m_records.clear();
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        TFolderRec rec;
        rec.Name = info.fileName();
        rec.IsDir = info.isDir();
        // Folders carry size 0, so only files can differ by size in merge.
        rec.Size = rec.IsDir ? 0 : info.size();
        rec.Modified = info.lastModified();
        rec.Key = keyOf(rec.Name, rec.IsDir);
        m_records.push_back(std::move(rec));
    }
    // Names equal but for letter case stay in one fixed order.
    std::sort(m_records.begin(), m_records.end(), [](const TFolderRec &a, const TFolderRec &b) {
        const int c = compareKeys(a.Key, b.Key);
        return c != 0 ? c < 0 : QString::compare(a.Name, b.Name) < 0;
    });
    return true;
}

void TFolderList::insertPlaceholder(int index, bool isDir, TEntryKind kind)
{
    TFolderRec rec;
    rec.IsDir = isDir;
    rec.EntryKind = kind;
    // index may equal count() to append.
    m_records.insert(m_records.begin() + index, std::move(rec));
}

bool TFolderList::sameEntries(const TFolderList &other) const
{
    // Returns the next non-placeholder record and advances past it, or null at the end. Both lists
    // end together only if every real entry matched.
    auto next = [](const std::vector<TFolderRec> &records, size_t &i) {
        while (i < records.size() && records[i].isPlaceholder())
            ++i;
        return i < records.size() ? &records[i++] : nullptr;
    };
    size_t i = 0, j = 0;
    for (;;) {
        const TFolderRec *a = next(m_records, i);
        const TFolderRec *b = next(other.m_records, j);
        if (!a || !b)
            return !a && !b;
        if (a->Name != b->Name || a->IsDir != b->IsDir || a->Size != b->Size || a->Modified != b->Modified)
            return false;
    }
}

TFolderCounts TFolderList::merge(TFolderList &list1, TFolderList &list2)
{
    TFolderCounts counts;
    std::vector<TFolderRec> &a = list1.m_records;
    std::vector<TFolderRec> &b = list2.m_records;
    std::vector<TFolderRec> out1, out2;
    out1.reserve(a.size() + b.size());
    out2.reserve(a.size() + b.size());
    // The empty row standing opposite an entry that only one side has.
    auto fillerRow = [](bool isDir, TEntryKind kind) {
        TFolderRec rec;
        rec.IsDir = isDir;
        rec.EntryKind = kind;
        return rec;
    };
    auto onlyIn1 = [&](TFolderRec &rec) {
        rec.EntryKind = ekDeleted;
        ++(rec.IsDir ? counts.DirsDeleted : counts.FilesDeleted);
        out2.push_back(fillerRow(rec.IsDir, ekDeleted));
        out1.push_back(std::move(rec));
    };
    auto onlyIn2 = [&](TFolderRec &rec) {
        rec.EntryKind = ekAdded;
        ++(rec.IsDir ? counts.DirsAdded : counts.FilesAdded);
        out1.push_back(fillerRow(rec.IsDir, ekAdded));
        out2.push_back(std::move(rec));
    };
    auto pair = [&](TFolderRec &x, TFolderRec &y) {
        // Only files differ by size; a folder pair always starts as same and is then looked into.
        if (!x.IsDir && x.Size != y.Size) {
            x.EntryKind = y.EntryKind = ekModified;
            ++counts.FilesModified;
        } else {
            x.EntryKind = y.EntryKind = ekSame;
            // A copy has other times: its contents decide. Folders are looked into.
            x.Checking = y.Checking = x.IsDir || x.Modified != y.Modified;
            ++counts.Equal;
            if (x.Checking)
                ++counts.Checking;
        }
        out1.push_back(std::move(x));
        out2.push_back(std::move(y));
    };

    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        // An exhausted side compares as greater or smaller, so the other side's remaining entries
        // come out one-sided.
        const int c = i >= a.size() ? 1 : j >= b.size() ? -1 : compareKeys(a[i].Key, b[j].Key);
        if (c < 0) {
            onlyIn1(a[i++]);
            continue;
        }
        if (c > 0) {
            onlyIn2(b[j++]);
            continue;
        }
        // A group of names equal but for letter case: on a case-sensitive file
        // system "README" and "readme" are two files.
        size_t ie = i, je = j;
        while (ie < a.size() && a[ie].Key == a[i].Key)
            ++ie;
        while (je < b.size() && b[je].Key == b[j].Key)
            ++je;
        // partner holds an absolute index into b for each group entry of a, or -1; taken is
        // indexed relative to j.
        std::vector<int> partner(ie - i, -1);
        std::vector<char> taken(je - j, 0);
        // Exact names pair first, each with the first unused equal name.
        for (size_t x = i; x < ie; ++x)
            for (size_t y = j; y < je; ++y)
                if (!taken[y - j] && a[x].Name == b[y].Name) {
                    partner[x - i] = int(y);
                    taken[y - j] = 1;
                    break;
                }
        const auto left1 = std::count(partner.begin(), partner.end(), -1);
        const auto left2 = std::count(taken.begin(), taken.end(), char(0));
        // Example: a holds README and readme, and b holds readme and ReadMe. readme pairs exactly,
        // then README pairs with ReadMe. Had b held only Readme, two names would be left in a and
        // none would pair by case.
        if (left1 == 1 && left2 == 1) {
            const auto x = size_t(std::find(partner.begin(), partner.end(), -1) - partner.begin());
            const auto y = size_t(std::find(taken.begin(), taken.end(), char(0)) - taken.begin());
            partner[x] = int(j + y);
            taken[y] = 1;
        }
        for (size_t x = i; x < ie; ++x) {
            if (partner[x - i] >= 0)
                pair(a[x], b[size_t(partner[x - i])]);
            else
                onlyIn1(a[x]);
        }
        // Unpaired entries of b in the group follow those of a, each opposite a placeholder.
        for (size_t y = j; y < je; ++y)
            if (!taken[y - j])
                onlyIn2(b[y]);
        i = ie;
        j = je;
    }
    // The records of a and b were moved out above; the merged rows replace them.
    a = std::move(out1);
    b = std::move(out2);
    return counts;
}
