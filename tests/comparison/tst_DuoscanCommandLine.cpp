#include "TDiff.h"
#include "TDiffReport.h"
#include "TDiffRows.h"
#include "TTextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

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
        TDiffRows rows;
        rows.build(diff.Changes(), qint32(h1.size()), qint32(h2.size()), false);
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
        QVERIFY(run.out.contains("- old\r\n+ new\r\n"));
        QVERIFY(!run.out.contains("Caf"));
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
