#pragma once

#include <QDateTime>
#include <QString>

#include <vector>

enum TEntryKind : quint8 { ekSame = 0, ekAdded = 1, ekDeleted = 2, ekModified = 3 };

// One entry of a listed folder; a placeholder row has an empty name.
struct TFolderRec
{
    QString Name;
    bool IsDir = false;
    qint64 Size = 0;
    QDateTime Modified;
    TEntryKind EntryKind = ekSame;
    // "D" or "F" followed by the upper-cased name: folders first, letter case ignored.
    QString Key;
    // A pair whose contents are still to be compared (files of equal size with
    // different times, folders present on both sides); shown as the same meanwhile.
    bool Checking = false;

    bool isPlaceholder() const { return Name.isEmpty(); }
};

// What a merge found.
struct TFolderCounts
{
    int DirsAdded = 0, DirsDeleted = 0, FilesAdded = 0, FilesModified = 0, FilesDeleted = 0;
    // Folders on both sides whose contents differ somewhere below them.
    int DirsModified = 0;
    // Pairs found alike (including those whose contents are still being compared).
    int Equal = 0;
    // Pairs whose contents are still being compared.
    int Checking = 0;
    QString summary() const;
};

// The sorted entries of one folder side.
class TFolderList
{
public:
    // Lists path ("." and ".." left out); false when it is no existing folder.
    bool load(const QString &path);
    void clear() { m_records.clear(); }

    int count() const { return int(m_records.size()); }
    const TFolderRec &at(int i) const { return m_records[size_t(i)]; }
    TFolderRec &at(int i) { return m_records[size_t(i)]; }
    const std::vector<TFolderRec> &records() const { return m_records; }
    void insertPlaceholder(int index, bool isDir, TEntryKind kind);
    // Both list the same entries (names, kinds, sizes, times), placeholders aside.
    bool sameEntries(const TFolderList &other) const;

    static QString keyOf(const QString &name, bool isDir);
    // The order of keys (locale-aware, without regard to case).
    static int compareKeys(const QString &a, const QString &b);

    // Aligns two listings by name: placeholders opposite entries that exist on one
    // side only, kinds set on both sides; afterwards both lists have the same length.
    // Names pair exactly first; names that differ only in letter case pair when that
    // is unambiguous (one such name left on each side). Files of equal size whose
    // times differ, and folders on both sides, are marked Checking.
    static TFolderCounts merge(TFolderList &list1, TFolderList &list2);

private:
    std::vector<TFolderRec> m_records;
};
