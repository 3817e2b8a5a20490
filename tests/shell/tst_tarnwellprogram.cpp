#include <QProcess>
#include <QTest>

// The program as a user starts it.
class TestTarnwellProgram : public QObject
{
    Q_OBJECT
private slots:
    void withoutDisplaySaysSoAndFails();
    void helpListsUsage();
};

static const QString program = QStringLiteral(TW_RUNTIME_DIR "/tarnwell");

void TestTarnwellProgram::withoutDisplaySaysSoAndFails()
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    p.setProcessEnvironment(env);
    p.start(program, {});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 2);
    QVERIFY(p.readAllStandardError().contains("no display"));
}

void TestTarnwellProgram::helpListsUsage()
{
    QProcess p;
    p.start(program, {"--help"});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    QVERIFY(p.readAllStandardOutput().contains("PROJECT_ROOT"));
}

QTEST_GUILESS_MAIN(TestTarnwellProgram)
#include "tst_tarnwellprogram.moc"
