/*
 * Runs the program on folder trees and on file pairs and checks its folder reports and unified
 * diffs against the tools found on PATH: diff -rq names the same set of paths, patch turns the
 * first tree or file into the second, and git difftool starts the program with two files or two
 * folders. Trees are maps from relative path to content, written by DuoscanProcess::writeTree; in
 * the rows a key ending in "/" stands for a folder and a value "->x" for a link to x, as the
 * expected lines show. reportLines cuts the body out of a folder report, reportPaths reduces its
 * lines to paths, and diffPaths turns diff output into the same relative paths so that the two
 * sets compare. initTestCase looks up the tools once; each check that needs a tool not found is
 * skipped.
 */
#include "DuoscanProcess.h"
#include "TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using DuoscanProcess::Run;
using Tree = QMap<QString, QByteArray>;
// Registering Tree lets QTest data columns hold it; the alias also keeps the comma of
// QMap<QString, QByteArray> out of the QFETCH macro arguments.
Q_DECLARE_METATYPE(Tree)

namespace {

// The lines of a folder report between its heading and its closing rule.
QStringList reportLines(const QByteArray &report)
{
    // Everything up to and including the "Folder 2: " line is skipped and reading stops at the
    // first line that starts with "====="; blank lines and the "Left out:" line are dropped. A
    // report without a "Folder 2: " line gives an empty list.
    QStringList out;
    const QStringList lines = QString::fromUtf8(report).split(QStringLiteral("\r\n"));
    bool inBody = false;
    for (const QString &line : lines) {
        if (!inBody) {
            inBody = line.startsWith(QStringLiteral("Folder 2: "));
            continue;
        }
        if (line.startsWith(QStringLiteral("=====")))
            break;
        if (!line.isEmpty() && !line.startsWith(QStringLiteral("        Left out:")))
            out.append(line);
    }
    return out;
}

// The paths of the report lines, without the trailing "/" of a folder.
QSet<QString> reportPaths(const QStringList &lines)
{
    QSet<QString> out;
    for (const QString &line : lines) {
        // The first 14 characters are the label column: "Changed       d/x.txt" gives "d/x.txt",
        // and "Type changed  t  (folder / file)" gives "t  (folder / file)".
        QString path = line.mid(14);
        // Cutting at "  (" drops the kinds in parentheses, leaving "t".
        path = path.section(QStringLiteral("  ("), 0, 0);
        if (path.endsWith(QLatin1Char('/')))
            path.chop(1);
        out.insert(path);
    }
    return out;
}

// The paths diff -rq names: "Only in", "Files ... differ", "File ... is a ... while ...".
QSet<QString> diffPaths(const QByteArray &output, const QString &root1, const QString &root2)
{
    QSet<QString> out;
    // Strips whichever root, with its '/', starts the path; a path under neither root is returned
    // unchanged.
    auto relative = [&](QString path) {
        for (const QString &root : {root1, root2})
            if (path.startsWith(root + QLatin1Char('/')))
                return path.mid(root.size() + 1);
        return path;
    };
    static const QRegularExpression only(QStringLiteral("^Only in (.*): (.*)$"));
    static const QRegularExpression files(QStringLiteral("^Files (.*) and .* differ$"));
    static const QRegularExpression type(QStringLiteral("^File (.*) is a .* while file .*$"));
    for (const QString &line : QString::fromUtf8(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QRegularExpressionMatch m;
        if ((m = only.match(line)).hasMatch()) {
            const QString folder = m.captured(1);
            // Directly under a root, the name alone is the path; deeper, the folder is made
            // relative, so "Only in root1/d: x" gives "d/x".
            const QString rel = folder == root1 || folder == root2 ? QString() : relative(folder) + QLatin1Char('/');
            out.insert(rel + m.captured(2));
        } else if ((m = files.match(line)).hasMatch() || (m = type.match(line)).hasMatch()) {
            // Of the two paths diff names, the first one made relative stands for the entry.
            out.insert(relative(m.captured(1)));
        }
    }
    return out;
}

Run runProgram(const QString &program, const QStringList &arguments, const QString &workingDir = QString())
{
    QProcess p;
    if (!workingDir.isEmpty())
        p.setWorkingDirectory(workingDir);
    p.start(program, arguments);
    Run r;
    // When the program does not finish within 120 seconds (or does not start), r comes back
    // without its exit code or output filled in.
    if (!p.waitForFinished(120000))
        return r;
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

void setAllTimes(const QString &root, const QDateTime &time)
{
    // QDir::Files with QDir::Hidden takes dot files too, such as those under .git, in every
    // subfolder.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        // Links are skipped, since opening one would change its target. A file that cannot be
        // opened keeps its time.
        if (!QFileInfo(f.fileName()).isSymLink() && f.open(QIODevice::ReadWrite))
            f.setFileTime(time, QFileDevice::FileModificationTime);
    }
}

} // namespace

class tst_FolderCommandLine : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Full paths of diff, patch and git, or empty when they are not on PATH.
    QString m_diff, m_patch, m_git;

private slots:
    void initTestCase()
    {
        QVERIFY(QFileInfo(DuoscanProcess::program()).isExecutable());
        m_diff = QStandardPaths::findExecutable(QStringLiteral("diff"));
        m_patch = QStandardPaths::findExecutable(QStringLiteral("patch"));
        m_git = QStandardPaths::findExecutable(QStringLiteral("git"));
    }

