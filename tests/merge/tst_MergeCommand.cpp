/*
 * Runs the built tarnwell program as a separate process to test its merge-driver form, the --check
 * listing of conflicts that such a merge records, and its --setup-git form. In merge, three
 * versions are written to files O, A and B and the result is read back from A: exit code 0 means
 * clean, 1 means a conflict with ours kept, and 2 means a version that cannot be merged.
 * checkListsTheLastMergesConflicts merges inside a copied store so the conflict is recorded, then
 * runs --check. The git tests pass ProcessRun a scratch home and are skipped when git is missing.
 */
#include "MergeFixtures.h"
#include "ProcessRun.h"
#include "StoreGitFiles.h"
#include "TestFiles.h"
#include "XmlDocument.h"

#include <QTemporaryDir>
#include <QTest>

using namespace MergeFixtures;

// The command-line forms: "tarnwell --merge", the conflicts --check lists after it,
// and "tarnwell --setup-git".
class TestMergeCommand : public QObject
{
    Q_OBJECT
private slots:
    void merge_data();
    void merge();
    void checkListsTheLastMergesConflicts();
    void setupGit();
    void setupGitRefuses_data();
    void setupGitRefuses();
};

namespace {

// Retitles the sample's list "Sprint 1", which edit requires to appear exactly once in tasks.xml.
QByteArray withTitle(const QByteArray &title)
{
    return edit(sample(QStringLiteral("tasks.xml")), {{"<title>Sprint 1</title>", "<title>" + title + "</title>"}});
}

} // namespace

void TestMergeCommand::merge_data()
{
    QTest::addColumn<QByteArray>("base");
    QTest::addColumn<QByteArray>("ours");
    QTest::addColumn<QByteArray>("theirs");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("result"); // OURS afterwards
    QTest::addColumn<QString>("message");   // a part of standard error; empty: nothing there
    const QByteArray b = sample(QStringLiteral("tasks.xml"));
    const QByteArray four = taskList(1, "Sprint 4"), checks = taskList(2, "Release checks");
    // Each addition goes just before the closing tasks tag, so with(four + checks) holds ours'
    // list before theirs'; the clean row expects exactly that order.
    const auto with = [&](const QByteArray &added) { return edit(b, {{"</tasks>\n", added + "</tasks>\n"}}); };
    QTest::newRow("clean") << b << with(four) << with(checks) << 0 << with(four + checks) << "";
    // Both sides retitle the same list: A keeps ours, the exit code is 1, and standard error names
    // base, ours and theirs.
    QTest::newRow("conflict") << b << withTitle("Sprint One") << withTitle("First sprint") << 1 << withTitle("Sprint One")
                              << "merge conflict in .tws/tasks.xml: <tasklist uid=\"{32479309-ED62-4AD8-9D40-6E8335B0373D}\"> "
                                 "\"Sprint 1\": title: base \"Sprint 1\", ours \"Sprint One\", theirs \"First sprint\"; ours kept";
    // Theirs does not parse, so A is left holding ours and the exit code is 2.
    QTest::newRow("theirs not well-formed") << b << with(four) << QByteArray("<tasks><tasklist>") << 2 << with(four)
                                            << "cannot merge .tws/tasks.xml: their version";
    // merge passes the tasks.xml path for every row, yet this row expects an error about a record
    // table's field list, with A left as ours.
    QTest::newRow("a damaged record table") << sample(QStringLiteral("Files/{5F246C02-CE34-43C2-B8C4-F5A5BDBD50B5}"))
                                            << QByteArray("<?xml version=\"1.0\"?>\n<records><record/></records>\n")
                                            << QByteArray("<?xml version=\"1.0\"?>\n<records/>\n") << 2
                                            << QByteArray("<?xml version=\"1.0\"?>\n<records><record/></records>\n") << "the field list is missing";
}

void TestMergeCommand::merge()
{
    QFETCH(QByteArray, base);
    QFETCH(QByteArray, ours);
    QFETCH(QByteArray, theirs);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, result);
    QFETCH(QString, message);
    // The scratch folder is also the working folder, so the bare names O, A and B resolve inside
    // it.
    QTemporaryDir dir;
    TestFiles::write(dir.filePath(QStringLiteral("O")), base);
    TestFiles::write(dir.filePath(QStringLiteral("A")), ours);
    TestFiles::write(dir.filePath(QStringLiteral("B")), theirs);
    // The arguments follow git's merge-driver order: base, ours, theirs, then the file's path in
    // the working tree.
    const ProcessRun r = ProcessRun::run(ProcessRun::tarnwell(), {QStringLiteral("--merge"), QStringLiteral("O"), QStringLiteral("A"),
                                                                  QStringLiteral("B"), QStringLiteral(".tws/tasks.xml")},
                                         dir.path());
    QCOMPARE(r.exitCode, exitCode);
    QCOMPARE(QString::fromUtf8(TestFiles::read(dir.filePath(QStringLiteral("A")))), QString::fromUtf8(result));
    // An empty expected message requires an empty standard error; otherwise the message only has
    // to appear somewhere in it.
    QVERIFY2(message.isEmpty() ? r.err.isEmpty() : r.err.contains(message), qPrintable(r.err));
    QCOMPARE(r.out, QString());
    // No store around the file: nothing kept for --check.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral(".tws/.merge-conflicts"))));
}

