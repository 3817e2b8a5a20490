#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A value both sides of a merge changed, each in its own way. The merged file keeps
// ours; the conflict says what theirs would have made of it.
struct MergeConflict
{
    QString item;  // what holds the value: <tasklist uid="{...}"> "Sprint 1"
    QString field; // which value below it: "title", "@status", "(the item)"
    // The three values as shown: quoted, on one line and shortened (ConflictValue),
    // or a note in parentheses such as "(none)" or "(deleted)".
    QString base, ours, theirs;

    // item: field: base "...", ours "...", theirs "..."; ours kept
    QString describe() const;
};

// A value for a conflict: in double quotes, on one line (line breaks, tabs and control
// characters shown as escapes), cut after a few hundred characters; "(none)" for a
// null value.
QString ConflictValue(const QString &value);

// The conflicts of the last merge of each store file, kept in the store's per-user
// file ".merge-conflicts" (git ignores it), so that "tarnwell --check" can list them
// after git is done. An entry holds the digest of the bytes the merge wrote: once
// the file holds anything else (the user mended it, the merge was aborted), its
// conflicts are no longer listed.
namespace MergeConflicts {

QString FileName(); // ".merge-conflicts"

// Replaces what the conflicts file says about relativePath ("/"-separated, inside the
// store) with the merge's result: its conflicts, or nothing when it had none (the
// file goes when no entry is left). Raises AppError when the file cannot be written.
void Record(const QString &storeFolder, const QString &relativePath, const QByteArray &mergedBytes,
            const QList<MergeConflict> &conflicts);

// One line per conflict whose file still holds what the merge wrote
// ("tasks.xml: merge conflict, ours kept: ..."), and a line when the conflicts file
// itself cannot be read. Changes nothing.
QStringList Pending(const QString &storeFolder);

} // namespace MergeConflicts
