/*
 * Runs the built command-line program on files written into one temporary folder and checks its
 * exit codes (0 equal, 1 different, 2 trouble), its error messages, and the report it writes to
 * standard output, a file, a FIFO or a link. Each slot writes its inputs with file(), runs the
 * program through DuoscanProcess::run and reads back what it wrote. inProcessReport builds the
 * reference report in this process from the same files: TTextFile, then hashLines, TDiff::Compare,
 * PairSimilarLines, TDiffRows::build and TDiffReport::text. Reports are compared without their
 * first line, because that line holds the time of writing and so differs between any two runs.
 */
#include "DuoscanProcess.h"
#include "TDiff.h"
#include "TDiffReport.h"
#include "TDiffRows.h"
#include "TestFiles.h"
#include "TLinePairing.h"
#include "TTextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using DuoscanProcess::Run;

// The report without its first line (which holds the time it was written).
QByteArray withoutFirstLine(const QByteArray &report)
{
    // When the report has no line break, indexOf gives -1 and the whole report comes back; for
    // "T\nx" the result is "x".
    return report.mid(report.indexOf('\n') + 1);
}

// The report after its heading (time, paths and dates).
QByteArray body(const QByteArray &report)
{
    // Skips up to eight lines, each pass moving past the next '\n'. body() is used where the
    // heading differs between two runs (other paths, other dates) but the rest must match.
    qsizetype at = 0;
    for (int i = 0; i < 8 && at >= 0; ++i)
        at = report.indexOf('\n', at) + 1;
    return report.mid(at);
}

// True only when stat succeeds and the mode is a FIFO, so a path that does not exist gives false;
// stat follows symbolic links.
bool isFifo(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// Opens the other end of a FIFO without waiting, so that a thread blocked in
// opening it goes on (when the program under test never opened it).
void release(const QString &path, int flags)
{
    // O_NONBLOCK keeps this call from waiting for the other side. When the open fails, fd is
    // negative and there is nothing to close.
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_NONBLOCK);
    if (fd >= 0)
        ::close(fd);
}

} // namespace