void TestMergeCommand::checkListsTheLastMergesConflicts()
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("proj"));
    // A copy of the sample store under proj puts the given path proj/.tws/tasks.xml inside a
    // store, unlike in merge, so this time the conflict is recorded.
    copyTree(sampleStore(), root + QStringLiteral("/.tws"));
    // As git runs the driver: in the working tree's top folder, the path below it.
    TestFiles::write(dir.filePath(QStringLiteral("O")), sample(QStringLiteral("tasks.xml")));
    TestFiles::write(dir.filePath(QStringLiteral("A")), withTitle("Sprint One"));
    TestFiles::write(dir.filePath(QStringLiteral("B")), withTitle("First sprint"));
    const ProcessRun merge = ProcessRun::run(ProcessRun::tarnwell(), {QStringLiteral("--merge"), QStringLiteral("O"), QStringLiteral("A"),
                                                                      QStringLiteral("B"), QStringLiteral("proj/.tws/tasks.xml")},
                                             dir.path());
    QCOMPARE(merge.exitCode, 1);
    // Puts the driver's result into the store, as git would; --check lists the recorded conflict
    // only while the file still holds what the merge wrote.
    TestFiles::write(root + QStringLiteral("/.tws/tasks.xml"), TestFiles::read(dir.filePath(QStringLiteral("A"))));

    ProcessRun check = ProcessRun::run(ProcessRun::tarnwell(), {QStringLiteral("--check"), root});
    // Exit code 1 with exactly one problem: the recorded conflict.
    QCOMPARE(check.exitCode, 1);
    QVERIFY2(check.out.contains(QStringLiteral("problem: tasks.xml: merge conflict, <tasklist uid=\"{32479309-ED62-4AD8-9D40-6E8335B0373D}\"> "
                                               "\"Sprint 1\": title: base \"Sprint 1\", ours \"Sprint One\", theirs \"First sprint\"; ours kept")),
             qPrintable(check.out));
    QVERIFY(check.out.contains(QStringLiteral("1 problem found.")));

    // Once the file holds anything else the conflict is mended: nothing listed.
    TestFiles::write(root + QStringLiteral("/.tws/tasks.xml"), withTitle("First sprint"));
    check = ProcessRun::run(ProcessRun::tarnwell(), {QStringLiteral("--check"), root});
    // After the change the file no longer matches the merge output, so --check treats the conflict
    // as mended and exits 0.
    QCOMPARE(check.exitCode, 0);
    QVERIFY2(check.out.contains(QStringLiteral("The project is sound.")), qPrintable(check.out));

    // A clean merge of the file drops its entry: the conflicts file goes.
    TestFiles::write(dir.filePath(QStringLiteral("A")), withTitle("Sprint One"));
    // Theirs equals the base O and only ours renamed, so this merge of the same path is clean and
    // removes that path's entry; with no entries left, the conflicts file itself is removed.
    TestFiles::write(dir.filePath(QStringLiteral("B")), sample(QStringLiteral("tasks.xml")));
    QCOMPARE(ProcessRun::run(ProcessRun::tarnwell(), {QStringLiteral("--merge"), QStringLiteral("O"), QStringLiteral("A"),
                                                      QStringLiteral("B"), QStringLiteral("proj/.tws/tasks.xml")},
                             dir.path()).exitCode, 0);
    QVERIFY(!QFileInfo::exists(root + QStringLiteral("/.tws/.merge-conflicts")));
}

