#pragma once

#include "TFolderTree.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <vector>

class QIODevice;

struct TFolderReportHeader
{
    QString Folder1, Folder2;
    // The patterns of names left out.
    QStringList Excluded;
    QDateTime Created;
    QLocale Locale;
};

// The report on two folder trees: one line per path that differs, relative to the
// two folders (the set diff -rq names: an entry only one side has - a folder once,
// not its contents -, file pairs whose contents differ, entries whose type
// changed), then the summary. Plain text, UTF-8, every line ended by CR LF.
class TFolderReport
{
public:
    struct Line
    {
        TNodeState State;
        // Relative path; a folder ends with "/".
        QString Path;
        int Node;
    };

    static std::vector<Line> lines(const TFolderTree &tree);
    // Entry pairs that could not be compared, in tree order.
    static std::vector<int> unreadable(const TFolderTree &tree);

    static bool write(QIODevice &out, const TFolderReportHeader &header, const TFolderTree &tree);
    static QByteArray text(const TFolderReportHeader &header, const TFolderTree &tree);

    // "Added", "Deleted", "Changed", "Type changed".
    static QString stateWord(TNodeState state);
    // "file", "folder", "special file", "unreadable entry".
    static QString typeName(TEntryType type);
};
