/*
 * Drives a real git repository from start to end. initTestCase copies the sample store into a new
 * repository, runs tarnwell --setup-git there and commits. twoBranches edits the project on two
 * branches through the application's own classes, merges them with git, and checks the merged
 * files, --check and a resave. It then reuses the merged branch to produce a conflict and mend it.
 * Every git call goes through git(), which runs in m_repo with the scratch home m_home, so all
 * steps share the folders that initTestCase sets up once.
 */
#include "AppFolders.h"
#include "MergeFixtures.h"
#include "ProcessRun.h"
#include "RecordTable.h"
#include "TDocTopicTable.h"
#include "TProject.h"
#include "TTaskList.h"
#include "TestFiles.h"
#include "XmlDocument.h"

#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace MergeFixtures;

// Two people work on one project in git: each adds task lists, worklist records and
// topics on a branch; git merges the branches through "tarnwell --merge" without a
// conflict, --check finds the project sound and a save changes nothing. Then both
// rename the same task list: the merge stops, the file stays well-formed with ours,
// --check lists the conflict until the file is mended.
class TestMergeGit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void twoBranches();

private:
    ProcessRun git(const QStringList &arguments);
    void commitAll(const QString &message);
    // Opens the project at m_root, applies edit and saves; a failed open or save fails the test.
    void change(const std::function<void(TProject &)> &edit);

    // Belongs to the test object, so the repository lasts from initTestCase through twoBranches.
    QTemporaryDir m_dir;
    QString m_home, m_repo, m_root;
};

namespace {

// Paths below the project folder of the sample's worklist record table and topic table.
const QString Worklist = QStringLiteral("/.tws/Files/{5F246C02-CE34-43C2-B8C4-F5A5BDBD50B5}");
const QString Topics = QStringLiteral("/.tws/Files/{2118647D-BDCF-4640-9FAE-5D39E5ED628D}");

// Adds the list through the project's task-list collection, so that the save in change writes it
// the way the application does.
void addTaskList(TProject &p, const QString &title)
{
    auto *list = static_cast<TTaskList *>(p.TaskLists->Add());
    list->Title = title;
}

// Writes straight to the table file, outside TProject; the two branches add records that differ
// only in Subject.
void addWork(const QString &file, const QString &subject)
{
    RecordTable t = RecordTable::load(file);
    const int r = t.append();
    t.setValue(r, QStringLiteral("Hours"), 2.5);
    t.setValue(r, QStringLiteral("Date"), QDate(2024, 6, 3));
    t.setValue(r, QStringLiteral("Subject"), subject);
    t.setValue(r, QStringLiteral("Sort_Date"), QDate(2024, 6, 3).startOfDay());
    t.setValue(r, QStringLiteral("Milestone"), QStringLiteral("{22270167-6312-498D-A0E0-8AB8BCECF5A0}"));
    t.save(file);
}

// A count of exactly one shows that an addition survived the merge and was not duplicated.
int countOf(const QByteArray &text, const QByteArray &part)
{
    return int(text.count(part));
}

} // namespace

void TestMergeGit::initTestCase()
{
    // A skip here skips every test function of the class.
    if (!ProcessRun::haveGit())
        QSKIP("git is not installed");
    ProjectTest::initFolders();
    m_home = m_dir.filePath(QStringLiteral("home"));
    m_repo = m_dir.filePath(QStringLiteral("repo"));
    m_root = m_repo + QStringLiteral("/project");
    QDir().mkpath(m_home);
    copyTree(sampleStore(), m_root + QStringLiteral("/.tws"));
    // Removed so no conflict recorded in the sample can affect --check from the start.
    QFile::remove(m_root + QStringLiteral("/.tws/.merge-conflicts"));
    // -b main names the first branch, so the second branch can later start from main by name.
    QCOMPARE(git({QStringLiteral("init"), QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("main")}).exitCode, 0);
    // --setup-git installs the driver and its attributes before the first commit, so every later
    // merge uses it.
    const ProcessRun setup = ProcessRun::run(ProcessRun::tarnwell(), {QStringLiteral("--setup-git"), m_root}, QString(), m_home);
    QVERIFY2(setup.exitCode == 0, qPrintable(setup.err));
    commitAll(QStringLiteral("The sample project"));
}