// Every slot shares m_dir, one temporary folder for the whole run, so names that several rows or
// slots use (a.txt, sa.txt) are overwritten by each call of file().
class tst_DuoscanCommandLine : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString file(const QString &name, const QByteArray &bytes)
    {
        // WriteOnly truncates, so an earlier file of the same name loses its old content. A failed
        // open or a short write stops the whole run with qFatal rather than failing one row.
        const QString path = m_dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // Runs duoscan without any display.
    static Run duoscan(const QStringList &arguments) { return DuoscanProcess::run(arguments); }

    // The address space a child may take, so that running out of memory comes soon.
    static std::function<void()> limitMemory(rlim_t bytes)
    {
        // The returned function runs in the child before the program starts
        // (setChildProcessModifier). It sets the soft and the hard RLIMIT_AS to the same value;
        // for rlim_t(1) << 30 that is 1 GiB. The result of setrlimit is not checked.
        return [bytes] {
            const rlimit limit{bytes, bytes};
            ::setrlimit(RLIMIT_AS, &limit);
        };
    }

    // The report the engine writes in process from files loaded whole.
    static QByteArray inProcessReport(const QString &path1, const QString &path2, bool ignoreCase)
    {
        TTextFile f1, f2;
        // An empty result when either file does not load makes the comparison with the program's
        // report fail rather than pass.
        if (!f1.load(path1) || !f2.load(path2))
            return {};
        // Each line is hashed with the same case setting the program gets through --ignore-case;
        // the second argument is false in both calls.
        const auto h1 = f1.hashLines(ignoreCase, false), h2 = f2.hashLines(ignoreCase, false);
        TDiff diff;
        diff.Compare(h1.data(), h2.data(), qint32(h1.size()), qint32(h2.size()));
        std::vector<TDiffChange> changes = diff.Changes();
        // PairSimilarLines gets the change list before TDiffRows::build reads it, so the rows are
        // built from the list as it leaves.
        PairSimilarLines(changes, f1, f2);
        TDiffRows rows;
        rows.build(changes, qint32(h1.size()), qint32(h2.size()), false);
        TDiffReportHeader header;
        header.Path1 = QFileInfo(path1).absoluteFilePath();
        header.Path2 = QFileInfo(path2).absoluteFilePath();
        header.Modified1 = f1.lastModified();
        header.Modified2 = f2.lastModified();
        // Created is the current time, which ends up in the report's first line; callers drop that
        // line before comparing.
        header.Created = QDateTime::currentDateTime();
        header.Locale = QLocale::system();
        return TDiffReport::text(header, rows, TDiffReport::fileText(rows, f1, f2));
    }

private slots:
    void initTestCase()
    {
        // TW_RUNTIME_DIR is fixed at build time; every slot below needs this binary.
        QVERIFY(QFileInfo(QStringLiteral(TW_RUNTIME_DIR "/duoscan")).isExecutable());
        // A FIFO whose reader went away must not kill the test.
        std::signal(SIGPIPE, SIG_IGN);
    }

    // Each row holds two file contents, extra options and the exit code expected. The "line breaks
    // only" row counts LF against CRLF with no final break as equal, and "blanks ignored" passes
    // both --ignore-blanks and --diffs-only.
    void exitCodes_data()
    {
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("equal") << QByteArray("x\ny\n") << QByteArray("x\ny\n") << QStringList() << 0;
        QTest::newRow("different") << QByteArray("x\ny\n") << QByteArray("x\nz\n") << QStringList() << 1;
        QTest::newRow("line breaks only") << QByteArray("x\ny\n") << QByteArray("x\r\ny") << QStringList() << 0;
        QTest::newRow("case, not ignored") << QByteArray("Hello\n") << QByteArray("hello\n") << QStringList() << 1;
        QTest::newRow("case ignored") << QByteArray("Hello\n") << QByteArray("hello\n")
                                      << QStringList{"--ignore-case"} << 0;
        QTest::newRow("blanks ignored") << QByteArray("a b\n") << QByteArray("\tab \n")
                                        << QStringList{"--ignore-blanks", "--diffs-only"} << 0;
        QTest::newRow("both empty") << QByteArray() << QByteArray() << QStringList() << 0;
        QTest::newRow("one empty") << QByteArray() << QByteArray("x\n") << QStringList() << 1;
        QTest::newRow("binary") << QByteArray("\x00\xFF\xFE\n\x01", 5) << QByteArray("\x00\xFF\n", 3)
                                << QStringList() << 1;
    }

    void exitCodes()
    {
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        QFETCH(QStringList, options);
        QFETCH(int, exitCode);
        const QString pathA = file(QStringLiteral("a.txt"), a), pathB = file(QStringLiteral("b.txt"), b);
        const QString out = m_dir.filePath(QStringLiteral("report.txt"));
        // Removing the old report means the check that it starts with "Difference Report - "
        // proves that this row's run wrote it.
        QFile::remove(out);
        const Run run = duoscan(QStringList{"--report", out} + options + QStringList{pathA, pathB});
        QVERIFY2(run.exitCode == exitCode, run.err.constData());
        // Standard error stays empty for exit code 1 as well as 0; only trouble writes there.
        QVERIFY(run.err.isEmpty());
        QFile report(out);
        QVERIFY(report.open(QIODevice::ReadOnly));
        QVERIFY(report.readAll().startsWith("Difference Report - "));
    }

    // A leading '@' marks a name that trouble() resolves inside m_dir; "@" alone becomes m_dir
    // itself, a folder put against a file. The message column is a piece of text expected in the
    // error output.
    void trouble_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing file") << QStringList{"--report", "-", "@a", "@missing.txt"} << "missing.txt";
        QTest::newRow("folder") << QStringList{"--report", "-", "@a", "@"} << "folder";
        QTest::newRow("one file") << QStringList{"--report", "-", "@a"} << "two files";
        QTest::newRow("no report file") << QStringList{"--report"} << "--report";
        QTest::newRow("option without report") << QStringList{"--ignore-case", "@a", "@a"} << "--report";
        QTest::newRow("unknown option") << QStringList{"--report", "-", "--fast", "@a", "@a"} << "--fast";
        QTest::newRow("report not writable") << QStringList{"--report", "@missing-folder/r.txt", "@a", "@a"}
                                             << "r.txt";
    }

    void trouble()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        file(QStringLiteral("a"), "a\n");
        // For example "@missing.txt" becomes m_dir/missing.txt, which no slot creates.
        for (QString &arg : arguments)
            if (arg.startsWith(u'@'))
                arg = m_dir.filePath(arg.mid(1));
        const Run run = duoscan(arguments);
        // On trouble the program writes nothing to standard output, and its error message starts
        // with the program name.
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.out.isEmpty());
        QVERIFY2(QString::fromLocal8Bit(run.err).contains(message), run.err.constData());
        QVERIFY(run.err.startsWith("duoscan: "));
    }

    // The report on standard output, in a file and from the in-process engine on
    // loaded files are one and the same text.
    void reportToStandardOutput()
    {
        // The environment variable TW_SHARED_DIR overrides the build-time default. Without pair
        // 007, a small pair that differs is written, so exit code 1 still holds.
        const QString root = qEnvironmentVariable("TW_SHARED_DIR", QStringLiteral(TW_SHARED_DIR))
            + QStringLiteral("/testdata/text-pairs/007");
        QString pathA = root + QStringLiteral("/a"), pathB = root + QStringLiteral("/b");
        if (!QFileInfo::exists(pathA)) {
            pathA = file(QStringLiteral("pa.txt"), "one\ntwo\nthree\nfour\n");
            pathB = file(QStringLiteral("pb.txt"), "one\n2\nthree\nfive\nsix\n");
        }
        const QString out = m_dir.filePath(QStringLiteral("std.txt"));
        const Run toFile = duoscan({"--report", out, pathA, pathB});
        const Run toStdout = duoscan({"--report", "-", pathA, pathB});
        QCOMPARE(toFile.exitCode, 1);
        QCOMPARE(toStdout.exitCode, 1);
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray fileReport = f.readAll();
        // The report must hold "Lines ", so three empty reports cannot pass the comparisons below.
        QVERIFY(fileReport.contains("Lines "));
        QCOMPARE(withoutFirstLine(toStdout.out), withoutFirstLine(fileReport));
        QCOMPARE(withoutFirstLine(fileReport), withoutFirstLine(inProcessReport(pathA, pathB, false)));
    }

    void latin1AndCaseAsInProcess()
    {
        // Latin-1 text with CRLF breaks against UTF-8 behind a byte-order mark with LF breaks.
        const QString pathA = file(QStringLiteral("l1.txt"), "Caf\xE9\r\nsame\r\nold\r\n");
        const QString pathB = file(QStringLiteral("u8.txt"), "\xEF\xBB\xBF" "caf\xC3\xA9\nsame\nnew\nmore\n");
        const Run run = duoscan({"--report", "-", "--ignore-case", pathA, pathB});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(withoutFirstLine(run.out), withoutFirstLine(inProcessReport(pathA, pathB, true)));
        // Report lines end in CRLF even where the second file uses LF; removed lines start with "-
        // " and added lines with "+ ".
        QVERIFY(run.out.contains("- old\r\n"));
        QVERIFY(run.out.contains("+ new\r\n+ more\r\n"));
        // The first lines count as equal under --ignore-case, so neither spelling is printed.
        QVERIFY(!run.out.contains("Caf"));
    }

    void streamedReportAsInProcess_data()
    {
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<bool>("ignoreCase");
        // Two lines of 3 << 20 bytes, 3 MiB each; two bytes at offset 100 are replaced in each.
        QByteArray longA(3 << 20, 'a'), longB = longA;
        longA.replace(100, 2, "\xC3\xA9");
        longB.replace(100, 2, "\xC3\x89");
        // The byte seven from the end differs, so the long lines stay different with case ignored
        // and the row gives the exit code 1 that every row here needs.
        longB[longB.size() - 7] = 'b';
        QTest::newRow("Latin-1 against UTF-8") << QByteArray("Caf\xE9\r\nsame\r\nold\r\n")
                                               << QByteArray("\xEF\xBB\xBF" "caf\xC3\xA9\nsame\nnew\n") << true;
        QTest::newRow("Latin-1 behind a byte-order mark") << QByteArray("\xEF\xBB\xBFna\xEFve\nx\n")
                                                          << QByteArray("naive\nx\n") << false;
        QTest::newRow("CR and mixed breaks") << QByteArray("a\rb\rc\r") << QByteArray("a\r\nB\nc\r") << false;
        QTest::newRow("NUL bytes") << QByteArray("x\0y\nz\n", 6) << QByteArray("x\0Y\nz\n", 6) << false;
        QTest::newRow("long lines beyond ASCII") << longA + "\nshort\n" << longB + "\nshort\n" << true;
        QTest::newRow("UTF-16, read whole") << QByteArray("\xFF\xFEo\0n\0e\0\n\0t\0w\0o\0\n\0", 18)
                                            << QByteArray("one\nthree\n") << false;
        // This row exists only when the shared test data is present.
        const QString pair = TestFiles::sharedTestData() + QStringLiteral("/text-pairs/041");
        if (QFileInfo::exists(pair + QStringLiteral("/a")))
            QTest::newRow("a real pair") << TestFiles::read(pair + QStringLiteral("/a"))
                                         << TestFiles::read(pair + QStringLiteral("/b")) << false;
    }

    // The files are read as streams, three times; the report is the one the
    // engine writes from the files held whole.
    void streamedReportAsInProcess()
    {
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        QFETCH(bool, ignoreCase);
        const QString pathA = file(QStringLiteral("sa.txt"), a), pathB = file(QStringLiteral("sb.txt"), b);
        const Run run = duoscan(QStringList{"--report", "-"} + (ignoreCase ? QStringList{"--ignore-case"} : QStringList())
                                + QStringList{pathA, pathB});
        // Every row of the data differs, so anything but 1 fails and prints the error output.
        QVERIFY2(run.exitCode == 1, run.err.constData());
        QCOMPARE(withoutFirstLine(run.out), withoutFirstLine(inProcessReport(pathA, pathB, ignoreCase)));
    }

    // Inputs that are FIFOs (as `duoscan --report - <(cmd1) <(cmd2)` hands them over)
    // are read once while their writers supply the data.
    void fifoInputs()
    {
        const QByteArray a = "one\ntwo\nthree\n", b = "one\n2\nthree\nfour\n";
        const QString fifoA = m_dir.filePath(QStringLiteral("in-a")), fifoB = m_dir.filePath(QStringLiteral("in-b"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifoA).constData(), 0600), 0);
        QCOMPARE(::mkfifo(QFile::encodeName(fifoB).constData(), 0600), 0);
        // Each writer blocks in open until a reader opens its FIFO, which is why the writers run
        // in their own threads before the program starts.
        auto writer = [](QString path, QByteArray bytes) {
            QFile f(path);
            if (f.open(QIODevice::WriteOnly))
                f.write(bytes);
        };
        std::thread wa(writer, fifoA, a), wb(writer, fifoB, b);
        const Run run = duoscan({"--report", "-", fifoA, fifoB});
        // When the program never opened a FIFO, its writer would still be waiting in open; a
        // non-blocking read open lets it go on, so the joins below cannot hang.
        release(fifoA, O_RDONLY);
        release(fifoB, O_RDONLY);
        wa.join();
        wb.join();
        QVERIFY2(run.exitCode == 1, run.err.constData());
        const Run plain = duoscan({"--report", "-", file(QStringLiteral("fa.txt"), a), file(QStringLiteral("fb.txt"), b)});
        // Only the bodies are compared, because the heading names the FIFO paths in one run and
        // fa.txt and fb.txt in the other.
        QCOMPARE(body(run.out), body(plain.out));
        // The last line of the second FIFO's data shows up, so its whole stream was read.
        QVERIFY(run.out.contains("+ four\r\n"));
    }

    // A regular report file is replaced; a FIFO is written into and stays a FIFO; a
    // symbolic link is followed and stays a link.
    void reportIntoSpecialFiles()
    {
        const QString pathA = file(QStringLiteral("sa.txt"), "x\n"), pathB = file(QStringLiteral("sb.txt"), "y\n");

        const QString fifo = m_dir.filePath(QStringLiteral("out-fifo"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QByteArray received;
        // The reader blocks in open until a writer comes, so it runs in its own thread while the
        // program writes.
        std::thread reader([&] {
            QFile f(fifo);
            if (f.open(QIODevice::ReadOnly))
                received = f.readAll();
        });
        const Run toFifo = duoscan({"--report", fifo, pathA, pathB});
        // Opening the write end without waiting frees the reader when the program never opened the
        // FIFO.
        release(fifo, O_WRONLY);
        reader.join();
        QVERIFY2(toFifo.exitCode == 1, toFifo.err.constData());
        QVERIFY(isFifo(fifo));
        QVERIFY(received.startsWith("Difference Report - "));

        // The target starts with the content "old", so a report at its start shows the write went
        // through the link.
        const QString target = file(QStringLiteral("target.txt"), "old");
        const QString link = m_dir.filePath(QStringLiteral("link.txt"));
        QVERIFY(QFile::link(target, link));
        const Run toLink = duoscan({"--report", link, pathA, pathB});
        QCOMPARE(toLink.exitCode, 1);
        QVERIFY(QFileInfo(link).isSymLink());
        QFile t(target);
        QVERIFY(t.open(QIODevice::ReadOnly));
        QVERIFY(t.readAll().startsWith("Difference Report - "));
    }

    // Every output name is relative to the per-row folder that refusedReportFiles creates.
    void refusedReportFiles_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("message");
        QTest::newRow("the first file") << "a.txt" << "one of the compared files";
        QTest::newRow("the second file") << "b.txt" << "one of the compared files";
        QTest::newRow("a link to a compared file") << "link-to-a" << "one of the compared files";
        QTest::newRow("a hard link to a compared file") << "hard-a" << "one of the compared files";
        QTest::newRow("a symbolic link loop") << "loop1" << "symbolic link loop";
        QTest::newRow("a folder") << "folder" << "folder";
    }

    // The report never lands on an input, and a link loop stays a link loop.
    void refusedReportFiles()
    {
        QFETCH(QString, output);
        QFETCH(QString, message);
        // One folder per row, named from the data tag with spaces turned into underscores (for
        // example "refused-the_first_file"), because QFile::link and ::link fail when the name
        // already exists.
        const QString root = m_dir.filePath(QStringLiteral("refused-") + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));
        QDir().mkpath(root + QStringLiteral("/folder"));
        const QString a = root + QStringLiteral("/a.txt"), b = root + QStringLiteral("/b.txt");
        TestFiles::write(a, "one\n");
        TestFiles::write(b, "two\n");
        QVERIFY(QFile::link(a, root + QStringLiteral("/link-to-a")));
        // hard-a is a second name for the same file as a.txt.
        QCOMPARE(::link(QFile::encodeName(a).constData(), QFile::encodeName(root + QStringLiteral("/hard-a")).constData()), 0);
        // loop1 points to loop2 and loop2 to loop1, so neither resolves.
        QVERIFY(QFile::link(root + QStringLiteral("/loop2"), root + QStringLiteral("/loop1")));
        QVERIFY(QFile::link(root + QStringLiteral("/loop1"), root + QStringLiteral("/loop2")));
        const Run run = duoscan({"--report", root + QLatin1Char('/') + output, a, b});
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(QString::fromLocal8Bit(run.err).contains(message), run.err.constData());
        // After the refusal both inputs keep their content and both loop entries are still links.
        QCOMPARE(TestFiles::read(a), QByteArray("one\n"));
        QCOMPARE(TestFiles::read(b), QByteArray("two\n"));
        QVERIFY(QFileInfo(root + QStringLiteral("/loop1")).isSymLink());
        QVERIFY(QFileInfo(root + QStringLiteral("/loop2")).isSymLink());
    }

    // A report written into one of the compared folders would change what it reports on.
    void reportInsideAComparedFolder()
    {
        const QString root = m_dir.filePath(QStringLiteral("inside"));
        DuoscanProcess::writeTree(root + QStringLiteral("/one"), {{"x.txt", "1\n"}});
        DuoscanProcess::writeTree(root + QStringLiteral("/two"), {{"x.txt", "2\n"}});
        const QString out = root + QStringLiteral("/two/report.txt");
        const Run run = duoscan({"--report", out, root + QStringLiteral("/one"), root + QStringLiteral("/two")});
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.err.contains("inside a compared folder"));
        // The report file is not created.
        QVERIFY(!QFileInfo::exists(out));
    }

    // One row feeds an endless stream of lines through standard input; the other reads /dev/zero,
    // endless NUL bytes with no line break.
    void endlessInputs_data()
    {
        QTest::addColumn<bool>("pipe");
        QTest::newRow("yes through a pipe") << true;
        QTest::newRow("the zero device") << false;
    }

    // An input that never ends stops with "memory exhausted", as GNU diff says,
    // rather than taking the machine's memory first.
    void endlessInputs()
    {
        QFETCH(bool, pipe);
        const QString other = file(QStringLiteral("endless-other.txt"), "y\n");
        QProcess yes, program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        program.setProcessEnvironment(env);
        // With an address space of 1 << 30 bytes, 1 GiB, the program runs out of memory long
        // before the machine does.
        program.setChildProcessModifier(limitMemory(rlim_t(1) << 30));
        if (pipe) {
            // The standard output of yes becomes the program's standard input, read through
            // /dev/stdin.
            yes.setStandardOutputProcess(&program);
            yes.start(QStringLiteral("yes"), QStringList());
        }
        program.start(DuoscanProcess::program(),
                      {"--report", "-", pipe ? QStringLiteral("/dev/stdin") : QStringLiteral("/dev/zero"), other});
        // QVERIFY fails when the program has not finished within 120 seconds.
        QVERIFY(program.waitForFinished(120000));
        if (pipe) {
            // yes never ends by itself, so it is killed once the program is done.
            yes.kill();
            yes.waitForFinished();
        }
        // A normal exit means the program stopped itself with code 2 instead of being killed by a
        // signal, and its whole error output is exactly the one message.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 2);
        QCOMPARE(program.readAllStandardError(), QByteArray("duoscan: memory exhausted\n"));
    }

    // Two files of one long line each are read as streams: they need little memory.
    void longLinesStayInBounds()
    {
        // One line of 24 << 20 bytes, 24 MiB, with no line break; the second file differs only in
        // its middle byte.
        QByteArray line(24 << 20, 'x');
        const QString a = file(QStringLiteral("long-a.txt"), line);
        line[line.size() / 2] = 'y';
        const QString b = file(QStringLiteral("long-b.txt"), line);
        const QString out = m_dir.filePath(QStringLiteral("long-report.txt"));
        // A 160 << 20 byte address space, 160 MiB, cannot hold both 24 MiB lines several times
        // over.
        const Run run = DuoscanProcess::run({"--report", out, a, b}, QString(), limitMemory(rlim_t(160) << 20));
        QVERIFY2(run.exitCode == 1, run.err.constData());
        QFile report(out);
        QVERIFY(report.open(QIODevice::ReadOnly));
        // The report is larger than both lines together, so both long lines appear in it.
        QVERIFY(report.size() > 2 * line.size());
        // The 48 MiB of inputs and the report are removed here instead of staying until m_dir goes
        // away.
        QVERIFY(QFile::remove(a) && QFile::remove(b) && QFile::remove(out));
    }

    void help()
    {
        const Run run = duoscan({"--help"});
        QCOMPARE(run.exitCode, 0);
        // Each word must appear in the help text; a missing one is named in the failure message.
        for (const char *word : {"--report OUT", "--ignore-case", "--ignore-blanks", "--diffs-only", "--unified[=N]",
                                 "--exclude PATTERN", "--no-default-excludes", "DIR1 DIR2", "FILE1 FILE2", "--version",
                                 "standard output", "0 when", "1 when", "2 on trouble", "memory exhausted"})
            QVERIFY2(run.out.contains(word), word);
    }

    void version()
    {
        const Run run = duoscan({"--version"});
        QCOMPARE(run.exitCode, 0);
        // The output is one line: the name, then three numbers joined by dots, then a line break,
        // as in "Duoscan 1.2.3\n".
        QVERIFY2(QRegularExpression(QStringLiteral("^Duoscan \\d+\\.\\d+\\.\\d+\n$")).match(QString::fromUtf8(run.out)).hasMatch(),
                 run.out.constData());
        QVERIFY(run.err.isEmpty());
    }
};

// Builds main without a GUI application object.
QTEST_GUILESS_MAIN(tst_DuoscanCommandLine)
#include "tst_DuoscanCommandLine.moc"
