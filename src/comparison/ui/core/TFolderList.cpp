#include "TFolderList.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

QString TFolderCounts::summary() const
{
    QString text = QStringLiteral("  ");
    if (DirsAdded > 0)
        text += QStringLiteral("%1 directories added, ").arg(DirsAdded);
    if (DirsDeleted > 0)
        text += QStringLiteral("%1 directories deleted, ").arg(DirsDeleted);
    if (FilesAdded > 0)
        text += QStringLiteral("%1 files added, ").arg(FilesAdded);
    if (FilesModified > 0)
        text += QStringLiteral("%1 files modified, ").arg(FilesModified);
    if (FilesDeleted > 0)
        text += QStringLiteral("%1 files deleted, ").arg(FilesDeleted);
    if (text.size() < 3)
        return QStringLiteral("  No differences found.");
    text.chop(2);
    return text;
}

QString TFolderList::keyOf(const QString &name, bool isDir)
{
    return (isDir ? QStringLiteral("D") : QStringLiteral("F")) + name.toUpper();
}

int TFolderList::compareKeys(const QString &a, const QString &b)
{
    const int c = QString::localeAwareCompare(a, b);
    return c != 0 ? c : QString::compare(a, b);
}

bool TFolderList::load(const QString &path)
{
    const QFileInfo folder(path);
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
        rec.Size = rec.IsDir ? 0 : info.size();
        rec.Modified = info.lastModified();
        rec.Key = keyOf(rec.Name, rec.IsDir);
        m_records.push_back(std::move(rec));
    }
    std::sort(m_records.begin(), m_records.end(),
              [](const TFolderRec &a, const TFolderRec &b) { return compareKeys(a.Key, b.Key) < 0; });
    return true;
}

void TFolderList::insertPlaceholder(int index, bool isDir, TEntryKind kind)
{
    TFolderRec rec;
    rec.IsDir = isDir;
    rec.EntryKind = kind;
    m_records.insert(m_records.begin() + index, std::move(rec));
}

TFolderCounts TFolderList::merge(TFolderList &list1, TFolderList &list2)
{
    TFolderCounts counts;
    int i = 0, j = 0;
    auto onlyIn1 = [&] {
        TFolderRec &rec = list1.at(i);
        list2.insertPlaceholder(j, rec.IsDir, ekDeleted);
        rec.EntryKind = ekDeleted;
        ++(rec.IsDir ? counts.DirsDeleted : counts.FilesDeleted);
    };
    auto onlyIn2 = [&] {
        TFolderRec &rec = list2.at(j);
        list1.insertPlaceholder(i, rec.IsDir, ekAdded);
        rec.EntryKind = ekAdded;
        ++(rec.IsDir ? counts.DirsAdded : counts.FilesAdded);
    };
    while (i < list1.count() && j < list2.count()) {
        const int c = compareKeys(list1.at(i).Key, list2.at(j).Key);
        if (c < 0) {
            onlyIn1();
        } else if (c > 0) {
            onlyIn2();
        } else {
            TFolderRec &a = list1.at(i);
            TFolderRec &b = list2.at(j);
            if (!a.IsDir && (a.Size != b.Size || a.Modified != b.Modified)) {
                a.EntryKind = b.EntryKind = ekModified;
                ++counts.FilesModified;
            } else {
                a.EntryKind = b.EntryKind = ekSame;
            }
        }
        ++i;
        ++j;
    }
    while (i < list1.count()) {
        onlyIn1();
        ++i;
        ++j;
    }
    while (j < list2.count()) {
        onlyIn2();
        ++i;
        ++j;
    }
    return counts;
}
