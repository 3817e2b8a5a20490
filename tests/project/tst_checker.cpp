#include "ProjectChecker.h"
#include "ProjectTestSupport.h"
#include "ScriptedUserInteraction.h"

#include <QProcess>
#include <sys/stat.h>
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

    // Names, types and the bytes of regular files: reading a FIFO would block.
    static QMap<QString, QByteArray> snapshotNames(const QString &root)
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QFileInfo fi(path);
            files.insert(path, fi.isSymLink() ? "link " + fi.symLinkTarget().toUtf8()
                               : fi.isFile()  ? readFile(path)
                                              : QByteArray("special"));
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

    static int runProgram(const QString &root, QString *output, QString *errors = nullptr)
    {
        QProcess process;
        process.start(QStringLiteral(TW_RUNTIME_DIR "/tarnwell"), {QStringLiteral("--check"), root});
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            return -1;
        }
        *output = QString::fromUtf8(process.readAllStandardOutput());
        if (errors)
            *errors = QString::fromUtf8(process.readAllStandardError());
        return process.exitCode();
    }

    static QString copySample(const QTemporaryDir &dir)
    {
        const QString root = dir.filePath(QStringLiteral("sample"));
        copyTree(sample(), root);
        return root;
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
        QVERIFY(checker.Report().contains(QStringLiteral("Files: 17 content files checked")));
        QCOMPARE(checker.Report().size(), 16);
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
        QString output, errors;
        QCOMPARE(runProgram(dir.path(), &output, &errors), 2);
        QVERIFY2(output.isEmpty(), qPrintable(output));
        QVERIFY2(errors.contains(QStringLiteral("no project found")), qPrintable(errors));
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    // What a bad merge or a hostile repository can put in a store: each is its own
    // problem line, nothing blocks, nothing is written.
    void hostileStoreIsReported()
    {
        QTemporaryDir dir;
        const QString root = copySample(dir);
        const QString store = root + QStringLiteral("/.tws/");
        QString taskContent, issueContent, worklist;
        QByteArray participant;
        {
            ScriptedUserInteraction ui;
            TProject p;
            QVERIFY(p.OpenProject(root));
            taskContent = p.TaskLists->Item(0)->ContentFile();
            issueContent = p.IssueLists->Item(0)->ContentFile();
            worklist = p.Participants->Item(0)->ContentFile();
            participant = Xml::formatGuid(p.Participants->Item(1)->Uid()).toLatin1();
        }

        replaceIn(store + QStringLiteral("code_reviews.xml"), " status=", QByteArray(" sta\0tus=", 9));
        replaceIn(store + QStringLiteral("roadmaps.xml"), "milestone=\"{", "milestone=\"{not-a-guid");
        replaceIn(store + QStringLiteral("folders.xml"), "parent=\"{F079F869", "parent=\"F079F869-");
        replaceIn(store + QStringLiteral(".project"), "twproject>", "project>");
        writeFile(store + QStringLiteral("styles.ini"), "[Normal]\nTSFontName=Arial\n<<<<<<< HEAD\n");
        writeFile(store + QStringLiteral(".editors"), "garbage\n{99999999-9999-4999-8999-999999999999}\n" + participant + "\n");
        writeFile(taskContent, "<?xml version=\"1.0\"?>\n\n<issues/>\n");
        QFile::remove(issueContent);
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), issueContent));
        QFile::remove(worklist);
        QCOMPARE(::mkfifo(QFile::encodeName(worklist).constData(), 0600), 0);
        QFile::remove(store + QStringLiteral("packages.xml"));
        QCOMPARE(::mkfifo(QFile::encodeName(store + QStringLiteral("packages.xml")).constData(), 0600), 0);
        const auto before = snapshotNames(root);

        ProjectChecker checker(root);
        QCOMPARE(checker.Run(), ProjectChecker::ProblemsFound);
        const QStringList problems = checker.Problems();
        const QString all = problems.join('\n');
        auto has = [&](const QString &file, const QString &part) {
            for (const QString &line : problems)
                if (line.startsWith(file) && line.contains(part))
                    return true;
            return false;
        };
        QVERIFY2(has(QStringLiteral("code_reviews.xml: not well-formed"), QStringLiteral("control character in the attribute name")), qPrintable(all));
        QVERIFY2(has(QStringLiteral("roadmaps.xml: <roadmap>"), QStringLiteral("milestone=\"{not-a-guid")), qPrintable(all));
        QVERIFY2(has(QStringLiteral("folders.xml: <folder> \"Done\""), QStringLiteral("parent=\"F079F869-")), qPrintable(all));
        QVERIFY2(has(QStringLiteral(".project: root element <project> instead of <twproject>"), QString()), qPrintable(all));
        QVERIFY2(has(QStringLiteral("styles.ini: line 3"), QStringLiteral("<<<<<<< HEAD")), qPrintable(all));
        QVERIFY2(has(QStringLiteral(".editors: line 1 \"garbage\" is not a GUID"), QString()), qPrintable(all));
        QVERIFY2(has(QStringLiteral(".editors: line 2"), QStringLiteral("does not exist")), qPrintable(all));
        QVERIFY2(has(QStringLiteral("Files/"), QStringLiteral("has the root element <issues> instead of <tasks>")), qPrintable(all));
        QVERIFY2(has(QStringLiteral("Files/"), QStringLiteral("cannot be read: it is not a regular file")), qPrintable(all));
        QVERIFY2(has(QStringLiteral("packages.xml: cannot be read: it is not a regular file"), QString()), qPrintable(all));
        QCOMPARE(all.count(QStringLiteral("is not a regular file")), 3);
        QVERIFY2(!has(QStringLiteral(".editors: line 3"), QString()), qPrintable(all));
        QCOMPARE(snapshotNames(root), before);

        // The program prints every line, the NUL as an escape.
        QString output;
        QCOMPARE(runProgram(root, &output), 1);
        QCOMPARE(output.count(QStringLiteral("problem: ")), problems.size());
        QVERIFY2(output.contains(QStringLiteral("sta\\0tus")), qPrintable(output));
        QVERIFY(!output.contains(QChar(0)));
        QCOMPARE(snapshotNames(root), before);
    }

    void missingFoldersWhileItemsNameFolders_data()
    {
        QTest::addColumn<bool>("asDirectory");
        QTest::newRow("missing") << false;
        QTest::newRow("a directory") << true;
    }

    void missingFoldersWhileItemsNameFolders()
    {
        QFETCH(bool, asDirectory);
        QTemporaryDir dir;
        const QString root = copySample(dir);
        const QString folders = root + QStringLiteral("/.tws/folders.xml");
        QVERIFY(QFile::remove(folders));
        if (asDirectory)
            QVERIFY(QDir().mkdir(folders));
        ProjectChecker checker(root);
        QCOMPARE(checker.Run(), ProjectChecker::ProblemsFound);
        const QString all = checker.Problems().join('\n');
        QVERIFY2(all.contains(QStringLiteral("folders.xml: %1, but 6 items are in a folder")
                                  .arg(asDirectory ? QStringLiteral("could not be read") : QStringLiteral("missing"))),
                 qPrintable(all));
        if (asDirectory)
            QVERIFY2(all.contains(QStringLiteral("folders.xml: cannot be read: it is a directory")), qPrintable(all));
    }
};

QTEST_GUILESS_MAIN(TestChecker)
#include "tst_checker.moc"
