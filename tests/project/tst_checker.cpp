#include "ProjectChecker.h"
#include "ProjectTestSupport.h"
#include "ScriptedUserInteraction.h"

#include <QProcess>
#include <QTest>

using namespace ProjectTest;

class TestChecker : public QObject
{
    Q_OBJECT

private:
    static QString sample() { return QStringLiteral(TW_SOURCE_DIR "/examples/sample"); }

    // Every file below root with its bytes, to prove a check changes nothing.
    static QMap<QString, QByteArray> snapshot(const QString &root)
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files.insert(path, readFile(path));
        }
        return files;
    }

    static void replaceIn(const QString &path, const QByteArray &from, const QByteArray &to)
    {
        QByteArray bytes = readFile(path);
        QVERIFY2(bytes.contains(from), qPrintable(path));
        bytes.replace(from, to);
        writeFile(path, bytes);
    }

    static int runProgram(const QString &root, QString *output)
    {
        QProcess process;
        process.start(QStringLiteral(TW_RUNTIME_DIR "/tarnwell"), {QStringLiteral("--check"), root});
        if (!process.waitForFinished(60000))
            return -1;
        *output = QString::fromUtf8(process.readAllStandardOutput());
        return process.exitCode();
    }

private slots:
    void initTestCase() { initFolders(); }

    void sampleIsSound()
    {
        QTemporaryDir dir;
        const QString root = dir.filePath(QStringLiteral("sample"));
        copyTree(sample(), root);
        const auto before = snapshot(root);
        ProjectChecker checker(root);
        QCOMPARE(checker.Run(), ProjectChecker::Sound);
        QVERIFY2(checker.Problems().isEmpty(), qPrintable(checker.Problems().join('\n')));
        QVERIFY(checker.Report().contains(QStringLiteral("participants.xml: 3 items")));
        QVERIFY(checker.Report().contains(QStringLiteral("tasks.xml: 4 items")));
        QCOMPARE(checker.Report().size(), 13);
        QCOMPARE(snapshot(root), before);

        QString output;
        QCOMPARE(runProgram(root, &output), 0);
        QVERIFY(output.contains(QStringLiteral("The project is sound.")));
        QCOMPARE(snapshot(root), before);
    }

    void mergeDamageIsReported()
    {
        QTemporaryDir dir;
        const QString root = dir.filePath(QStringLiteral("sample"));
        copyTree(sample(), root);
        const QString store = root + QStringLiteral("/.tws/");
        ScriptedUserInteraction ui;
        TProject p;
        QVERIFY(p.OpenProject(root));
        const QByteArray milestone = Xml::formatGuid(static_cast<TTaskList *>(p.TaskLists->Item(0))->MilestoneUid).toLatin1();
        const QByteArray author = Xml::formatGuid(p.Documents->Document(0)->AuthorUid).toLatin1();
        const QByteArray folder = Xml::formatGuid(p.Roadmaps->Item(0)->FolderUid()).toLatin1();
        const QByteArray taskUid = Xml::formatGuid(p.TaskLists->Item(1)->Uid()).toLatin1();
        const QByteArray gone("{99999999-9999-4999-8999-999999999999}");

        // A broken reference of each kind, a duplicated uid, a malformed file and an orphan.
        replaceIn(store + QStringLiteral("tasks.xml"), "milestone=\"" + milestone + "\"", "milestone=\"" + gone + "\"");
        replaceIn(store + QStringLiteral("devdocu.xml"), "author=\"" + author + "\"", "author=\"" + gone + "\"");
        replaceIn(store + QStringLiteral("folders.xml"), "guid=\"" + folder + "\"", "guid=\"{88888888-8888-4888-8888-888888888888}\"");
        replaceIn(store + QStringLiteral("issues.xml"), "</issues>", "   <issue-list uid=\"" + taskUid + "\" milestone=\"\"/>\n</issues>");
        writeFile(store + QStringLiteral("development.xml"), "<?xml version=\"1.0\"?>\n<development>\n<dev>\n</development>\n");
        QDir().mkpath(store + QStringLiteral("Files"));
        writeFile(store + QStringLiteral("Files/{77777777-7777-4777-8777-777777777777}"), "orphan");
        writeFile(store + QStringLiteral("Files/readme.txt"), "not a content file");
        const auto before = snapshot(root);

        ProjectChecker checker(root);
        QCOMPARE(checker.Run(), ProjectChecker::ProblemsFound);
        const QString all = checker.Problems().join('\n');
        QVERIFY2(all.contains(QStringLiteral("development.xml: not well-formed")) && all.contains(QStringLiteral("line 4")), qPrintable(all));
        QVERIFY2(all.contains(QStringLiteral("tasks.xml: <tasklist> \"Sprint 1\"")) && all.contains(QStringLiteral("milestone ") + QLatin1String(gone)), qPrintable(all));
        QVERIFY2(all.contains(QStringLiteral("devdocu.xml: <document> \"Requirements\"")) && all.contains(QStringLiteral("who is no participant")), qPrintable(all));
        QVERIFY2(all.contains(QStringLiteral("roadmaps.xml: <roadmap> \"Release 1.0\"")) && all.contains(QStringLiteral("does not exist")), qPrintable(all));
        QVERIFY2(all.contains(QStringLiteral("has the same uid as an item of tasks.xml")), qPrintable(all));
        QVERIFY2(all.contains(QStringLiteral("Files/{77777777-7777-4777-8777-777777777777}: content file of no item")), qPrintable(all));
        QVERIFY(!all.contains(QStringLiteral("readme.txt")));
        QVERIFY(checker.Report().contains(QStringLiteral("development.xml: not read")));
        QVERIFY(checker.Report().contains(QStringLiteral("tasks.xml: 4 items")));
        QCOMPARE(snapshot(root), before);

        QString output;
        QCOMPARE(runProgram(root, &output), 1);
        QCOMPARE(output.count(QStringLiteral("problem: ")), checker.Problems().size());
        QCOMPARE(snapshot(root), before);
    }

    void noProject()
    {
        QTemporaryDir dir;
        ProjectChecker checker(dir.path());
        QCOMPARE(checker.Run(), ProjectChecker::NoProject);
        QString output;
        QCOMPARE(runProgram(dir.path(), &output), 2);
        QVERIFY(QDir(dir.path()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestChecker)
#include "tst_checker.moc"
