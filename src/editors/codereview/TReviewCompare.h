#pragma once

#include <QString>
#include <QStringList>

// Hands a review's snapshot and the reviewed file as it is now to Duoscan.
class TReviewCompare
{
public:
    enum Result { Started, NotInstalled, StartFailed };

    // "Current File.compare" in the application's Temp folder.
    static QString CompareFileName();
    // Duoscan beside the running program, or the path set for tests.
    static QString ProgramPath();
    // Replaces the program (tests); empty restores Duoscan beside the program.
    static void SetProgramPath(const QString &path);

    // Writes the snapshot to CompareFileName() (overwriting it; raises AppError
    // when it cannot be written) and starts the program with the two paths as
    // separate arguments, without a shell.
    static Result Compare(const QStringList &snapshot, const QString &currentFile);
    // The message for a result other than Started.
    static QString ResultMessage(Result result);
};
