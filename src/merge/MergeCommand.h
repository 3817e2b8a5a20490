#pragma once

#include <QString>

class QTextStream;

// "tarnwell --merge BASE OURS THEIRS [PATH]", git's merge driver (%O %A %B %P):
// merges the three versions of one project file and writes the result into OURS.
// Every conflict goes to err, one line each, and to the conflicts file of the store
// PATH lies in (relative to the working folder, where git runs the driver).
// Returns 0 when merged cleanly, 1 when conflicts remain (ours kept for them), 2
// when a version cannot be read or the result cannot be written (OURS untouched).
int RunMergeCommand(const QString &base, const QString &ours, const QString &theirs, const QString &path, QTextStream &err);
