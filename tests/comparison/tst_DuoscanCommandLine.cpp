#include "TDiff.h"
#include "TDiffReport.h"
#include "TDiffRows.h"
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
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

struct Run
{
    int exitCode = -1;
    QByteArray out, err;
};

// The report without its first line (which holds the time it was written).
QByteArray withoutFirstLine(const QByteArray &report)
{
    return report.mid(report.indexOf('\n') + 1);
}

// The report after its heading (time, paths and dates).
QByteArray body(const QByteArray &report)
{
    qsizetype at = 0;
    for (int i = 0; i < 8 && at >= 0; ++i)
        at = report.indexOf('\n', at) + 1;
    return report.mid(at);
}

bool isFifo(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// Opens the other end of a FIFO without waiting, so that a thread blocked in
// opening it goes on (when the program under test never opened it).
void release(const QString &path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_NONBLOCK);
    if (fd >= 0)
        ::close(fd);
}

} // namespace

class tst_DuoscanCommandLine : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // Runs duoscan without any display.
    static Run duoscan(const QStringList &arguments)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(TW_RUNTIME_DIR "/duoscan"), arguments);
        Run run;
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
            return run;
        run.exitCode = p.exitCode();
        run.out = p.readAllStandardOutput();
        run.err = p.readAllStandardError();
        return run;
    }

    // The report the engine writes in process from files loaded whole.
    static QByteArray inProcessReport(const QString &path1, const QString &path2, bool ignoreCase)
    {
        TTextFile f1, f2;
        if (!f1.load(path1) || !f2.load(path2))
            return {};
        const auto h1 = f1.hashLines(ignoreCase, false), h2 = f2.hashLines(ignoreCase, false);
        TDiff diff;
        diff.Compare(h1.data(), h2.data(), qint32(h1.size()), qint32(h2.size()));
        std::vector<TDiffChange> changes = diff.Changes();
        PairSimilarLines(changes, f1, f2);
        TDiffRows rows;
        rows.build(changes, qint32(h1.size()), qint32(h2.size()), false);
        TDiffReportHeader header;
        header.Path1 = QFileInfo(path1).absoluteFilePath();
        header.Path2 = QFileInfo(path2).absoluteFilePath();
        header.Modified1 = f1.lastModified();
        header.Modified2 = f2.lastModified();
        header.Created = QDateTime::currentDateTime();
        header.Locale = QLocale::system();
        return TDiffReport::text(header, rows, TDiffReport::fileText(rows, f1, f2));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QFileInfo(QStringLiteral(TW_RUNTIME_DIR "/duoscan")).isExecutable());
        // A FIFO whose reader went away must not kill the test.
        std::signal(SIGPIPE, SIG_IGN);
    }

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
        QFile::remove(out);
        const Run run = duoscan(QStringList{"--report", out} + options + QStringList{pathA, pathB});
        QVERIFY2(run.exitCode == exitCode, run.err.constData());
        QVERIFY(run.err.isEmpty());
        QFile report(out);
        QVERIFY(report.open(QIODevice::ReadOnly));
        QVERIFY(report.readAll().startsWith("Difference Report - "));
    }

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
        for (QString &arg : arguments)
            if (arg.startsWith(u'@'))
                arg = m_dir.filePath(arg.mid(1));
        const Run run = duoscan(arguments);
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.out.isEmpty());
        QVERIFY2(QString::fromLocal8Bit(run.err).contains(message), run.err.constData());
        QVERIFY(run.err.startsWith("duoscan: "));
    }

    // The report on standard output, in a file and from the in-process engine on
    // loaded files are one and the same text.
    void reportToStandardOutput()
    {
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
        QVERIFY(fileReport.contains("Lines "));
        QCOMPARE(withoutFirstLine(toStdout.out), withoutFirstLine(fileReport));
        QCOMPARE(withoutFirstLine(fileReport), withoutFirstLine(inProcessReport(pathA, pathB, false)));
    }

    void latin1AndCaseAsInProcess()
    {
        const QString pathA = file(QStringLiteral("l1.txt"), "Caf\xE9\r\nsame\r\nold\r\n");
        const QString pathB = file(QStringLiteral("u8.txt"), "\xEF\xBB\xBF" "caf\xC3\xA9\nsame\nnew\nmore\n");
        const Run run = duoscan({"--report", "-", "--ignore-case", pathA, pathB});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(withoutFirstLine(run.out), withoutFirstLine(inProcessReport(pathA, pathB, true)));
        QVERIFY(run.out.contains("- old\r\n"));
        QVERIFY(run.out.contains("+ new\r\n+ more\r\n"));
        QVERIFY(!run.out.contains("Caf"));
    }

    // Inputs that are FIFOs (as `duoscan --report - <(cmd1) <(cmd2)` hands them over)
    // are read once while their writers supply the data.
    void fifoInputs()
    {
        const QByteArray a = "one\ntwo\nthree\n", b = "one\n2\nthree\nfour\n";
        const QString fifoA = m_dir.filePath(QStringLiteral("in-a")), fifoB = m_dir.filePath(QStringLiteral("in-b"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifoA).constData(), 0600), 0);
        QCOMPARE(::mkfifo(QFile::encodeName(fifoB).constData(), 0600), 0);
        auto writer = [](QString path, QByteArray bytes) {
            QFile f(path);
            if (f.open(QIODevice::WriteOnly))
                f.write(bytes);
        };
        std::thread wa(writer, fifoA, a), wb(writer, fifoB, b);
        const Run run = duoscan({"--report", "-", fifoA, fifoB});
        release(fifoA, O_RDONLY);
        release(fifoB, O_RDONLY);
        wa.join();
        wb.join();
        QVERIFY2(run.exitCode == 1, run.err.constData());
        const Run plain = duoscan({"--report", "-", file(QStringLiteral("fa.txt"), a), file(QStringLiteral("fb.txt"), b)});
        QCOMPARE(body(run.out), body(plain.out));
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
        std::thread reader([&] {
            QFile f(fifo);
            if (f.open(QIODevice::ReadOnly))
                received = f.readAll();
        });
        const Run toFifo = duoscan({"--report", fifo, pathA, pathB});
        release(fifo, O_WRONLY);
        reader.join();
        QVERIFY2(toFifo.exitCode == 1, toFifo.err.constData());
        QVERIFY(isFifo(fifo));
        QVERIFY(received.startsWith("Difference Report - "));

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

    void help()
    {
        const Run run = duoscan({"--help"});
        QCOMPARE(run.exitCode, 0);
        for (const char *word : {"--report OUT", "--ignore-case", "--ignore-blanks", "--diffs-only",
                                 "FILE1 FILE2", "--version", "standard output", "0 when", "1 when", "2 on trouble"})
            QVERIFY2(run.out.contains(word), word);
    }

    void version()
    {
        const Run run = duoscan({"--version"});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(QRegularExpression(QStringLiteral("^Duoscan \\d+\\.\\d+\\.\\d+\n$")).match(QString::fromUtf8(run.out)).hasMatch(),
                 run.out.constData());
        QVERIFY(run.err.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_DuoscanCommandLine)
#include "tst_DuoscanCommandLine.moc"
