/*
 * Runs a comparison from the command line without a window: it parses the arguments, checks the
 * two paths and the report target, then takes one of four routes, a side-by-side report of two
 * files or two folders, or unified diffs of two files or of two folder trees. Output decides
 * before anything is compared how the report is written, and each route opens it only after its
 * scan or load, finishes it on success and abandons it on failure. Input hides whether a compared
 * file is streamed or held whole. Every route returns Equal, Different or Trouble.
 */
#include "TReportCommand.h"

#include "SystemLimits.h"
#include "TDiff.h"
#include "TDiffReport.h"
#include "TDiffRows.h"
#include "TFolderReport.h"
#include "TFolderScan.h"
#include "TLinePairing.h"
#include "TStreamedText.h"
#include "TTextFile.h"
#include "TUnifiedDiff.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace {

void complain(const QString &message)
{
    // Messages go to standard error in the local 8-bit encoding, and the stream is flushed after
    // each so a message is out at once rather than held in the stream's buffer.
    const QByteArray text = QStringLiteral("duoscan: %1\n").arg(message).toLocal8Bit();
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    std::fflush(stderr);
}

bool isModeArgument(const char *arg)
{
    // Exact names must match the whole argument; the three prefixes catch the forms with "=", so
    // "--report=x" counts while "--reportx" does not.
    static const char *const names[] = {"--report",   "--help", "-h",        "--ignore-case",
                                        "--ignore-blanks", "--diffs-only", "--unified", "-u",
                                        "--exclude",  "--no-default-excludes"};
    static const char *const prefixes[] = {"--report=", "--unified=", "--exclude="};
    for (const char *name : names)
        if (std::strcmp(arg, name) == 0)
            return true;
    for (const char *prefix : prefixes)
        if (std::strncmp(arg, prefix, std::strlen(prefix)) == 0)
            return true;
    return false;
}

struct Arguments
{
    // HaveOutput tells "--report=" with an empty value apart from no --report at all; run rejects
    // both unless --unified is given.
    QString Output;
    bool HaveOutput = false;
    bool IgnoreCase = false, IgnoreBlanks = false, DiffsOnly = false;
    bool Unified = false;
    int Context = 3;
    QStringList Excludes;
    bool DefaultExcludes = true;
    QStringList Paths;
    bool Help = false;
};

// Parses the arguments; false (after saying why) when they are wrong.
bool parse(const QStringList &arguments, Arguments &a)
{
    // After "--" every argument is a path, even one starting with "-"; a lone "-" (standard input)
    // and any argument without a leading "-" are paths too, kept in order so the first is side 1.
    bool optionsEnded = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        // Consumes the next argument as the option's value by advancing i; at the last argument it
        // complains and fails instead.
        auto value = [&](const QString &option, QString &out) {
            if (i + 1 >= arguments.size()) {
                complain(QStringLiteral("%1 needs a value (see duoscan --help)").arg(option));
                return false;
            }
            out = arguments.at(++i);
            return true;
        };
        if (optionsEnded || arg == QLatin1String("-") || !arg.startsWith(QLatin1Char('-'))) {
            a.Paths.append(arg);
        } else if (arg == QLatin1String("--")) {
            optionsEnded = true;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            a.Help = true;
        } else if (arg == QLatin1String("--report")) {
            if (i + 1 >= arguments.size()) {
                complain(QStringLiteral("--report needs the name of the report file (or - for standard output)"));
                return false;
            }
            a.Output = arguments.at(++i);
            a.HaveOutput = true;
        } else if (arg.startsWith(QLatin1String("--report="))) {
            // "--report=" is 9 characters, so mid(9) is the value; given twice, the last one wins.
            a.Output = arg.mid(9);
            a.HaveOutput = true;
        } else if (arg == QLatin1String("--unified") || arg == QLatin1String("-u")) {
            a.Unified = true;
        } else if (arg.startsWith(QLatin1String("--unified="))) {
            bool ok = false;
            // "--unified=" is 10 characters: "--unified=5" gives Context 5, while "--unified=x" or
            // "--unified=-1" fails the parse.
            a.Context = arg.mid(10).toInt(&ok);
            if (!ok || a.Context < 0) {
                complain(QStringLiteral("--unified=N needs a number of context lines, not \"%1\"").arg(arg.mid(10)));
                return false;
            }
            a.Unified = true;
        } else if (arg == QLatin1String("--exclude")) {
            QString pattern;
            if (!value(arg, pattern))
                return false;
            a.Excludes.append(pattern);
        } else if (arg.startsWith(QLatin1String("--exclude="))) {
            // "--exclude=" is 10 characters as well; patterns accumulate in the order given.
            a.Excludes.append(arg.mid(10));
        } else if (arg == QLatin1String("--no-default-excludes")) {
            a.DefaultExcludes = false;
        } else if (arg == QLatin1String("--ignore-case")) {
            a.IgnoreCase = true;
        } else if (arg == QLatin1String("--ignore-blanks")) {
            a.IgnoreBlanks = true;
        } else if (arg == QLatin1String("--diffs-only")) {
            a.DiffsOnly = true;
        } else {
            // Any other argument starting with "-" ends the parse with a failure.
            complain(QStringLiteral("unknown option %1 (see duoscan --help)").arg(arg));
            return false;
        }
    }
    return true;
}

