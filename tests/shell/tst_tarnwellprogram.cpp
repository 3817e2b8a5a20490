/*
 * Starts the built tarnwell executable as a separate process and checks its exit code and output
 * streams. Without any display it must exit with code 2 and say so, and --help must print usage.
 * The options that open no window (help, version, check) must work with every display variable
 * removed. Paths come from the TW_RUNTIME_DIR, TW_SOURCE_DIR and TW_BINARY_DIR macros.
 */
#include <QProcess>
#include <QTest>

// The program as a user starts it.
class TestTarnwellProgram : public QObject
{
    Q_OBJECT
private slots:
    void withoutDisplaySaysSoAndFails();
    void helpListsUsage();
    void formsWithoutWindowNeedNoDisplay_data();
    void formsWithoutWindowNeedNoDisplay();
};

static const QString program = QStringLiteral(TW_RUNTIME_DIR "/tarnwell");

void TestTarnwellProgram::withoutDisplaySaysSoAndFails()
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With all three variables removed, Qt has neither a display nor a platform override to fall
    // back on.
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    p.setProcessEnvironment(env);
    p.start(program, {});
    // Waits up to 30 seconds, so a program that never exits fails the test instead of hanging it.
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 2);
    QVERIFY(p.readAllStandardError().contains("no display"));
}

void TestTarnwellProgram::helpListsUsage()
{
    QProcess p;
    // Runs with the inherited environment, unlike the other cases.
    p.start(program, {"--help"});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    QVERIFY(p.readAllStandardOutput().contains("PROJECT_ROOT"));
}

static QProcessEnvironment withoutDisplay()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    return env;
}

void TestTarnwellProgram::formsWithoutWindowNeedNoDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    const QString sample = QStringLiteral(TW_SOURCE_DIR "/examples/sample");
    QTest::newRow("help") << QStringList{"--help"} << 0 << "tarnwell --check ROOT" << "";
    // --help still wins when it follows --check with no root given.
    QTest::newRow("check then help") << QStringList{"--check", "--help"} << 0 << "tarnwell --check ROOT" << "";
    QTest::newRow("version") << QStringList{"--version"} << 0 << "Tarnwell Workbench " << "";
    QTest::newRow("check ROOT") << QStringList{"--check", sample} << 0 << "The project is sound." << "";
    QTest::newRow("check=ROOT") << QStringList{"--check=" + sample} << 0 << "The project is sound." << "";
    QTest::newRow("check an empty path") << QStringList{"--check", ""} << 2 << "" << "empty path";
    QTest::newRow("unknown option") << QStringList{"--oops"} << 2 << "" << "tarnwell --help";
    // The build folder holds no project, so the check exits with code 2.
    QTest::newRow("check no project") << QStringList{"--check", TW_BINARY_DIR} << 2 << "" << "no project found";
}

void TestTarnwellProgram::formsWithoutWindowNeedNoDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QProcess p;
    p.setProcessEnvironment(withoutDisplay());
    p.start(program, arguments);
    QVERIFY(p.waitForFinished(30000));
    const QString stdOut = QString::fromUtf8(p.readAllStandardOutput());
    const QString stdErr = QString::fromUtf8(p.readAllStandardError());
    QCOMPARE(p.exitCode(), exitCode);
    // An empty expectation means the stream must be empty, not that it goes unchecked.
    if (out.isEmpty())
        QVERIFY2(stdOut.isEmpty(), qPrintable(stdOut));
    else
        QVERIFY2(stdOut.contains(out), qPrintable(stdOut));
    if (err.isEmpty())
        QVERIFY2(stdErr.isEmpty(), qPrintable(stdErr));
    else
        QVERIFY2(stdErr.contains(err), qPrintable(stdErr));
}

QTEST_GUILESS_MAIN(TestTarnwellProgram)
#include "tst_tarnwellprogram.moc"