    // The expected lines are compared as an ordered list, and diffOptions are the options that
    // make diff -rq name the same set.
    void folderReport_data()
    {
        QTest::addColumn<Tree>("one");
        QTest::addColumn<Tree>("two");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("lines");
        // Options for diff -rq to find the same set; empty when it has none to match.
        QTest::addColumn<QStringList>("diffOptions");
        const QStringList plain{QStringLiteral("-r")};
        // With -x for each default exclude, diff leaves out the same version control folders the
        // program does.
        const QStringList vcs{QStringLiteral("-r"), QStringLiteral("-x"), QStringLiteral(".git"), QStringLiteral("-x"),
                              QStringLiteral(".svn"), QStringLiteral("-x"), QStringLiteral(".hg")};

        QTest::newRow("equal trees") << Tree{{"a.txt", "x\n"}, {"sub/b.txt", "y\n"}, {"sub/empty/", {}}}
                                     << Tree{{"a.txt", "x\n"}, {"sub/b.txt", "y\n"}, {"sub/empty/", {}}}
                                     << QStringList() << 0 << QStringList() << vcs;
        // In the expected order the entry under d comes first, then the top-level files by name.
        QTest::newRow("added, deleted, changed files")
            << Tree{{"a.txt", "a\n"}, {"b.txt", "b\n"}, {"same.txt", "s\n"}, {"d/x.txt", "1\n"}}
            << Tree{{"b.txt", "B\n"}, {"c.txt", "c\n"}, {"same.txt", "s\n"}, {"d/x.txt", "2\n"}} << QStringList() << 1
            << QStringList{"Changed       d/x.txt", "Deleted       a.txt", "Changed       b.txt", "Added         c.txt"}
            << vcs;
        // Same size, same time (set below for every file), other bytes.
        QTest::newRow("equal size and time, other bytes") << Tree{{"v.txt", "abc\n"}} << Tree{{"v.txt", "abd\n"}}
                                                          << QStringList() << 1 << QStringList{"Changed       v.txt"}
                                                          << vcs;
        // A folder only on one side takes one line, "new/" or "old/", and none for its content.
        QTest::newRow("folders added and deleted, once each")
            << Tree{{"old/x.txt", "x\n"}, {"old/deep/y.txt", "y\n"}, {"keep.txt", "k\n"}}
            << Tree{{"new/z.txt", "z\n"}, {"new/empty/", {}}, {"keep.txt", "k\n"}} << QStringList() << 1
            << QStringList{"Added         new/", "Deleted       old/"} << vcs;
        // The parentheses give the kind on the left, then on the right.
        QTest::newRow("type changed") << Tree{{"t/inner.txt", "i\n"}, {"u", "u\n"}} << Tree{{"t", "t\n"}, {"u/", {}}}
                                      << QStringList() << 1
                                      << QStringList{"Type changed  t  (folder / file)", "Type changed  u  (file / folder)"}
                                      << vcs;
        QTest::newRow("binary") << Tree{{"bin", QByteArray("\0\1\2", 3)}, {"same.bin", QByteArray("\0\0", 2)}}
                                << Tree{{"bin", QByteArray("\0\1\3", 3)}, {"same.bin", QByteArray("\0\0", 2)}}
                                << QStringList() << 1 << QStringList{"Changed       bin"} << vcs;
        QTest::newRow("empty files") << Tree{{"e.txt", ""}, {"both.txt", ""}} << Tree{{"e.txt", "x\n"}, {"both.txt", ""}}
                                     << QStringList() << 1 << QStringList{"Changed       e.txt"} << vcs;
        // Both links are followed: link is reported because its targets differ, while dl leads to
        // folders with equal content and is not reported.
        QTest::newRow("symbolic links followed")
            << Tree{{"t1.txt", "1\n"}, {"link", "->t1.txt"}, {"d/f.txt", "f\n"}, {"dl", "->d"}}
            << Tree{{"t1.txt", "2\n"}, {"link", "->t1.txt"}, {"d/f.txt", "f\n"}, {"dl", "->d"}} << QStringList() << 1
            << QStringList{"Changed       link", "Changed       t1.txt"} << vcs;
        QTest::newRow("version control left out") << Tree{{".git/HEAD", "a\n"}, {"x", "1\n"}, {"s/.svn/e", "1\n"}}
                                                  << Tree{{".git/HEAD", "b\n"}, {"x", "1\n"}, {"s/.svn/e", "2\n"}}
                                                  << QStringList() << 0 << QStringList() << vcs;
        // With --no-default-excludes the .git content is compared, so diff runs with plain -r.
        QTest::newRow("version control compared") << Tree{{".git/HEAD", "a\n"}, {"x", "1\n"}}
                                                  << Tree{{".git/HEAD", "b\n"}, {"x", "1\n"}}
                                                  << QStringList{"--no-default-excludes"} << 1
                                                  << QStringList{"Changed       .git/HEAD"} << plain;
        // m.o and build/x are left out by the patterns, and the only line left is docs/, a folder
        // present only in the first tree; no diff runs for this row.
        QTest::newRow("excluded patterns")
            << Tree{{"m.o", "1\n"}, {"build/x", "1\n"}, {"k.c", "1\n"}, {"docs/a.tmp", "1\n"}, {"src/build", "1\n"}}
            << Tree{{"m.o", "2\n"}, {"k.c", "1\n"}, {"src/build", "1\n"}}
            << QStringList{"--exclude", "*.o", "--exclude=build/", "--exclude", "/docs/*.tmp"} << 1
            << QStringList{"Deleted       docs/"} << QStringList();
        QTest::newRow("letter case ignored") << Tree{{"a.txt", "Hello\n"}} << Tree{{"a.txt", "hello\n"}}
                                             << QStringList{"--ignore-case"} << 0 << QStringList() << QStringList();
        // The sizes differ, yet with blanks ignored the files count as equal and the exit code is
        // 0.
        QTest::newRow("blanks ignored, sizes differ") << Tree{{"a.txt", "a b\r\n"}} << Tree{{"a.txt", "ab\n"}}
                                                      << QStringList{"--ignore-blanks", "--diffs-only"} << 0
                                                      << QStringList() << QStringList();
        // Reported on standard error and skipped; the rest is compared all the same.
        QTest::newRow("unreadable links") << Tree{{"dangling", "->nowhere"}, {"ok.txt", "1\n"}}
                                          << Tree{{"dangling", "->nowhere2"}, {"ok.txt", "2\n"}} << QStringList() << 2
                                          << QStringList{"Changed       ok.txt"} << vcs;
        // folderReport clears this file's permissions after writing it, so reading it fails.
        QTest::newRow("unreadable file") << Tree{{"locked.txt", "secret\n"}, {"ok.txt", "1\n"}}
                                         << Tree{{"locked.txt", "public\n"}, {"ok.txt", "2\n"}} << QStringList() << 2
                                         << QStringList{"Changed       ok.txt"} << vcs;
    }