QString inputPath(const QString &path)
{
    // "-" is opened through /dev/stdin so the ordinary file code reads standard input; every other
    // path is returned unchanged.
    return path == QLatin1String("-") ? QStringLiteral("/dev/stdin") : path;
}

// Where the report goes: standard output, a FIFO or device written into, or a
// regular file replaced atomically (a symbolic link is followed, not replaced).
class Output
{
public:
    // Checks the target before anything is compared; false with a message.
    bool prepare(const QString &output, const QStringList &files, const QStringList &folders, QString *error)
    {
        // m_name keeps the name as given, for messages; m_target may become the target of a
        // symbolic link below.
        m_name = output;
        if (output == QLatin1String("-")) {
            m_kind = ToStdout;
            return true;
        }
        auto refuse = [&](const QString &why) {
            *error = QStringLiteral("cannot write the report \"%1\": %2").arg(output, why);
            return false;
        };
        if (SystemLimits::isLinkLoop(output))
            return refuse(QStringLiteral("symbolic link loop"));
        QFileInfo info(output);
        m_target = output;
        // A link is followed, to its resolved path when it ends at an existing entry, else to the
        // target it names, so the report lands where the link points and the link itself is not
        // replaced.
        if (info.isSymLink())
            m_target = info.exists() ? info.canonicalFilePath() : info.symLinkTarget();
        info = QFileInfo(m_target);
        if (info.isDir())
            return refuse(QStringLiteral("it is a folder"));
        // Only an existing target can be one of the inputs; writing over it would destroy a file
        // still to be read.
        for (const QString &file : files)
            if (info.exists() && SystemLimits::sameFile(m_target, inputPath(file)))
                return refuse(QStringLiteral("it is one of the compared files"));
        // real is the absolute, resolved path the report will have; for a name not yet present its
        // folder is resolved and the file name appended.
        const QString real = info.exists() ? info.canonicalFilePath()
                                           : QFileInfo(info.absolutePath()).canonicalFilePath() + QLatin1Char('/')
                                                 + info.fileName();
        for (const QString &folder : folders) {
            const QString root = QFileInfo(folder).canonicalFilePath();
            // The trailing "/" keeps a root "/a/b" from matching a report at "/a/bc/r"; a report
            // inside a compared folder would be scanned as one of its entries.
            if (!root.isEmpty() && real.startsWith(root + QLatin1Char('/')))
                return refuse(QStringLiteral("it lies inside a compared folder"));
        }
        // An existing entry that is no regular file (a FIFO, a device) cannot be replaced, so it
        // is written into; regular files and new names are written through QSaveFile.
        m_kind = info.exists() && !info.isFile() ? Direct : Atomic;
        return true;
    }

