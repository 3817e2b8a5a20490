#pragma once

#include "MergeConflicts.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Three-way merge of one file of a project's store, of the kind its content shows:
// record tables (root "records"), diagrams ("wml"), every other XML file of the
// store (collection files, "folders.xml", ".project", "publish.xml", task, issue and
// review lists), INI files ("styles.ini") and, for anything else, the whole file.
// The result is what Tarnwell itself would save for the merged content. Conflicts
// keep ours, so the file stays well-formed and loads.
struct FileMergeResult
{
    enum Status { Clean = 0, Conflicts = 1, Unreadable = 2 };
    Status status = Clean;
    QByteArray bytes;                // the merged file (Clean, Conflicts)
    QList<MergeConflict> conflicts;
    QString error;                   // why a version could not be read (Unreadable)
};

// base may be empty: the versions have no common ancestor. path is the file's place
// in the working tree, for texture files of diagrams and for messages.
FileMergeResult MergeProjectFile(const QByteArray &base, const QByteArray &ours, const QByteArray &theirs,
                                 const QString &path = QString());
