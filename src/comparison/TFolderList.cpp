/*
 * Reads one folder's entries into records sorted folders first and then by name without regard to
 * case. merge() pairs two such lists into rows of equal length: a placeholder record stands
 * opposite an entry that only one side has, and the outcomes are counted in a TFolderCounts that
 * summary() turns into status text. sameEntries() compares two lists while skipping placeholders.
 */
#include "TFolderList.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

QString TFolderCounts::summary() const
{
    // Each nonzero count adds "n word what, ". For example, one added folder and two modified
    // files give "  1 directory added, 2 files modified, ", and the trailing ", " is chopped off
    // at the end.
    auto count = [](int n, const char *one, const char *many, const char *what) {
        return QStringLiteral("%1 %2 %3, ").arg(n).arg(QLatin1String(n == 1 ? one : many), QLatin1String(what));
    };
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
    if (TypesChanged > 0)
        text += count(TypesChanged, "type", "types", "changed");
    if (Errors > 0)
        text += QStringLiteral("%1 unreadable, ").arg(Errors);
    const QString checking =
        Checking > 0 ? QStringLiteral("  (comparing the contents of %1 ...)").arg(Checking) : QString();
    // Only the leading two spaces are present, so no difference was counted. Equal entries are
    // mentioned only when some difference is reported.
    if (text.size() < 3)
        return (Checking > 0 ? QStringLiteral("  No differences found so far.") : QStringLiteral("  No differences found."))
            + checking;
    if (Equal > 0)
        text += QStringLiteral("%1 equal, ").arg(Equal);
    text.chop(2);
    return text + checking;
}

// The "D" or "F" prefix sorts folders before files, and upper-casing brings together names that
// differ only in case: the file "readme.txt" becomes "FREADME.TXT".
QString TFolderList::keyOf(const QString &name, bool isDir)
{
    return (isDir ? QStringLiteral("D") : QStringLiteral("F")) + name.toUpper();
}

int TFolderList::compareKeys(const QString &a, const QString &b)
{
    return compareKeys(QStringView(a), QStringView(b));
}

int TFolderList::compareKeys(QStringView a, QStringView b)
{
    // Falls back to an exact code-unit comparison when the locale calls the two keys equal, so
    // distinct keys never compare equal.
    const int c = QString::localeAwareCompare(a, b);
    return c != 0 ? c : a.compare(b);
}

bool TFolderList::load(const QString &path, const std::function<bool(const QString &, bool)> &exclude)
{
    const QFileInfo folder(path);
    // Returns false and leaves the existing records alone when the path is empty or is not a
    // folder.
    if (path.isEmpty() || !folder.isDir())
        return false;
    m_records.clear();
    // Hidden and system entries are listed; "." and ".." are not.
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        TFolderRec rec;
        rec.Name = info.fileName();
        // Links are followed, as diff -r does; what a link leads to decides.
        if (info.isDir()) {
            // A folder that cannot be both read and entered is kept as an error entry.
            rec.Type = info.isReadable() && info.isExecutable() ? etFolder : etError;
            if (rec.Type == etError)
                rec.Error = QStringLiteral("Permission denied");
        } else if (info.isFile()) {
            rec.Type = etFile;
        } else if (!info.exists()) {
            rec.Type = etError;
            // An entry that does not exist is a link whose target does not resolve. The link
            // points at something that reports as existing, which indicates a loop of links.
            rec.Error = info.isSymLink() && QFileInfo::exists(info.symLinkTarget())
                            ? QStringLiteral("Too many levels of symbolic links")
                            : QStringLiteral("No such file or directory");
        } else {
            rec.Type = etOther;
        }
        rec.IsDir = info.isDir();
        // Excluded entries are dropped here, before their size and time are read.
        if (exclude && exclude(rec.Name, rec.IsDir))
            continue;
        rec.Size = rec.Type == etFile ? info.size() : 0;
        // A dangling entry gets a null time.
        rec.Modified = info.exists() ? info.lastModified() : QDateTime();
        rec.Key = keyOf(rec.Name, rec.IsDir);
        m_records.push_back(std::move(rec));
    }
    // Names equal but for letter case stay in one fixed order.
    std::sort(m_records.begin(), m_records.end(), [](const TFolderRec &a, const TFolderRec &b) {
        const int c = compareKeys(a.Key, b.Key);
        // Names whose keys tie are ordered by an exact comparison, so the result does not depend
        // on directory order.
        return c != 0 ? c < 0 : QString::compare(a.Name, b.Name) < 0;
    });
    return true;
}

void TFolderList::insertPlaceholder(int index, bool isDir, TEntryKind kind)
{
    TFolderRec rec;
    rec.IsDir = isDir;
    rec.EntryKind = kind;
    // index must lie between 0 and the record count.
    m_records.insert(m_records.begin() + index, std::move(rec));
}