void TestMergeCommand::setupGit()
{
    if (!ProcessRun::haveGit())
        QSKIP("git is not installed");
    QTemporaryDir dir;
    // The project lies one folder below the repository's top, and git runs inside it, so
    // check-attr reports paths relative to the project folder.
    const QString home = dir.filePath(QStringLiteral("home")), root = dir.filePath(QStringLiteral("repo/proj"));
    QDir().mkpath(home);
    copyTree(sampleStore(), root + QStringLiteral("/.tws"));
    // Without the sample's .gitignore, the test sees exactly the file that --setup-git writes.
    QFile::remove(root + QStringLiteral("/.tws/.gitignore"));
    // A line the user already had, which the setup must keep.
    TestFiles::write(root + QStringLiteral("/.tws/.gitattributes"), "*.png binary\n");
    QCOMPARE(ProcessRun::run(QStringLiteral("git"), {QStringLiteral("init"), QStringLiteral("-q")}, dir.filePath(QStringLiteral("repo")), home).exitCode, 0);

    // The scratch home also puts the build's folder first on PATH, which the driver command
    // expected below depends on.
    const ProcessRun first = ProcessRun::run(ProcessRun::tarnwell(), {QStringLiteral("--setup-git"), root}, QString(), home);
    QCOMPARE(first.exitCode, 0);
    // --local reads only the repository's own configuration, not the scratch home's.
    const auto config = [&](const QString &key) {
        return ProcessRun::run(QStringLiteral("git"), {QStringLiteral("config"), QStringLiteral("--local"), QStringLiteral("--get"), key},
                               root, home).out.trimmed();
    };
    QCOMPARE(config(QStringLiteral("merge.tarnwell.name")), QStringLiteral("Tarnwell project files, item by item"));
    // The build's program is first on PATH, so git is told the plain name.
    QCOMPARE(config(QStringLiteral("merge.tarnwell.driver")), QStringLiteral("tarnwell --merge %O %A %B %P"));
    // The user's own attribute stays; ours are added.
    QCOMPARE(TestFiles::read(root + QStringLiteral("/.tws/.gitattributes")),
             "*.png binary\n" + StoreGitAttributes().mid(StoreGitAttributes().indexOf("/.project")));
    QCOMPARE(TestFiles::read(root + QStringLiteral("/.tws/.gitignore")), QByteArray("/.merge-conflicts\n"));
    // check-attr shows the driver attached to tasks.xml, a Files entry, .project and styles.ini,
    // while .tree is left without a merge attribute.
    const ProcessRun check = ProcessRun::run(QStringLiteral("git"), {QStringLiteral("check-attr"), QStringLiteral("merge"), QStringLiteral("--"),
                                                                     QStringLiteral(".tws/tasks.xml"), QStringLiteral(".tws/Files/{2118647D-BDCF-4640-9FAE-5D39E5ED628D}"),
                                                                     QStringLiteral(".tws/.project"), QStringLiteral(".tws/styles.ini"), QStringLiteral(".tws/.tree")},
                                             root, home);
    QCOMPARE(check.out, QStringLiteral(".tws/tasks.xml: merge: tarnwell\n"
                                       ".tws/Files/{2118647D-BDCF-4640-9FAE-5D39E5ED628D}: merge: tarnwell\n"
                                       ".tws/.project: merge: tarnwell\n"
                                       ".tws/styles.ini: merge: tarnwell\n"
                                       ".tws/.tree: merge: unspecified\n"));

    // Twice changes nothing.
    const QByteArray attributes = TestFiles::read(root + QStringLiteral("/.tws/.gitattributes"));
    // Snapshots of both files, so the second run can be shown to write nothing.
    const QByteArray gitConfig = TestFiles::read(dir.filePath(QStringLiteral("repo/.git/config")));
    const ProcessRun second = ProcessRun::run(ProcessRun::tarnwell(), {QStringLiteral("--setup-git"), root}, QString(), home);
    QCOMPARE(second.exitCode, 0);
    QCOMPARE(second.out, QStringLiteral("Git is already set up for Tarnwell here.\n"));
    QCOMPARE(TestFiles::read(root + QStringLiteral("/.tws/.gitattributes")), attributes);
    QCOMPARE(TestFiles::read(dir.filePath(QStringLiteral("repo/.git/config"))), gitConfig);
}

void TestMergeCommand::setupGitRefuses_data()
{
    QTest::addColumn<bool>("project");
    QTest::addColumn<bool>("repository");
    QTest::addColumn<QString>("message");
    QTest::newRow("no project") << false << true << "no project found";
    // The sample store is copied, but no repository is made around it.
    QTest::newRow("no repository") << true << false << "is not in a git working tree";
}

void TestMergeCommand::setupGitRefuses()
{
    if (!ProcessRun::haveGit())
        QSKIP("git is not installed");
    QFETCH(bool, project);
    QFETCH(bool, repository);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("home")), root = dir.filePath(QStringLiteral("proj"));
    QDir().mkpath(home);
    QDir().mkpath(root);
    // A repository above the scratch folder would count; GIT_CEILING_DIRECTORIES is not
    // passed on, so the scratch folder must not lie inside one.
    if (project)
        copyTree(sampleStore(), root + QStringLiteral("/.tws"));
    // Without a repository of its own, a successful rev-parse means an enclosing repository was
    // found; the refusal could not be tested then, so the row is skipped.
    if (repository)
        QCOMPARE(ProcessRun::run(QStringLiteral("git"), {QStringLiteral("init"), QStringLiteral("-q")}, root, home).exitCode, 0);
    else if (ProcessRun::run(QStringLiteral("git"), {QStringLiteral("rev-parse"), QStringLiteral("--git-dir")}, root, home).exitCode == 0)
        QSKIP("the scratch folder lies inside a git repository");
    // Joins both store files, writing (missing) for an absent one, so a single comparison shows
    // whether the refused setup created or changed either file.
    const auto storeFiles = [&] {
        QByteArray all;
        for (const char *name : {"/.tws/.gitattributes", "/.tws/.gitignore"}) {
            QFile f(root + QLatin1String(name));
            all += f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
        }
        return all;
    };
    const QByteArray before = storeFiles();
    const ProcessRun r = ProcessRun::run(ProcessRun::tarnwell(), {QStringLiteral("--setup-git"), root}, QString(), home);
    // A refusal ends with exit code 2 and leaves both files as they were.
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QCOMPARE(storeFiles(), before);
}

QTEST_GUILESS_MAIN(TestMergeCommand)
#include "tst_MergeCommand.moc"