ProcessRun TestMergeGit::git(const QStringList &arguments)
{
    return ProcessRun::run(QStringLiteral("git"), arguments, m_repo, m_home);
}

void TestMergeGit::commitAll(const QString &message)
{
    // -A also stages deletions.
    QCOMPARE(git({QStringLiteral("add"), QStringLiteral("-A")}).exitCode, 0);
    const ProcessRun r = git({QStringLiteral("commit"), QStringLiteral("-q"), QStringLiteral("-m"), message});
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
}

void TestMergeGit::change(const std::function<void(TProject &)> &edit)
{
    TProject project;
    QVERIFY(project.OpenProject(m_root));
    edit(project);
    QVERIFY(project.SaveProject(true));
}

void TestMergeGit::twoBranches()
{
    const TDocTopicTable before = TDocTopicTable::load(m_root + Topics);
    const int count = before.count();
    // Both branches depend on the table handing out id 15 next, so their additions collide.
    QCOMPARE(before.table().nextId(), 15);

    QCOMPARE(git({QStringLiteral("checkout"), QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("ada")}).exitCode, 0);
    change([](TProject &p) { addTaskList(p, QStringLiteral("Sprint 4")); });
    addWork(m_root + Worklist, QStringLiteral("Merge driver"));
    TDocTopicTable ours = TDocTopicTable::load(m_root + Topics);
    ours.append(topic(QStringLiteral("Troubleshooting"), -1, count, false)); // id 15
    ours.save(m_root + Topics);
    commitAll(QStringLiteral("Ada's work"));

    // The second branch starts from main, not from the first branch, so it hands out id 15 on its
    // own.
    QCOMPARE(git({QStringLiteral("checkout"), QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("grace"), QStringLiteral("main")}).exitCode, 0);
    change([](TProject &p) { addTaskList(p, QStringLiteral("Release checks")); });
    addWork(m_root + Worklist, QStringLiteral("Release checks written"));
    TDocTopicTable theirs = TDocTopicTable::load(m_root + Topics);
    theirs.append(topic(QStringLiteral("Release notes"), -1, count, true)); // id 15
    // Version 2 is placed in the new book through its id 15.
    theirs.append(topic(QStringLiteral("Version 2"), 15, count + 1, false)); // id 16
    // Row of the Welcome topic; the merged table is expected to keep it at this row.
    const int welcome = [&] { for (int r = 0; r < theirs.count(); ++r) if (theirs.record(r).title == QLatin1String("Welcome")) return r; return -1; }();
    TDocTopicRecord page = theirs.record(welcome);
    // A link to page 15, which after the merge must point to the renumbered book.
    page.content += "para 0\ntext 0 \"What is new\" link \"page://15\"\n";
    theirs.setRecord(welcome, page);
    theirs.save(m_root + Topics);
    commitAll(QStringLiteral("Grace's work"));

    QCOMPARE(git({QStringLiteral("checkout"), QStringLiteral("-q"), QStringLiteral("ada")}).exitCode, 0);
    // --no-edit takes the default commit message, so git does not wait for an editor; exit code 0
    // means the driver merged every file cleanly.
    const ProcessRun merge = git({QStringLiteral("merge"), QStringLiteral("--no-edit"), QStringLiteral("grace")});
    QVERIFY2(merge.exitCode == 0, qPrintable(merge.out + merge.err));

    const QByteArray tasks = TestFiles::read(m_root + QStringLiteral("/.tws/tasks.xml"));
    QCOMPARE(countOf(tasks, "<title>Sprint 4</title>"), 1);
    QCOMPARE(countOf(tasks, "<title>Release checks</title>"), 1);
    const QByteArray work = TestFiles::read(m_root + Worklist);
    QCOMPARE(countOf(work, "<Subject>Merge driver</Subject>"), 1);
    QCOMPARE(countOf(work, "<Subject>Release checks written</Subject>"), 1);
    const TDocTopicTable merged = TDocTopicTable::load(m_root + Topics);
    // The three topics added on the two branches.
    QCOMPARE(merged.count(), count + 3);
    const auto byId = [&](int id) { return merged.record(merged.rowOf(id)); };
    // Ours keeps 15; theirs' book, which collided, becomes 17; its child keeps 16, and both the
    // child's parent and the Welcome link follow the book to 17, leaving next id 18.
    QCOMPARE(byId(15).title, QStringLiteral("Troubleshooting"));
    QCOMPARE(byId(17).title, QStringLiteral("Release notes"));
    QCOMPARE(byId(16).title, QStringLiteral("Version 2"));
    QCOMPARE(byId(16).parentBook, 17);
    QCOMPARE(merged.table().nextId(), 18);
    QVERIFY(merged.record(welcome).content.endsWith("link \"page://17\"\n"));

    const ProcessRun sound = ProcessRun::run(ProcessRun::tarnwell(), {QStringLiteral("--check"), m_root});
    QVERIFY2(sound.exitCode == 0 && sound.out.contains(QStringLiteral("The project is sound.")), qPrintable(sound.out + sound.err));

    // What the merge wrote is what Tarnwell saves: saving again changes no file.
    change([](TProject &) {});
    // The topic and worklist tables are also loaded and saved on their own.
    TDocTopicTable::load(m_root + Topics).save(m_root + Topics);
    RecordTable::load(m_root + Worklist).save(m_root + Worklist);
    QCOMPARE(git({QStringLiteral("status"), QStringLiteral("--porcelain")}).out, QString());

    // Both rename the same task list.
    const auto rename = [&](const QString &branch, const QString &title) {
        QCOMPARE(git({QStringLiteral("checkout"), QStringLiteral("-q"), QStringLiteral("-b"), branch, QStringLiteral("ada")}).exitCode, 0);
        change([&](TProject &p) {
            for (int i = 0; i < p.TaskLists->Count(); ++i)
                if (auto *list = static_cast<TTaskList *>(p.TaskLists->Item(i)); list->Title == QLatin1String("Sprint 1"))
                    list->Title = title;
        });
        commitAll(branch);
    };
    rename(QStringLiteral("ada2"), QStringLiteral("Sprint One"));
    rename(QStringLiteral("grace2"), QStringLiteral("First sprint"));
    QCOMPARE(git({QStringLiteral("checkout"), QStringLiteral("-q"), QStringLiteral("ada2")}).exitCode, 0);
    const ProcessRun conflict = git({QStringLiteral("merge"), QStringLiteral("--no-edit"), QStringLiteral("grace2")});
    // A conflict stops git's merge with a nonzero exit code.
    QVERIFY(conflict.exitCode != 0);
    // The driver names the path relative to the repository's top.
    QVERIFY2(conflict.err.contains(QStringLiteral("tarnwell: merge conflict in project/.tws/tasks.xml")), qPrintable(conflict.err));
    const QByteArray kept = TestFiles::read(m_root + QStringLiteral("/.tws/tasks.xml"));
    XmlDocument::parse(kept, QStringLiteral("tasks.xml")); // well-formed, no conflict markers
    QCOMPARE(countOf(kept, "<title>Sprint One</title>"), 1);
    // Theirs' title appears nowhere in the kept file.
    QCOMPARE(countOf(kept, "First sprint"), 0);
    const ProcessRun listed = ProcessRun::run(ProcessRun::tarnwell(), {QStringLiteral("--check"), m_root});
    QCOMPARE(listed.exitCode, 1);
    QVERIFY2(listed.out.contains(QStringLiteral("problem: tasks.xml: merge conflict, ")) && listed.out.contains(QStringLiteral("theirs \"First sprint\"")),
             qPrintable(listed.out));
    // The conflicts file stays out of version control.
    QVERIFY(!git({QStringLiteral("status"), QStringLiteral("--porcelain")}).out.contains(QStringLiteral(".merge-conflicts")));

    // Mended in Tarnwell and committed: nothing left to list.
    change([](TProject &p) {
        for (int i = 0; i < p.TaskLists->Count(); ++i)
            if (auto *list = static_cast<TTaskList *>(p.TaskLists->Item(i)); list->Title == QLatin1String("Sprint One"))
                list->Title = QStringLiteral("First sprint");
    });
    commitAll(QStringLiteral("Merged"));
    QCOMPARE(ProcessRun::run(ProcessRun::tarnwell(), {QStringLiteral("--check"), m_root}).exitCode, 0);
}

QTEST_GUILESS_MAIN(TestMergeGit)
#include "tst_MergeGit.moc"