    QIODevice *open(QString *error)
    {
        // On failure null is returned with a message naming the target; for a QSaveFile its own
        // error string is used, since m_file was never opened.
        switch (m_kind) {
        case ToStdout:
            if (m_file.open(stdout, QIODevice::WriteOnly))
                return &m_file;
            break;
        case Direct:
            m_file.setFileName(m_target);
            // Unbuffered so each write reaches the FIFO or device as it is made instead of waiting
            // in QFile's buffer.
            if (m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
                return &m_file;
            break;
        case Atomic:
            m_save = std::make_unique<QSaveFile>(m_target);
            if (m_save->open(QIODevice::WriteOnly))
                return m_save.get();
            *error = describe(m_save->errorString());
            return nullptr;
        }
        *error = describe(m_file.errorString());
        return nullptr;
    }

    // Finishes a report written in full; false with a message.
    bool finish(QString *error)
    {
        // For QSaveFile, commit puts the finished temporary file in place of the target only now,
        // so the target never holds a partial report; for the other kinds a flush pushes out what
        // is still buffered.
        bool ok = true;
        QString reason;
        if (m_save) {
            ok = m_save->commit();
            reason = m_save->errorString();
        } else {
            ok = m_file.flush();
            reason = m_file.errorString();
        }
        if (!ok)
            *error = describe(reason);
        return ok;
    }

    // Drops a report that is not complete (a regular file keeps what it held).
    void abandon()
    {
        // After cancelWriting the temporary file is discarded and an existing regular file keeps
        // its old content; what went to standard output or a FIFO stays written.
        if (m_save)
            m_save->cancelWriting();
    }

    QString describe(const QString &reason) const
    {
        if (m_kind == ToStdout)
            return QStringLiteral("cannot write the report to standard output: %1").arg(reason);
        return QStringLiteral("cannot write the report \"%1\": %2").arg(m_name, reason);
    }

private:
    enum Kind { ToStdout, Direct, Atomic };
    // prepare sets the kind before open; Atomic is only the starting value.
    Kind m_kind = Atomic;
    QString m_name, m_target;
    QFile m_file;
    std::unique_ptr<QSaveFile> m_save;
};

// A compared file: a regular file is read as a stream (twice: its hashes, then the
// lines the report shows); a pipe or a device, which can be read only once, is held.
class Input
{
public:
    bool load(const QString &path, const TTextLoadOptions &options, QString *error)
    {
        // A regular file is scanned as a stream first and loaded whole only when the scan says it
        // needs the whole file; a pipe or /dev/stdin is always loaded whole. A failed scan returns
        // false without a whole load.
        m_path = inputPath(path);
        if (QFileInfo(m_path).isFile()) {
            if (!m_streamed.scan(m_path, options, error))
                return false;
            if (!m_streamed.needsWholeFile()) {
                m_isStreamed = true;
                return true;
            }
        }
        return m_whole.load(m_path, error, options);
    }

    // Each accessor follows m_isStreamed, so callers never need to know where the lines are held.
    qsizetype lineCount() const { return m_isStreamed ? m_streamed.lineCount() : m_whole.lineCount(); }
    const std::vector<quint32> &hashes() const { return m_isStreamed ? m_streamed.hashes() : m_whole.hashes(); }
    void dropHashes()
    {
        // Both are dropped since only one of them was filled; the caller does this once the diff
        // no longer needs the hashes.
        m_streamed.dropHashes();
        m_whole.dropHashes();
    }
    QDateTime lastModified() const { return m_isStreamed ? m_streamed.lastModified() : m_whole.lastModified(); }
    qint64 lineSize(qint32 line) const
    {
        return m_isStreamed ? qint64(m_streamed.lineSize(line)) : qint64(m_whole.lineBytes(line).size());
    }

    // Reads lines in order.
    class Cursor
    {
    public:
        // A streamed input gets a fresh Reader, which reads the file again from the start; a whole
        // input is read from memory, and its error is always empty.
        explicit Cursor(const Input &input) : m_input(input)
        {
            if (input.m_isStreamed)
                m_reader = std::make_unique<TStreamedText::Reader>(input.m_streamed);
        }
        QString text(qint32 line) { return m_reader ? m_reader->text(line) : m_input.m_whole.lineText(line); }
        bool utf8(qint32 line, const std::function<void(QByteArrayView)> &put)
        {
            if (m_reader)
                return m_reader->utf8(line, put);
            put(m_input.m_whole.lineUtf8(line));
            return true;
        }
        QString error() const { return m_reader ? m_reader->error() : QString(); }