bool TFolderList::sameEntries(const TFolderList &other) const
{
    auto next = [](const std::vector<TFolderRec> &records, size_t &i) {
        // Placeholders are skipped on both sides, so only real entries are compared, pair by pair.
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

// Rewrites both lists in place so that record k of list1 faces record k of list2.
TFolderCounts TFolderList::merge(TFolderList &list1, TFolderList &list2, bool foldCase, bool sizesDecide)
{
    TFolderCounts counts;
    // Both sides in the order of their names alone, so that a folder and a file of
    // one name meet; the rows go back to folders-first order at the end.
    auto byName = [](std::vector<TFolderRec> &records) {
        std::stable_sort(records.begin(), records.end(), [](const TFolderRec &a, const TFolderRec &b) {
            // Dropping the D/F prefix sorts by name alone, so that a folder "x" and a file "x"
            // meet in one group.
            const int c = compareKeys(QStringView(a.Key).mid(1), QStringView(b.Key).mid(1));
            return c != 0 ? c < 0 : QString::compare(a.Name, b.Name) < 0;
        });
    };
    std::vector<TFolderRec> &a = list1.m_records;
    std::vector<TFolderRec> &b = list2.m_records;
    byName(a);
    byName(b);

    struct Row
    {
        TFolderRec One, Two;
        bool Dir;
    };
    std::vector<Row> rows;
    rows.reserve(a.size() + b.size());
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
        const bool dir = rec.IsDir;
        rows.push_back({std::move(rec), fillerRow(dir, ekDeleted), dir});
    };
    auto onlyIn2 = [&](TFolderRec &rec) {
        rec.EntryKind = ekAdded;
        ++(rec.IsDir ? counts.DirsAdded : counts.FilesAdded);
        const bool dir = rec.IsDir;
        rows.push_back({fillerRow(dir, ekAdded), std::move(rec), dir});
    };
    auto pair = [&](TFolderRec &x, TFolderRec &y) {
        TEntryKind kind = ekSame;
        // Checks run in priority order: an unreadable side, then a change of type, then a size
        // difference.
        if (x.Type == etError || y.Type == etError) {
            kind = ekError;
            ++counts.Errors;
        } else if (x.IsDir != y.IsDir || (x.Type == etOther) != (y.Type == etOther)) {
            kind = ekTypeChanged;
            ++counts.TypesChanged;
        } else if (x.Type == etFile && sizesDecide && x.Size != y.Size) {
            kind = ekModified;
            ++counts.FilesModified;
        } else {
            // Equal sizes (or times) prove nothing: the contents decide. Folders are
            // looked into; special files are alike when their types are.
            x.Checking = y.Checking = x.Type != etOther;
            ++counts.Equal;
            if (x.Checking)
                ++counts.Checking;
        }
        x.EntryKind = y.EntryKind = kind;
        // A row counts as a folder row when either side is a folder, so a pair whose type changed
        // sorts with the folders.
        const bool dir = x.IsDir || y.IsDir;
        rows.push_back({std::move(x), std::move(y), dir});
    };

    auto group = [](const TFolderRec &r) { return QStringView(r.Key).mid(1); };
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        // Once one list runs out, the remaining entries of the other become one-sided rows.
        const int c = i >= a.size() ? 1 : j >= b.size() ? -1 : compareKeys(group(a[i]), group(b[j]));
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
        // Both group ends are measured against the key of a[i], the group both sides share.
        while (ie < a.size() && group(a[ie]) == group(a[i]))
            ++ie;
        while (je < b.size() && group(b[je]) == group(a[i]))
            ++je;
        std::vector<int> partner(ie - i, -1);
        std::vector<char> taken(je - j, 0);
        // Exact names are paired first, greedily, each right-hand entry taken at most once.
        for (size_t x = i; x < ie; ++x)
            for (size_t y = j; y < je; ++y)
                if (!taken[y - j] && a[x].Name == b[y].Name) {
                    partner[x - i] = int(y);
                    taken[y - j] = 1;
                    break;
                }
        const auto left1 = std::count(partner.begin(), partner.end(), -1);
        const auto left2 = std::count(taken.begin(), taken.end(), char(0));
        // When folding case and exactly one entry is left on each side, they are paired anyway:
        // "Readme" against "README". With two or more left on one side, nothing is guessed.
        if (foldCase && left1 == 1 && left2 == 1) {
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
        for (size_t y = j; y < je; ++y)
            if (!taken[y - j])
                onlyIn2(b[y]);
        i = ie;
        j = je;
    }
    // Folders first; rows of one name keep the order they were made in.
    std::stable_sort(rows.begin(), rows.end(), [](const Row &x, const Row &y) {
        if (x.Dir != y.Dir)
            return x.Dir;
        const TFolderRec &rx = x.One.isPlaceholder() ? x.Two : x.One;
        const TFolderRec &ry = y.One.isPlaceholder() ? y.Two : y.One;
        return compareKeys(QStringView(rx.Key).mid(1), QStringView(ry.Key).mid(1)) < 0;
    });
    std::vector<TFolderRec> out1, out2;
    out1.reserve(rows.size());
    out2.reserve(rows.size());
    for (Row &row : rows) {
        out1.push_back(std::move(row.One));
        out2.push_back(std::move(row.Two));
    }
    // Both lists now hold the same number of records, placeholders included.
    a = std::move(out1);
    b = std::move(out2);
    return counts;
}
