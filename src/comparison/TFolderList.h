#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

enum TEntryKind : quint8 { ekSame = 0, ekAdded = 1, ekDeleted = 2, ekModified = 3, ekTypeChanged = 4, ekError = 5 };

// What a folder entry is, symbolic links followed (as diff -r does).
enum TEntryType : quint8 {
    etFile,
    etFolder,
    // A FIFO, socket or device: never opened, compared by its type only.
    etOther,
    // Cannot be looked at: a link to nowhere, a link loop, a folder that cannot be read.
    etError
};

// One entry of a listed folder; a placeholder row has an empty name.
struct TFolderRec
{
    QString Name;
    bool IsDir = false;
    TEntryType Type = etFile;
    qint64 Size = 0;
    QDateTime Modified;
    TEntryKind EntryKind = ekSame;
    // "D" or "F" followed by the upper-cased name: folders first, letter case ignored.
    QString Key;
    // A pair whose contents are still to be compared (files of equal size, folders
    // present on both sides); shown as the same meanwhile.
    bool Checking = false;
    // Why an entry of type etError cannot be looked at.
    QString Error;

    bool isPlaceholder() const { return Name.isEmpty(); }
};

// What a merge found.
struct TFolderCounts
{
    int DirsAdded = 0, DirsDeleted = 0, FilesAdded = 0, FilesModified = 0, FilesDeleted = 0;
    // Folders on both sides whose contents differ somewhere below them.
    int DirsModified = 0;
    // A file on one side where the other has a folder (or another kind of entry).
    int TypesChanged = 0;
    // Pairs that could not be compared (an entry that cannot be read).
    int Errors = 0;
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
    // Entries for which exclude() answers true (name, is a folder) are left out.
    bool load(const QString &path, const std::function<bool(const QString &, bool)> &exclude = {});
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
    static int compareKeys(QStringView a, QStringView b);

    // Aligns two listings by name: placeholders opposite entries that exist on one
    // side only, kinds set on both sides; afterwards both lists have the same length.
    // Names pair exactly first; with foldCase, names that differ only in letter case
    // pair when that is unambiguous (one such name left on each side). A folder and a
    // file of one name are one pair whose type changed. Files of equal size and
    // folders on both sides are marked Checking: only their contents tell. With
    // sizesDecide off (the contents are compared as text), every file pair is.
    static TFolderCounts merge(TFolderList &list1, TFolderList &list2, bool foldCase = true,
                               bool sizesDecide = true);

private:
    std::vector<TFolderRec> m_records;
};