    private:
        const Input &m_input;
        std::unique_ptr<TStreamedText::Reader> m_reader;
    };

private:
    QString m_path;
    bool m_isStreamed = false;
    TStreamedText m_streamed;
    TTextFile m_whole;
};

int fileReport(const Arguments &a, Output &output)
{
    TTextLoadOptions options;
    options.Hash = true;
    options.IgnoreCase = a.IgnoreCase;
    options.IgnoreBlanks = a.IgnoreBlanks;
    Input in1, in2;
    QString error;
    // The first failure stops the load: when file 1 fails, file 2 is not read at all.
    if (!in1.load(a.Paths.at(0), options, &error) || !in2.load(a.Paths.at(1), options, &error)) {
        complain(error);
        return TReportCommand::Trouble;
    }
    // The counts are checked against TDiff::MaxDLimit before they are cast to qint32; the message
    // names file 1 when it is over the limit, else file 2.
    if (in1.lineCount() >= TDiff::MaxDLimit || in2.lineCount() >= TDiff::MaxDLimit) {
        complain(QStringLiteral("\"%1\" holds too many lines to compare")
                     .arg(a.Paths.at(in1.lineCount() >= TDiff::MaxDLimit ? 0 : 1)));
        return TReportCommand::Trouble;
    }
    const qint32 n1 = qint32(in1.lineCount()), n2 = qint32(in2.lineCount());

    TDiffRows rows;
    bool equal = false;
    {
        std::vector<TDiffChange> changes;
        {
            // The diff lives in its own scope so its memory is freed as soon as the changes are
            // copied out.
            TDiff diff;
            if (!diff.Compare(in1.hashes().data(), in2.hashes().data(), n1, n2)) {
                complain(QStringLiteral("the comparison did not finish"));
                return TReportCommand::Trouble;
            }
            changes = diff.Changes();
        }
        in1.dropHashes();
        in2.dropHashes();
        // Decided before pairing: pairing keeps the sets of deleted and added lines, so it cannot
        // turn an empty change list into a non-empty one or back.
        equal = changes.empty();
        // A pass over the changed blocks pairs their resembling lines.
        Input::Cursor c1(in1), c2(in2);
        PairSimilarLines(
            changes, [&c1](qint32 line) { return c1.text(line); }, [&c2](qint32 line) { return c2.text(line); },
            [&in1](qint32 line) { return in1.lineSize(line); }, [&in2](qint32 line) { return in2.lineSize(line); });
        // PairSimilarLines has no way to report a failed read, so a reader that failed during
        // pairing is only noticed here.
        for (const Input::Cursor *c : {&c1, &c2})
            if (!c->error().isEmpty()) {
                complain(c->error());
                return TReportCommand::Trouble;
            }
        // The report lists the same runs with or without the common rows; without
        // them they take no memory.
        rows.build(changes, n1, n2, true);
    }

    TDiffReportHeader header;
    header.Path1 = QFileInfo(a.Paths.at(0)).absoluteFilePath();
    header.Path2 = QFileInfo(a.Paths.at(1)).absoluteFilePath();
    header.Modified1 = in1.lastModified();
    header.Modified2 = in2.lastModified();
    header.Created = QDateTime::currentDateTime();
    header.Locale = QLocale::system();

    // The report target is opened only after the comparison succeeded, so an earlier failure
    // leaves it untouched.
    QIODevice *out = output.open(&error);
    if (!out) {
        complain(error);
        return TReportCommand::Trouble;
    }
    // The last pass reads the lines the report shows.
    Input::Cursor r1(in1), r2(in2);
    // The row callback hands each row's line of the side asked for (Line1 from file 1, Line2 from
    // file 2) to put as UTF-8, through a second pair of cursors that read the files again.
    const bool written = TDiffReport::write(*out, header, rows,
                                            TDiffReport::RowPieces([&](qsizetype i, int side, const auto &put) {
                                                const TDiffRow &row = rows.row(i);
                                                return side == 1 ? r1.utf8(row.Line1, put) : r2.utf8(row.Line2, put);
                                            }));
    // A read failure while writing drops the report even when the write itself succeeded.
    for (const Input::Cursor *c : {&r1, &r2})
        if (!c->error().isEmpty()) {
            output.abandon();
            complain(c->error());
            return TReportCommand::Trouble;
        }
    if (!written || !output.finish(&error)) {
        output.abandon();
        // When writing failed the device's error string tells why; when only finish failed its own
        // message does.
        complain(written ? error : output.describe(out->errorString()));
        return TReportCommand::Trouble;
    }
    return equal ? TReportCommand::Equal : TReportCommand::Different;
}

TFolderScanOptions scanOptions(const Arguments &a)
{
    TFolderScanOptions o;
    o.IgnoreCase = a.IgnoreCase;
    o.IgnoreBlanks = a.IgnoreBlanks;
    // Folder comparisons here never fold case in names; ListOneSided is set only when unified
    // diffs are written.
    o.FoldCase = false;
    o.ListOneSided = a.Unified;
    // The default rules come first unless --no-default-excludes was given, then each --exclude
    // pattern in order.
    o.Excludes = a.DefaultExcludes ? TExcludeRules::defaults() : TExcludeRules();
    for (const QString &pattern : a.Excludes)
        o.Excludes.add(pattern);
    return o;
}

QStringList scanFolders(const Arguments &a, TFolderTree &tree)
{
    // Both roots are made absolute before the tree is reset to them, so the report and the nodes'
    // paths are absolute too.
    const QString root1 = QFileInfo(a.Paths.at(0)).absoluteFilePath();
    const QString root2 = QFileInfo(a.Paths.at(1)).absoluteFilePath();
    tree.reset(root1, root2);
    const TFolderScanOptions options = scanOptions(a);
    TFolderTreeSink sink(tree);
    TFolderScan scan(root1, root2, options);
    // The stop flag stays false, so the scan is never cut short.
    const std::atomic<bool> stop{false};
    scan.run(sink, stop);
    QStringList problems;
    // Each unreadable node contributes its error text; the caller reports them but still writes
    // the report.
    for (int i : TFolderReport::unreadable(tree))
        problems.append(tree.node(i).Error);
    return problems;
}

int folderReport(const Arguments &a, Output &output)
{
    TFolderTree tree;
    const QStringList problems = scanFolders(a, tree);
    for (const QString &problem : problems)
        complain(problem);
    TFolderReportHeader header;
    header.Folder1 = tree.root(0);
    header.Folder2 = tree.root(1);
    header.Excluded = scanOptions(a).Excludes.patterns();
    header.Created = QDateTime::currentDateTime();
    header.Locale = QLocale::system();
    QString error;
    QIODevice *out = output.open(&error);
    if (!out || !TFolderReport::write(*out, header, tree) || !output.finish(&error)) {
        output.abandon();
        // Without a device open's message is used; with a device and no message the write failed,
        // so the device's error string explains it; otherwise finish's message does.
        complain(out ? (error.isEmpty() ? output.describe(out->errorString()) : error) : error);
        return TReportCommand::Trouble;
    }
    // Problems make the result Trouble even though the report was written in full.
    if (!problems.isEmpty())
        return TReportCommand::Trouble;
    // The trees count as equal exactly when the report has no difference lines.
    return TFolderReport::lines(tree).empty() ? TReportCommand::Equal : TReportCommand::Different;
}

// Reads a whole file for a unified diff (a pipe too), within the memory texts may take.
bool readWhole(const QString &path, QByteArray &bytes, QString *error)
{
    // A folder is refused before opening; the file is then read in chunks of 256 KiB until read
    // returns 0.
    QFile file(inputPath(path));
    if (QFileInfo(file.fileName()).isDir() || !file.open(QIODevice::ReadOnly)) {
        *error = QFileInfo(file.fileName()).isDir()
                     ? QStringLiteral("\"%1\" is a folder, not a file").arg(path)
                     : QStringLiteral("cannot read \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    const qint64 budget = SystemLimits::textMemoryBudget();
    bytes.clear();
    QByteArray chunk(256 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(chunk.data(), chunk.size());
        if (got < 0) {
            *error = QStringLiteral("cannot read \"%1\": %2").arg(path, file.errorString());
            return false;
        }
        if (got == 0)
            return true;
        // The total may not pass the text memory budget: with a budget of 1 MiB four full chunks
        // fit exactly, and a fifth makes 1.25 MiB and fails.
        if (bytes.size() + got > budget) {
            *error = QStringLiteral("memory exhausted");
            return false;
        }
        bytes.append(chunk.constData(), qsizetype(got));
    }
}

TUnifiedOptions unifiedOptions(const Arguments &a)
{
    TUnifiedOptions options;
    options.Context = a.Context;
    options.IgnoreCase = a.IgnoreCase;
    options.IgnoreBlanks = a.IgnoreBlanks;
    return options;
}

int unifiedFiles(const Arguments &a, Output &output)
{
    TUnifiedSide sides[2];
    QString error;
    for (int s = 0; s < 2; ++s) {
        sides[s].Label = a.Paths.at(s);
        // The label is the path as given; when no modification time can be had, the current time
        // stands in the header.
        sides[s].Modified = QFileInfo(inputPath(a.Paths.at(s))).lastModified();
        if (!sides[s].Modified.isValid())
            sides[s].Modified = QDateTime::currentDateTime();
        if (!readWhole(a.Paths.at(s), sides[s].Bytes, &error)) {
            complain(error);
            return TReportCommand::Trouble;
        }
    }
    QIODevice *out = output.open(&error);
    if (!out) {
        complain(error);
        return TReportCommand::Trouble;
    }
    // write reports Equal, Different or Failed, and on Failed sets the message.
    const TUnifiedDiff::Result result = TUnifiedDiff::write(*out, sides[0], sides[1], unifiedOptions(a), &error);
    if (result == TUnifiedDiff::Failed || !output.finish(&error)) {
        output.abandon();
        // An empty message means finish failed without one of its own, so the device's error
        // string is used.
        complain(error.isEmpty() ? output.describe(out->errorString()) : error);
        return TReportCommand::Trouble;
    }
    return result == TUnifiedDiff::Equal ? TReportCommand::Equal : TReportCommand::Different;
}

int unifiedFolders(const Arguments &a, Output &output)
{
    TFolderTree tree;
    const QStringList problems = scanFolders(a, tree);
    // Unreadable entries make the result Trouble, but the diffs of every other pair are still
    // written.
    bool trouble = !problems.isEmpty();
    for (const QString &problem : problems)
        complain(problem);
    QString error;
    QIODevice *out = output.open(&error);
    if (!out) {
        complain(error);
        return TReportCommand::Trouble;
    }
    const TUnifiedOptions options = unifiedOptions(a);
    bool differs = false;
    bool writeFailed = false;
    auto put = [&](const QByteArray &text) {
        // After the first short write nothing more is written, and the loop below stops.
        if (!writeFailed && out->write(text) != text.size())
            writeFailed = true;
    };
    // patch reads the lines after a header of git's form as part of that file: the
    // new empty files come last.
    QByteArray emptyFiles;
    // Depth first, in the order of the tree.
    std::vector<int> stack(tree.node(0).Children.rbegin(), tree.node(0).Children.rend());
    // Children are pushed in reverse so the first child is popped first: a depth-first walk in the
    // tree's order.
    while (!stack.empty() && !writeFailed) {
        const int i = stack.back();
        stack.pop_back();
        const TFolderNode &n = tree.node(i);
        // Folders are only expanded; their files get diffs of their own.
        if (tree.isFolder(i)) {
            stack.insert(stack.end(), n.Children.rbegin(), n.Children.rend());
            continue;
        }
        const QString rel1 = tree.relativePath(i, 0), rel2 = tree.relativePath(i, 1);
        // The "a/" and "b/" prefixes give the labels one leading component, the one patch -p1
        // strips.
        const QByteArray label1 = "a/" + rel1.toUtf8(), label2 = "b/" + rel2.toUtf8();
        // A type change cannot be shown as a diff, so it gets one line naming both types and
        // counts as a difference.
        if (n.State == nsTypeChanged) {
            put("File " + label1 + " is a " + TFolderReport::typeName(n.Side[0].Type).toUtf8() + " while file " + label2
                + " is a " + TFolderReport::typeName(n.Side[1].Type).toUtf8() + "\n");
            differs = true;
            continue;
        }
        // Equal, unreadable and still pending pairs produce no output.
        if (n.State == nsSame || n.State == nsError || n.State == nsPending)
            continue;
        // Entries that are no regular files on a side that has them (FIFOs, devices) are never
        // read as text.
        if ((n.Side[0].exists() && n.Side[0].Type != etFile) || (n.Side[1].exists() && n.Side[1].Type != etFile))
            continue;
        TUnifiedSide sides[2];
        bool ok = true;
        for (int s = 0; s < 2; ++s) {
            sides[s].Label = QString::fromUtf8(s == 0 ? label1 : label2);
            sides[s].Exists = n.Side[s].exists();
            if (!sides[s].Exists)
                continue;
            sides[s].Modified = n.Side[s].Modified;
            // A side that cannot be read skips the whole pair and makes the result Trouble, while
            // the walk goes on.
            if (!readWhole(tree.path(i, s), sides[s].Bytes, &error)) {
                complain(error);
                trouble = true;
                ok = false;
            }
        }
        if (!ok)
            continue;
        // A new empty file has no lines to add: the header of git's form tells patch
        // to make it.
        const int added = !sides[0].Exists ? 1 : !sides[1].Exists ? 0 : -1;
        // added is 1 when only side 2 has the file, 0 when only side 1 has it and -1 when both do.
        if (added == 1 && sides[1].Bytes.isEmpty()) {
            const bool executable = QFileInfo(tree.path(i, 1)).isExecutable();
            // The mode follows the new file's execute bit: 100755 when executable, else 100644.
            emptyFiles += "diff --git " + label1 + " " + label2 + "\nnew file mode " + (executable ? "100755" : "100644") + "\n";
            differs = true;
            continue;
        }
        const TUnifiedDiff::Result result = TUnifiedDiff::write(*out, sides[0], sides[1], options, &error);
        if (result == TUnifiedDiff::Failed) {
            complain(error);
            trouble = true;
            // Only a failure whose message equals the device's error string counts as a failed
            // report write and stops the walk; a file that cannot be diffed does not.
            if (!out->errorString().isEmpty() && error == out->errorString())
                writeFailed = true;
        } else if (result == TUnifiedDiff::Different) {
            differs = true;
        }
    }
    // The headers of new empty files are collected during the walk and written after every other
    // diff.
    put(emptyFiles);
    if (writeFailed || !output.finish(&error)) {
        output.abandon();
        complain(writeFailed ? output.describe(out->errorString()) : error);
        return TReportCommand::Trouble;
    }
    // Trouble is returned only after the report was finished, so what could be written is kept.
    if (trouble)
        return TReportCommand::Trouble;
    return differs ? TReportCommand::Different : TReportCommand::Equal;
}

} // namespace

bool TReportCommand::wanted(int argc, char **argv)
{
    // The scan stops at "--", so a path after it that looks like an option never selects the
    // command.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            return false;
        if (isModeArgument(argv[i]))
            return true;
    }
    return false;
}

QString TReportCommand::helpText()
{
    // The usage text is written to standard output by run when --help or -h is given.
    return QStringLiteral(
        "Usage: duoscan [FILE1 FILE2 | DIR1 DIR2]\n"
        "       duoscan --report OUT [options] FILE1 FILE2 | DIR1 DIR2\n"
        "       duoscan --unified[=N] [--report OUT] [options] FILE1 FILE2 | DIR1 DIR2\n"
        "       duoscan --help\n"
        "       duoscan --version\n"
        "\n"
        "Duoscan compares two text files or two folders side by side. Without --report\n"
        "or --unified it starts the program window and hands the two paths to it.\n"
        "\n"
        "Options:\n"
        "  --report OUT     Compare without a window and write the difference report to\n"
        "                   OUT (\"-\" writes it to standard output). For two folders:\n"
        "                   one line per path that differs (added, deleted, changed,\n"
        "                   type changed), then a summary.\n"
        "  --unified[=N], -u\n"
        "                   Write unified diffs with N lines of context (3 unless given)\n"
        "                   to standard output, or to OUT with --report. For two folders\n"
        "                   every file pair that differs, added and deleted files\n"
        "                   included, labelled a/PATH and b/PATH: patch -p1 applies it\n"
        "                   in a copy of the first folder.\n"
        "  --ignore-case    Lines that differ only in letter case count as equal.\n"
        "  --ignore-blanks  Spaces and tabs are ignored wherever they stand.\n"
        "  --diffs-only     Build the rows with the common lines left out, as \"Show\n"
        "                   Diffs Only\" does; the report lists the same runs either way.\n"
        "  --exclude PATTERN\n"
        "                   Leave out of a folder comparison the names matching PATTERN\n"
        "                   (as in .gitignore: \"*.o\", \"build/\", \"/docs/*.tmp\");\n"
        "                   may be given more than once.\n"
        "  --no-default-excludes\n"
        "                   Compare the folders of version control too (.git, .svn and\n"
        "                   .hg are left out unless this is given).\n"
        "  -h, --help       Show this help and exit.\n"
        "  --version        Show the version and exit.\n"
        "\n"
        "A FILE may be \"-\" for standard input.\n"
        "\n"
        "Exit status with --report or --unified: 0 when the files (or folders) are equal\n"
        "(under the options given), 1 when they differ, 2 on trouble (a file missing or\n"
        "unreadable, a bad argument, the report not written, memory exhausted); the\n"
        "reason goes to standard error.\n");
}

int TReportCommand::run(const QStringList &arguments)
{
    // Order of checks: arguments, help, output choice, path count, existence, permission and kind;
    // only then is the report target prepared.
    Arguments a;
    if (!parse(arguments, a))
        return Trouble;
    if (a.Help) {
        const QByteArray text = helpText().toLocal8Bit();
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        std::fflush(stdout);
        return Equal;
    }
    // --unified alone writes to standard output; the other options need a non-empty --report
    // value.
    if ((!a.HaveOutput || a.Output.isEmpty()) && !a.Unified) {
        complain(QStringLiteral("the comparison options need --report OUT or --unified (see duoscan --help)"));
        return Trouble;
    }
    if (a.Paths.size() != 2) {
        complain(QStringLiteral("--report needs exactly two files or two folders to compare, %1 given (see duoscan --help)")
                     .arg(a.Paths.size()));
        return Trouble;
    }
    // Existence is checked through inputPath, so "-" checks /dev/stdin.
    const QFileInfo info1(inputPath(a.Paths.at(0))), info2(inputPath(a.Paths.at(1)));
    for (const QFileInfo &info : {info1, info2})
        if (!info.exists()) {
            complain(QStringLiteral("cannot read \"%1\": No such file or directory").arg(info.filePath()));
            return Trouble;
        }
    const bool folders = info1.isDir() && info2.isDir();
    // A folder must be readable and enterable (execute permission) to be listed.
    if (folders)
        for (const QFileInfo &info : {info1, info2})
            if (!info.isReadable() || !info.isExecutable()) {
                complain(QStringLiteral("cannot read \"%1\": Permission denied").arg(info.filePath()));
                return Trouble;
            }
    // A file against a folder is refused, naming whichever of the two is the folder.
    if (!folders && (info1.isDir() || info2.isDir())) {
        complain(QStringLiteral("\"%1\" is a folder, not a file: give two files or two folders")
                     .arg(info1.isDir() ? a.Paths.at(0) : a.Paths.at(1)));
        return Trouble;
    }
    Output output;
    QString error;
    // Without --report the target is "-"; the paths are passed as files for a file comparison and
    // as folders for a folder comparison, so each check sees only its own kind.
    if (!output.prepare(a.HaveOutput ? a.Output : QStringLiteral("-"), folders ? QStringList() : a.Paths,
                        folders ? a.Paths : QStringList(), &error)) {
        complain(error);
        return Trouble;
    }
    // Memory exhausted anywhere in a route drops any report partly written and ends in Trouble.
    try {
        if (folders)
            return a.Unified ? unifiedFolders(a, output) : folderReport(a, output);
        return a.Unified ? unifiedFiles(a, output) : fileReport(a, output);
    } catch (const std::bad_alloc &) {
        output.abandon();
        complain(QStringLiteral("memory exhausted"));
        return Trouble;
    }
}
