/*
 * Runs the merge driver for one file. It reads the three versions git hands over, merges them
 * through MergeProjectFile, writes the result over OURS, and reports conflicts both on err and in
 * the store's conflicts file. A failure to read, merge or write ends with exit code 2 and prints
 * no conflict lines. A failure to record conflicts only adds a warning and leaves the exit code as
 * the merge set it.
 */
#include "MergeCommand.h"

#include "AppError.h"
#include "InputFile.h"
#include "MergeConflicts.h"
#include "ProjectFileMerge.h"
#include "TextUtils.h"
#include "XmlDocument.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

// The store folder PATH lies in and PATH inside it; empty when it lies in none.
QPair<QString, QString> storeOf(const QString &path)
{
    // The search runs backwards from the next-to-last part, so the file name itself never counts
    // as the store and the innermost ".tws" wins. Example: "proj/.tws/tasks/a.xml" run in /w gives
    // ("/w/proj/.tws", "tasks/a.xml"); a bare ".tws" gives the empty pair.
    const QStringList parts = QDir::fromNativeSeparators(path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = parts.size() - 2; i >= 0; --i)
        if (parts.at(i) == QLatin1String(".tws")) {
            const QString store = QDir::current().absoluteFilePath(
                (QDir::isAbsolutePath(path) ? QStringLiteral("/") : QString()) + parts.mid(0, i + 1).join(QLatin1Char('/')));
            return {QDir::cleanPath(store), parts.mid(i + 1).join(QLatin1Char('/'))};
        }
    return {};
}

} // namespace

int RunMergeCommand(const QString &base, const QString &ours, const QString &theirs, const QString &path, QTextStream &err)
{
    // The shown name falls back to OURS when git passes no PATH. It is escaped so that control
    // characters in names cannot break the one-line messages.
    const QString shownPath = EscapeControlCharacters(path.isEmpty() ? ours : path);
    QByteArray bytes[3];
    const QString files[3] = {base, ours, theirs};
    for (int i = 0; i < 3; ++i) {
        QString reason;
        if (ReadInputFile(files[i], bytes[i], &reason) != InputFileStatus::Ok) {
            err << "tarnwell: cannot merge " << shownPath << ": " << EscapeControlCharacters(files[i]) << ' ' << reason << '\n';
            err.flush();
            return 2;
        }
    }
    const FileMergeResult result = MergeProjectFile(bytes[0], bytes[1], bytes[2], path);
    if (result.status == FileMergeResult::Unreadable) {
        err << "tarnwell: cannot merge " << shownPath << ": " << EscapeControlCharacters(result.error) << '\n';
        err.flush();
        return 2;
    }
    try {
        // OURS is rewritten only when the merged bytes differ from it, so it is left untouched
        // when ours already is the result.
        if (result.bytes != bytes[1])
            WriteFileAtomically(ours, result.bytes);
    } catch (const AppError &e) {
        err << "tarnwell: cannot merge " << shownPath << ": " << EscapeControlCharacters(e.message()) << '\n';
        err.flush();
        return 2;
    }
    for (const MergeConflict &c : result.conflicts)
        err << "tarnwell: merge conflict in " << shownPath << ": " << c.describe() << '\n';
    // Record also runs for clean merges, so a file merged cleanly drops its earlier entry from the
    // conflicts file. A PATH outside any store, or a store folder that does not exist, skips
    // recording.
    const auto [store, inside] = storeOf(path);
    if (!store.isEmpty() && QFileInfo(store).isDir()) {
        try {
            MergeConflicts::Record(store, inside, result.bytes, result.conflicts);
        } catch (const AppError &e) {
            err << "tarnwell: " << EscapeControlCharacters(e.message()) << " (the conflicts are not kept for --check)\n";
        }
    }
    if (!result.conflicts.isEmpty())
        err << "tarnwell: " << shownPath << ": " << result.conflicts.size()
            << (result.conflicts.size() == 1 ? " conflict" : " conflicts")
            << "; the file keeps our version there. \"tarnwell --check\" lists them again.\n";
    err.flush();
    // Unreadable has already returned above, so only Clean (0) and Conflicts (1) reach this line.
    return result.status == FileMergeResult::Clean ? 0 : 1;
}