    // The report names one line per differing path, the set diff -rq names.
    void folderReport()
    {
        QFETCH(Tree, one);
        QFETCH(Tree, two);
        QFETCH(QStringList, options);
        QFETCH(int, exitCode);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, diffOptions);
        // Each row gets its own folder, named from its data tag with spaces turned into
        // underscores.
        const QString root = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));
        const QString root1 = root + QStringLiteral("/one"), root2 = root + QStringLiteral("/two");
        DuoscanProcess::writeTree(root1, one);
        DuoscanProcess::writeTree(root2, two);
        // Every file gets one fixed modification time, so equal size and time alone cannot make
        // two files look equal.
        const QDateTime time(QDate(2024, 5, 1), QTime(12, 0));
        setAllTimes(root1, time);
        setAllTimes(root2, time);
        const bool locked = QFileInfo::exists(root1 + QStringLiteral("/locked.txt"));
        // A user who can still open the file without any permission cannot produce the read error,
        // so the row is skipped.
        if (locked) {
            QFile::setPermissions(root1 + QStringLiteral("/locked.txt"), QFileDevice::Permissions());
            QFile probe(root1 + QStringLiteral("/locked.txt"));
            if (probe.open(QIODevice::ReadOnly))
                QSKIP("this user reads files without read permission");
        }

        const Run run = DuoscanProcess::run(QStringList{"--report", "-"} + options + QStringList{root1, root2});
        QVERIFY2(run.exitCode == exitCode, run.err.constData());
        QVERIFY(run.out.startsWith("Folder Report - "));
        QVERIFY(run.out.contains("Folder 1: \"" + root1.toUtf8() + "\""));
        QCOMPARE(reportLines(run.out), lines);
        // Exit code 2 still comes with the full report: the one unreadable entry is named on
        // standard error and counted in the report.
        if (exitCode == 2) {
            QVERIFY(run.err.startsWith("duoscan: cannot read "));
            QVERIFY(run.err.contains(locked ? "locked.txt" : "dangling"));
            QVERIFY(run.out.contains("1 unreadable"));
        } else {
            QVERIFY(run.err.isEmpty());
        }
        // The paths in the expected lines must be the set diff names, and diff's exit code must be
        // the same 0, 1 or 2.
        if (!diffOptions.isEmpty() && !m_diff.isEmpty()) {
            const Run gnu = runProgram(m_diff, QStringList{"-q"} + diffOptions + QStringList{root1, root2});
            QCOMPARE(reportPaths(lines), diffPaths(gnu.out, root1, root2));
            QCOMPARE(gnu.exitCode, exitCode);
        }
    }

    void folderReportSummaryAndFile()
    {
        const QString root = m_dir.filePath(QStringLiteral("summary"));
        DuoscanProcess::writeTree(root + QStringLiteral("/one"), {{"a.txt", "a\n"}, {"same.txt", "s\n"}, {"d/x", "1\n"}});
        DuoscanProcess::writeTree(root + QStringLiteral("/two"), {{"b.txt", "b\n"}, {"same.txt", "s\n"}, {"d/x", "2\n"}});
        // The report lies beside the compared folders, not inside them.
        const QString out = root + QStringLiteral("/report.txt");
        const Run run = DuoscanProcess::run({"--report", out, root + QStringLiteral("/one"), root + QStringLiteral("/two")});
        QCOMPARE(run.exitCode, 1);
        const QByteArray report = TestFiles::read(out);
        QVERIFY(report.contains("        Left out: .git .svn .hg\r\n"));
        QVERIFY(report.endsWith("  1 directory with differences, 1 file added, 1 file modified, 1 file deleted, 1 equal\r\n"));
        // Report lines end in CRLF, and no empty line ends in a bare LF.
        QVERIFY(!report.contains("\n\n"));
    }

    void unifiedRoundTrip_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("3 lines of context") << QStringList{"--unified"};
        QTest::newRow("no context") << QStringList{"--unified=0"};
        // With both -u and --unified=8, the row expects eight lines of context.
        QTest::newRow("8 lines of context, -u") << QStringList{"-u", "--unified=8"};
    }

    // patch -p1 applied in a copy of the first tree makes the second.
    void unifiedRoundTrip()
    {
        QFETCH(QStringList, options);
        if (m_patch.isEmpty())
            QSKIP("patch is not installed");
        const QString pairs = TestFiles::sharedTestData() + QStringLiteral("/text-pairs/");
        if (!QFileInfo::exists(pairs + QStringLiteral("000/a")))
            QSKIP("shared test data not found");
        // The folder name is built from the count and the last option, for example
        // "roundtrip-1--unified=0", so each row gets its own.
        const QString root = m_dir.filePath(QStringLiteral("roundtrip-") + QString::number(options.size()) + options.last());
        Tree one, two;
        for (int n = 0; n < 24; ++n) {
            const QString dir = n % 3 == 0 ? QStringLiteral("src/") : n % 3 == 1 ? QStringLiteral("src/lib/") : QStringLiteral("test/");
            const QString name = dir + QStringLiteral("file%1.c").arg(n);
            one[name] = TestFiles::read(pairs + QStringLiteral("%1/a").arg(n, 3, 10, QLatin1Char('0')));
            two[name] = TestFiles::read(pairs + QStringLiteral("%1/b").arg(n, 3, 10, QLatin1Char('0')));
        }
        // Beyond the shared pairs: a deleted file and folder, an added nested folder, an added
        // empty file, CRLF lines, a file without a final break, one that gains it and one equal
        // file.
        one["gone.txt"] = "deleted\nfile\n";
        one["olddir/one.txt"] = "in a folder that goes\n";
        two["newdir/deep/new.txt"] = "added\nfile\n";
        two["newdir/empty.txt"] = "";
        one["crlf.txt"] = "one\r\ntwo\r\nthree\r\n";
        two["crlf.txt"] = "one\r\n2\r\nthree\r\n";
        one["noeol.txt"] = "first\nlast";
        two["noeol.txt"] = "first\nlast changed";
        one["gains-eol.txt"] = "x";
        two["gains-eol.txt"] = "x\n";
        one["same.txt"] = "same\n";
        two["same.txt"] = "same\n";
        DuoscanProcess::writeTree(root + QStringLiteral("/one"), one);
        DuoscanProcess::writeTree(root + QStringLiteral("/two"), two);
        // The copy of the first tree is what patch changes; the first tree itself stays as it is.
        DuoscanProcess::writeTree(root + QStringLiteral("/copy"), one);

        const QString patchFile = root + QStringLiteral("/changes.diff");
        const Run run = DuoscanProcess::run(options + QStringList{"--report", patchFile, root + QStringLiteral("/one"),
                                                                  root + QStringLiteral("/two")});
        QVERIFY2(run.exitCode == 1, run.err.constData());
        const QByteArray diff = TestFiles::read(patchFile);
        QVERIFY(diff.contains("--- a/src/file0.c\t"));
        QVERIFY(diff.contains("+++ b/newdir/deep/new.txt\t"));
        QVERIFY(diff.contains("\\ No newline at end of file\n"));
        // -p1 strips the a/ and b/ prefixes from the header paths, which then resolve inside the
        // copy folder.
        const Run patched = runProgram(m_patch, {"-p1", "-s", "-i", patchFile}, root + QStringLiteral("/copy"));
        QVERIFY2(patched.exitCode == 0, (patched.out + patched.err).constData());
        // After patching, the copy and the second tree must compare equal.
        const Run check = DuoscanProcess::run({"--report", "-", root + QStringLiteral("/copy"), root + QStringLiteral("/two")});
        QVERIFY2(check.exitCode == 0, check.out.constData());
        // The patch must delete gone.txt and create the empty file, neither of which has lines to
        // carry.
        QVERIFY(!QFileInfo::exists(root + QStringLiteral("/copy/gone.txt")));
        QVERIFY(QFileInfo(root + QStringLiteral("/copy/newdir/empty.txt")).isFile());

        // Equal trees: nothing to write.
        const Run same = DuoscanProcess::run(options + QStringList{root + QStringLiteral("/copy"), root + QStringLiteral("/two")});
        QCOMPARE(same.exitCode, 0);
        QVERIFY(same.out.isEmpty());
    }

    // Two files: the hunks hold the lines GNU diff finds (both scripts are shortest),
    // and patch turns the first file into the second.
    void unifiedFiles_data()
    {
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        const QString pairs = TestFiles::sharedTestData() + QStringLiteral("/text-pairs/");
        // Pair numbers are padded to three digits, so 3 reads pair "003".
        for (int n : {3, 17, 31, 44, 59})
            QTest::newRow(qPrintable(QStringLiteral("pair %1").arg(n)))
                << TestFiles::read(pairs + QStringLiteral("%1/a").arg(n, 3, 10, QLatin1Char('0')))
                << TestFiles::read(pairs + QStringLiteral("%1/b").arg(n, 3, 10, QLatin1Char('0')));
        QTest::newRow("into an empty file") << QByteArray("x\ny\n") << QByteArray();
        QTest::newRow("from an empty file") << QByteArray() << QByteArray("x\ny\n");
        QTest::newRow("CR LF and the last break") << QByteArray("a\r\nb\r\nc") << QByteArray("a\r\nB\r\nc\r\n");
    }

    void unifiedFiles()
    {
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        // Both sides empty appears only when the shared data could not be read; the empty-file
        // rows have one side filled.
        if (a.isEmpty() && b.isEmpty())
            QSKIP("shared test data not found");
        const QString root = m_dir.filePath(QStringLiteral("files-") + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));
        QDir().mkpath(root);
        const QString pathA = root + QStringLiteral("/a.c"), pathB = root + QStringLiteral("/b.c");
        TestFiles::write(pathA, a);
        TestFiles::write(pathB, b);
        const Run run = DuoscanProcess::run({"--unified", pathA, pathB});
        QVERIFY2(run.exitCode == 1, run.err.constData());
        // The first header line names the first path and is followed by a tab.
        QVERIFY(run.out.startsWith("--- " + pathA.toUtf8() + "\t"));
        if (!m_diff.isEmpty()) {
            // With --minimal diff finds a shortest script, so its number of removed and added
            // lines must match the program's.
            const Run gnu = runProgram(m_diff, {"--minimal", "-u", pathA, pathB});
            auto count = [](const QByteArray &text, char mark) {
                int n = 0;
                for (const QByteArray &line : text.split('\n'))
                    n += line.startsWith(mark) && !line.startsWith(QByteArray(3, mark));
                return n;
            };
            QCOMPARE(count(run.out, '-'), count(gnu.out, '-'));
            QCOMPARE(count(run.out, '+'), count(gnu.out, '+'));
        }
        if (!m_patch.isEmpty()) {
            const QString patchFile = root + QStringLiteral("/p.diff");
            TestFiles::write(patchFile, run.out);
            const QString copy = root + QStringLiteral("/copy.c");
            TestFiles::write(copy, a);
            // patch changes the copy in place; afterwards it must equal b byte for byte.
            const Run patched = runProgram(m_patch, {"-s", copy, "-i", patchFile});
            QVERIFY2(patched.exitCode == 0, (patched.out + patched.err).constData());
            QCOMPARE(TestFiles::read(copy), b);
        }
    }

    // git difftool, set up as the README says, starts duoscan with two files; with
    // -d with two folders (of temporary copies, and links into the working tree).
    void gitDifftool()
    {
        if (m_git.isEmpty())
            QSKIP("git is not installed");
        const QString repo = m_dir.filePath(QStringLiteral("repo"));
        const QString bin = m_dir.filePath(QStringLiteral("bin"));
        QDir().mkpath(repo);
        QDir().mkpath(bin);
        // A duoscan that writes down what it was started with, then reports on it.
        const QString log = m_dir.filePath(QStringLiteral("difftool.log"));
        // The script logs "file" or "folder" for each of its two arguments, then runs the real
        // program on them and appends its report to the same log.
        TestFiles::write(bin + QStringLiteral("/duoscan"),
                         "#!/bin/sh\n"
                         "for p in \"$1\" \"$2\"; do if [ -d \"$p\" ]; then echo folder; elif [ -f \"$p\" ]; then echo file; fi; done >> '"
                             + log.toUtf8() + "'\n"
                             "exec '" + DuoscanProcess::program().toUtf8() + "' --report - \"$1\" \"$2\" >> '" + log.toUtf8() + "'\n");
        // Only the owner may read, write and run the script.
        QFile::setPermissions(bin + QStringLiteral("/duoscan"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // HOME points into m_dir and GIT_CONFIG_NOSYSTEM turns off the system config, so only the
        // settings made here count; the script's folder comes first in PATH, so the tool command
        // finds the script.
        env.insert(QStringLiteral("HOME"), m_dir.path());
        env.insert(QStringLiteral("GIT_CONFIG_NOSYSTEM"), QStringLiteral("1"));
        env.insert(QStringLiteral("PATH"), bin + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        env.insert(QStringLiteral("GIT_AUTHOR_NAME"), QStringLiteral("Test"));
        env.insert(QStringLiteral("GIT_AUTHOR_EMAIL"), QStringLiteral("test@example.org"));
        env.insert(QStringLiteral("GIT_COMMITTER_NAME"), QStringLiteral("Test"));
        env.insert(QStringLiteral("GIT_COMMITTER_EMAIL"), QStringLiteral("test@example.org"));
        // Each call runs git in the repository and returns its exit code with its standard output
        // and error joined.
        auto git = [&](const QStringList &arguments) {
            QProcess p;
            p.setProcessEnvironment(env);
            p.setWorkingDirectory(repo);
            p.start(m_git, arguments);
            p.waitForFinished(60000);
            return std::make_pair(p.exitCode(), p.readAllStandardOutput() + p.readAllStandardError());
        };
        QCOMPARE(git({"init", "-q"}).first, 0);
        TestFiles::write(repo + QStringLiteral("/main.c"), "int main()\n{\n    return 0;\n}\n");
        TestFiles::write(repo + QStringLiteral("/lib/util.c"), "void util() {}\n");
        QCOMPARE(git({"add", "."}).first, 0);
        QCOMPARE(git({"commit", "-q", "-m", "first"}).first, 0);
        TestFiles::write(repo + QStringLiteral("/main.c"), "int main()\n{\n    return 1;\n}\n");
        TestFiles::write(repo + QStringLiteral("/lib/util.c"), "void util() { }\n");
        // The two lines of the README.
        QCOMPARE(git({"config", "difftool.duoscan.cmd", "duoscan \"$LOCAL\" \"$REMOTE\""}).first, 0);
        QCOMPARE(git({"config", "diff.tool", "duoscan"}).first, 0);

        // -y starts the tool without asking; for one file the log must show two files and then a
        // file report.
        auto result = git({"difftool", "-y", "-t", "duoscan", "--", "main.c"});
        QVERIFY2(result.first == 0, result.second.constData());
        QByteArray seen = TestFiles::read(log);
        QVERIFY2(seen.startsWith("file\nfile\nDifference Report - "), seen.constData());
        QVERIFY(seen.contains("-     return 0;\r\n+     return 1;\r\n"));

        // The script appends to the log, so it is removed before the folder run.
        QFile::remove(log);
        // With -d the tool gets two folders, and the folder report must name both changed files.
        result = git({"difftool", "-d", "-y", "-t", "duoscan"});
        QVERIFY2(result.first == 0, result.second.constData());
        seen = TestFiles::read(log);
        QVERIFY2(seen.startsWith("folder\nfolder\nFolder Report - "), seen.constData());
        QVERIFY(seen.contains("Changed       main.c\r\n"));
        QVERIFY(seen.contains("Changed       lib/util.c\r\n"));
    }
};

// Builds main without a GUI application object.
QTEST_GUILESS_MAIN(tst_FolderCommandLine)
#include "tst_FolderCommandLine.moc"
