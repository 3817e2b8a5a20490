// Save All killed at any moment leaves every file whole, old or new; a save that
// cannot write leaves every old file and says so.
#include "ProjectTestSupport.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <csignal>
#include <unistd.h>

using namespace ProjectTest;

namespace {

const QString helper = QStringLiteral(TW_BINARY_DIR "/tests/tw_save_helper");

// Every file below root by its path relative to root.
QMap<QString, QByteArray> files(const QString &root)
{
    QMap<QString, QByteArray> result;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        result.insert(path.mid(root.size()), readFile(path));
    }
    return result;
}

int runHelper(const QStringList &args, QString *err = nullptr)
{
    QProcess p;
    p.start(helper, args);
    if (!p.waitForFinished(120000))
        return -1;
    if (err)
        *err = QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace

class TestCrashSafety : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_old;                      // the project before saving
    QMap<QString, QByteArray> m_before; // its files
    QMap<QString, QByteArray> m_after;  // the files after a completed save
    qint64 m_saveMs = 0;

    // A fresh copy of the old project.
    QString freshCopy(const QString &name)
    {
        const QString root = m_dir.filePath(name);
        copyTree(m_old, root);
        return root;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_old = m_dir.filePath(QStringLiteral("old"));
        QDir().mkpath(m_old);
        QCOMPARE(runHelper({QStringLiteral("generate"), m_old, QStringLiteral("4000")}), 0);
        // Line ends a colleague's checkout may have: every file read as CR LF is
        // written back with LF, so a save changes every project file.
        QDirIterator it(m_old + QStringLiteral("/.tws"), QDir::Files | QDir::Hidden);
        while (it.hasNext()) {
            const QString path = it.next();
            QByteArray bytes = readFile(path);
            bytes.replace("\n", "\r\n");
            writeFile(path, bytes);
        }
        // Content files no item owns: a full save deletes them.
        for (const char *orphan : {"{11111111-1111-4111-8111-111111111111}", "{22222222-2222-4222-8222-222222222222}"})
            writeFile(m_old + QStringLiteral("/.tws/Files/") + QLatin1String(orphan), "orphan");
        m_before = files(m_old);

        const QString done = freshCopy(QStringLiteral("done"));
        QProcess p;
        p.start(helper, {QStringLiteral("save"), done});
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitCode(), 0);
        const QByteArray out = p.readAllStandardOutput();
        m_saveMs = out.mid(out.indexOf("saved ") + 6).trimmed().toLongLong();
        m_after = files(done);
        int changed = 0;
        for (auto it = m_before.cbegin(); it != m_before.cend(); ++it)
            changed += m_after.value(it.key()) != it.value();
        QVERIFY2(changed >= 10, "the save changes too few files to show anything");
        qInfo("%lld files, %d changed by a save that takes %lld ms", qint64(m_before.size()), changed, m_saveMs);
    }

    void killedSaveLeavesOldOrNewFiles()
    {
        QRandomGenerator rng(QRandomGenerator::global()->generate());
        int landedInside = 0;
        const int trials = 50;
        // The save's length was measured once; when the machine gets quieter the save
        // gets shorter, so a kill that came too late draws the next delays from less.
        double delayScale = 1.1;
        for (int trial = 0; trial < trials; ++trial) {
            const QString root = freshCopy(QStringLiteral("trial%1").arg(trial));
            QProcess p;
            p.start(helper, {QStringLiteral("save"), root});
            QVERIFY(p.waitForStarted());
            // Wait until the save begins, then kill it somewhere inside it.
            QVERIFY(p.waitForReadyRead(120000));
            const qint64 delayUs = qint64(rng.bounded(double(qMax<qint64>(m_saveMs, 1)) * 1000.0 * delayScale));
            QThread::usleep(quint64(delayUs));
            ::kill(pid_t(p.processId()), SIGKILL);
            QVERIFY(p.waitForFinished(30000));
            if (p.exitStatus() == QProcess::CrashExit)
                ++landedInside;
            else
                delayScale *= 0.8;

            const QMap<QString, QByteArray> now = files(root);
            for (auto it = m_before.cbegin(); it != m_before.cend(); ++it) {
                const bool isOld = now.contains(it.key()) && now.value(it.key()) == it.value();
                const bool isNew = m_after.contains(it.key()) ? now.contains(it.key()) && now.value(it.key()) == m_after.value(it.key())
                                                              : !now.contains(it.key());
                QVERIFY2(isOld || isNew, qPrintable(QStringLiteral("trial %1: %2 is neither old nor new (%3 bytes)")
                                                         .arg(trial).arg(it.key()).arg(now.value(it.key()).size())));
            }
            for (auto it = m_after.cbegin(); it != m_after.cend(); ++it)
                if (!m_before.contains(it.key()) && now.contains(it.key()))
                    QCOMPARE(now.value(it.key()), it.value());
            // The atomic writes keep their temporaries unnamed until they are complete
            // (O_TMPFILE). Replacing a file still takes a named link for a moment
            // (Linux cannot link over a name), so a kill in that moment leaves a
            // complete copy "NAME.XXXXXX" beside the file, never a partial one.
            static const QRegularExpression linkName(QStringLiteral("^(.+)\\.[A-Za-z0-9]{6}$"));
            for (auto it = now.cbegin(); it != now.cend(); ++it) {
                if (m_before.contains(it.key()) || m_after.contains(it.key()))
                    continue;
                const QString target = linkName.match(it.key()).captured(1);
                QVERIFY2(!target.isEmpty() && m_after.value(target) == it.value(),
                         qPrintable(QStringLiteral("trial %1: %2 was left behind").arg(trial).arg(it.key())));
            }
            QDir(root).removeRecursively();
        }
        qInfo("%d of %d kills landed before the save had finished", landedInside, trials);
        QVERIFY2(landedInside >= trials / 2, "the kills missed the save; it got too fast for this test");
    }

    void saveIntoReadOnlyFolderKeepsOldFiles()
    {
        const QString root = freshCopy(QStringLiteral("readonly"));
        QStringList args{QStringLiteral("save"), root};
        if (::geteuid() == 0) {
            // Permissions do not stop root: save as nobody, to whom the copy is read-only.
            QFile::setPermissions(m_dir.path(), QFile::permissions(m_dir.path()) | QFileDevice::ExeOther | QFileDevice::ReadOther);
            args << QStringLiteral("--as-nobody");
        } else {
            for (const QString &folder : {root + QStringLiteral("/.tws"), root + QStringLiteral("/.tws/Files")})
                QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        QString err;
        const int rc = runHelper(args, &err);
        for (const QString &folder : {root + QStringLiteral("/.tws"), root + QStringLiteral("/.tws/Files")})
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(rc, 1);
        QVERIFY2(err.contains(QStringLiteral("Unable to write")), qPrintable(err));
        QCOMPARE(files(root), m_before);
    }
};

QTEST_GUILESS_MAIN(TestCrashSafety)
#include "tst_crashsafety.moc"
