/*
 * Tests the in-process merge of project files. MergeProjectFile gets base, ours, theirs and a
 * store-relative file name, and each row states the exact merged bytes, the status and part of the
 * first conflict's description. The data functions build versions either by editing sample files
 * as text with edit, or by loading them into the application's own classes and saving, so fixtures
 * have the layout the application writes. check, shared by every file-kind slot, also passes the
 * merged bytes through savedByTarnwell and requires them unchanged. text tests the line merge
 * MergeText on its own.
 */
#include "AppFolders.h"
#include "MergeFixtures.h"
#include "IssueListContent.h"
#include "ProjectFileMerge.h"
#include "RecordTable.h"
#include "TCodeReviewContent.h"
#include "TDocStyles.h"
#include "TDocTopicTable.h"
#include "TProject.h"
#include "TWorkflow.h"
#include "TWorkflowEngineCore.h"
#include "TWorkflowLayer.h"
#include "TWorkflowLayerCollection.h"
#include "TWorkflowRectangle.h"
#include "TaskListContent.h"
#include "TestFiles.h"
#include "TextMerge.h"
#include "WmlDocument.h"
#include "XmlDocument.h"

#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace MergeFixtures;

// Each file kind's three-way cases: the merged bytes and whether conflicts remain;
// every expected file is checked to be what Tarnwell itself saves for its content.
class TestProjectFileMerge : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void storeFiles_data();
    void storeFiles();
    void contentLists_data();
    void contentLists();
    void recordTables_data();
    void recordTables();
    void diagrams_data();
    void diagrams();
    void styles_data();
    void styles();
    void otherFiles_data();
    void otherFiles();
    void text_data();
    void text();

private:
    // In these rows a status of 0 goes with no conflicts and 1 with at least one; an empty
    // conflict column means none is expected.
    void addColumns();
    void check(const QString &file);
    // The bytes Tarnwell writes for the content of a file of that name.
    QByteArray savedByTarnwell(const QString &file, const QByteArray &bytes);
};

namespace {

const QByteArray TasksFile = "tasks.xml";
// The uid of the sample list titled Sprint 1, as it appears in the expected descriptions.
const QByteArray Sprint1 = "{32479309-ED62-4AD8-9D40-6E8335B0373D}";
const QByteArray WorklistFile = "Files/{5F246C02-CE34-43C2-B8C4-F5A5BDBD50B5}";
const QByteArray RoadmapFile = "Files/{2C346BB0-8402-4A0E-9F74-91CA6A41CAC8}";
const QByteArray TopicsFile = "Files/{2118647D-BDCF-4640-9FAE-5D39E5ED628D}";
const QByteArray TaskContentFile = "Files/{1867D9FC-2B61-4F0A-824D-13E141CAB2D6}";
const QByteArray IssuesFile = "Files/{2B9EF78D-10A6-4BA3-9892-F716B5DC8861}";
const QByteArray ReviewsFile = "Files/{E1D10DCB-6626-4613-A789-136029603800}";

QByteArray tasks()
{
    return sample(TasksFile);
}

QByteArray withTaskLists(const QByteArray &file, const QByteArray &added)
{
    return edit(file, {{"</tasks>\n", added + "</tasks>\n"}});
}

// Cuts the whole tasklist element whose uid starts with this prefix, from its indentation through
// its closing line; 12 is the length of "</tasklist>\n".
QByteArray withoutBacklog(const QByteArray &file)
{
    const qsizetype at = file.indexOf("   <tasklist uid=\"{808A3E5C");
    const qsizetype end = file.indexOf("</tasklist>\n", at) + 12;
    QByteArray out = file;
    return out.remove(at, end - at);
}

// The same element's text, so a row can move it elsewhere.
QByteArray backlog(const QByteArray &file)
{
    const qsizetype at = file.indexOf("   <tasklist uid=\"{808A3E5C");
    return file.mid(at, file.indexOf("</tasklist>\n", at) + 12 - at);
}

// Record tables edited through the table itself, as the pages do.
QByteArray editTable(const QByteArray &file, const std::function<void(RecordTable &)> &change)
{
    RecordTable table = RecordTable::fromBytes(file, QStringLiteral("fixture"));
    change(table);
    return table.toBytes();
}

void addWork(RecordTable &t, double hours, const QDate &date, const QString &subject)
{
    const int r = t.append();
    t.setValue(r, QStringLiteral("Hours"), hours);
    t.setValue(r, QStringLiteral("Date"), date);
    t.setValue(r, QStringLiteral("Subject"), subject);
    t.setValue(r, QStringLiteral("Sort_Date"), date.startOfDay());
    t.setValue(r, QStringLiteral("Milestone"), QStringLiteral("{22270167-6312-498D-A0E0-8AB8BCECF5A0}"));
}

// Sorting by position before writing gives fixtures and expected results the same row order.
QByteArray editTopics(const QByteArray &file, const std::function<void(TDocTopicTable &)> &change)
{
    TDocTopicTable table = TDocTopicTable::fromBytes(file, QStringLiteral("fixture"));
    change(table);
    table.sortByPosition();
    return table.toBytes();
}

// Returns -1 when no topic has the title; every caller here passes a title present in the sample.
int rowOfTitle(const TDocTopicTable &t, const QString &title)
{
    for (int r = 0; r < t.count(); ++r)
        if (t.record(r).title == title)
            return r;
    return -1;
}

// Edits a copy of the record and stores it back with setRecord.
void changeTopic(TDocTopicTable &t, const QString &title, const std::function<void(TDocTopicRecord &)> &change)
{
    const int row = rowOfTitle(t, title);
    TDocTopicRecord r = t.record(row);
    change(r);
    t.setRecord(row, r);
}

// A page line after the one that holds marker.
QByteArray addPageLine(const QByteArray &content, const QByteArray &marker, const QByteArray &line)
{
    // Inserts after the line end that follows the first occurrence of marker: for content "a
    // X\nb\n" with marker "X" and line "n", the insertion point is 4, giving "a X\nn\nb\n".
    const qsizetype at = content.indexOf('\n', content.indexOf(marker)) + 1;
    QByteArray out = content;
    return out.insert(at, line + '\n');
}

} // namespace

void TestProjectFileMerge::initTestCase()
{
    // Document items read their default web index template beside the programs.
    ProjectTest::initFolders();
}

void TestProjectFileMerge::addColumns()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("base");
    QTest::addColumn<QByteArray>("ours");
    QTest::addColumn<QByteArray>("theirs");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("conflict"); // a part of the first conflict's description
}

// Passes the bytes through the application's own loader and writer for the file's kind. Store
// files are written by opening a copy of the sample project that holds them and taking
// StoreFileBytes; styles.ini goes through TDocStyles; other Files entries are chosen by their XML
// root element. Any other kind comes back unchanged.
QByteArray TestProjectFileMerge::savedByTarnwell(const QString &file, const QByteArray &bytes)
{
    QTemporaryDir dir;
    if (!file.startsWith(QLatin1String("Files/")) && file != QLatin1String("styles.ini")) {
        // A store file: the project opened with it, as a full save would write it.
        copyTree(sampleStore(), dir.filePath(QStringLiteral(".tws")));
        TestFiles::write(dir.filePath(QStringLiteral(".tws/") + file), bytes);
        TProject project;
        if (!project.OpenProject(dir.path()))
            return "(the project does not open)";
        const QMap<QString, QByteArray> saved = project.StoreFileBytes();
        return saved.contains(file) ? saved.value(file) : bytes; // not a file Tarnwell writes

    }
    if (file == QLatin1String("styles.ini")) {
        TestFiles::write(dir.filePath(QStringLiteral("in.ini")), bytes);
        TDocStyles styles;
        styles.LoadFromIni(dir.filePath(QStringLiteral("in.ini")));
        styles.SaveToIni(dir.filePath(QStringLiteral("out.ini")));
        return TestFiles::read(dir.filePath(QStringLiteral("out.ini")));
    }
    // For Files entries the root element's name decides which reader and writer to use.
    const QString root = XmlDocument::parse(bytes, file).root()->name();
    if (root == QLatin1String("records")) {
        // A record table with an id_topic field is a topic table, which has its own writer.
        if (bytes.contains("name=\"id_topic\""))
            return TDocTopicTable::fromBytes(bytes, file).toBytes();
        return RecordTable::fromBytes(bytes, file).toBytes();
    }
    if (root == QLatin1String("tasks"))
        return TaskListContent::toBytes(*TaskListContent::parse(bytes, file));
    if (root == QLatin1String("issues"))
        return IssueListContent::toBytes(IssueListContent::parse(bytes, file));
    if (root == QLatin1String("reviews")) {
        TestFiles::write(dir.filePath(QStringLiteral("in")), bytes);
        TCodeReviewContent reviews;
        reviews.LoadFromFile(dir.filePath(QStringLiteral("in")));
        reviews.SaveToFile(dir.filePath(QStringLiteral("out")));
        return TestFiles::read(dir.filePath(QStringLiteral("out")));
    }
    // Diagrams load into a fresh engine's root workflow and are saved from it.
    if (root == QLatin1String("wml")) {
        TWorkflowEngineCore engine;
        WmlDocument::LoadDocument(*engine.RootWorkflow(), bytes);
        return WmlDocument::SaveDocument(*engine.RootWorkflow());
    }
    return bytes;
}

// Merges in memory under the row's file name, then requires no error, the exact bytes and the
// status. When conflict text is given, it must appear in the first description; when none is
// given, there must be no conflicts at all.
void TestProjectFileMerge::check(const QString &file)
{
    QFETCH(QByteArray, base);
    QFETCH(QByteArray, ours);
    QFETCH(QByteArray, theirs);
    QFETCH(QByteArray, expected);
    QFETCH(int, status);
    QFETCH(QString, conflict);
    const FileMergeResult result = MergeProjectFile(base, ours, theirs, file);
    QStringList described;
    for (const MergeConflict &c : result.conflicts)
        described << c.describe();
    QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
    // Compared as text, so a failure shows readable XML.
    QCOMPARE(QString::fromUtf8(result.bytes), QString::fromUtf8(expected));
    QCOMPARE(int(result.status), status);
    QCOMPARE(described.isEmpty(), conflict.isEmpty());
    if (!conflict.isEmpty())
        QVERIFY2(described.first().contains(conflict), qPrintable(described.join(QLatin1Char('\n'))));
    // The next save changes nothing.
    QCOMPARE(QString::fromUtf8(savedByTarnwell(file, result.bytes)), QString::fromUtf8(result.bytes));
}

void TestProjectFileMerge::storeFiles_data()
{
    addColumns();
    const QByteArray b = tasks();
    // Ids 1 and 2 give the two new lists distinct uids.
    const QByteArray four = taskList(1, "Sprint 4"), checks = taskList(2, "Release checks");
    // Both sides append before the closing tag; the merge keeps ours' list before theirs'.
    QTest::newRow("collection: added on both sides")
        << "tasks.xml" << b << withTaskLists(b, four) << withTaskLists(b, checks) << withTaskLists(b, four + checks) << 0 << "";
    QTest::newRow("collection: added here, deleted there")
        << "tasks.xml" << b << withTaskLists(b, four) << withoutBacklog(b) << withTaskLists(withoutBacklog(b), four) << 0 << "";
    // The Sprint 1 element's attributes up to the start of its milestone guid, so the edit changes
    // only the milestone and the full old value must occur exactly once.
    const QByteArray title = "<title>Sprint 1</title>", milestone = Sprint1 + "\" folder-guid=\"{F48F140A-8A97-4B4F-A623-BA993034EC6F}\" milestone=\"{22270167";
    const QByteArray otherMilestone = Sprint1 + "\" folder-guid=\"{F48F140A-8A97-4B4F-A623-BA993034EC6F}\" milestone=\"{96746409-7091-4AD9-AD2D-9175A4CEC533";
    QTest::newRow("collection: different fields changed")
        << "tasks.xml" << b << edit(b, {{title, "<title>Sprint One</title>"}})
        << edit(b, {{milestone + "-6312-498D-A0E0-8AB8BCECF5A0", otherMilestone}})
        << edit(b, {{title, "<title>Sprint One</title>"}, {milestone + "-6312-498D-A0E0-8AB8BCECF5A0", otherMilestone}}) << 0 << "";
    QTest::newRow("collection: same field changed alike")
        << "tasks.xml" << b << edit(b, {{title, "<title>Sprint One</title>"}}) << edit(b, {{title, "<title>Sprint One</title>"}})
        << edit(b, {{title, "<title>Sprint One</title>"}}) << 0 << "";
    // Ours is kept, and the description lists all three values of the field.
    QTest::newRow("collection: same field changed differently")
        << "tasks.xml" << b << edit(b, {{title, "<title>Sprint One</title>"}}) << edit(b, {{title, "<title>First sprint</title>"}})
        << edit(b, {{title, "<title>Sprint One</title>"}}) << 1
        << QString::fromLatin1("<tasklist uid=\"" + Sprint1 + "\"> \"Sprint 1\": title: base \"Sprint 1\", ours \"Sprint One\", theirs \"First sprint\"; ours kept");
    const QByteArray renamedBacklog = edit(b, {{"<title>Backlog</title>", "<title>Later</title>"}});
    // A deletion against a change conflicts; in both directions ours wins, so a deleted list stays
    // deleted and a changed list stays changed.
    QTest::newRow("collection: deleted here, changed there")
        << "tasks.xml" << b << withoutBacklog(b) << renamedBacklog << withoutBacklog(b) << 1
        << "<tasklist uid=\"{808A3E5C-361C-4E5F-9B32-30D4A18E2999}\"> \"Backlog\": base (as it was), ours (deleted), theirs (changed)";
    QTest::newRow("collection: changed here, deleted there")
        << "tasks.xml" << b << renamedBacklog << withoutBacklog(b) << renamedBacklog << 1 << "ours (changed), theirs (deleted)";
    // The sample with the backlog moved to the front of the list.
    const QByteArray backlogFirst = edit(withoutBacklog(b), {{"<tasks>\n", "<tasks>\n" + backlog(b)}});
    // The other side's new list follows its predecessor there: the backlog.
    const auto afterBacklog = [&](const QByteArray &added) { return edit(backlogFirst, {{backlog(b), backlog(b) + added}}); };
    // In both directions the result is the reordered file with the new list placed right after the
    // backlog.
    QTest::newRow("collection: reordered here, added there")
        << "tasks.xml" << b << backlogFirst << withTaskLists(b, checks) << afterBacklog(checks) << 0 << "";
    QTest::newRow("collection: reordered there, added here")
        << "tasks.xml" << b << withTaskLists(b, four) << backlogFirst << afterBacklog(four) << 0 << "";
    const QByteArray comment = "<![CDATA[Tasks of Sprint 1.]]>";
    // The base replaces the sample comment with three lines, so two edits on different lines merge
    // line by line.
    const QByteArray lines = edit(b, {{comment, "<![CDATA[one\ntwo\nthree]]>"}});
    QTest::newRow("collection: comment merged line by line")
        << "tasks.xml" << lines << edit(b, {{comment, "<![CDATA[ONE\ntwo\nthree]]>"}})
        << edit(b, {{comment, "<![CDATA[one\ntwo\nTHREE]]>"}}) << edit(b, {{comment, "<![CDATA[ONE\ntwo\nTHREE]]>"}}) << 0 << "";
    QTest::newRow("collection: comment lines in conflict")
        << "tasks.xml" << lines << edit(b, {{comment, "<![CDATA[one\n2\nthree]]>"}})
        << edit(b, {{comment, "<![CDATA[one\nzwei\nthree]]>"}}) << edit(b, {{comment, "<![CDATA[one\n2\nthree]]>"}}) << 1
        << "comment/line 2: base \"two\\n\", ours \"2\\n\", theirs \"zwei\\n\"";
    // With no common version, both additions are kept, ours first.
    const QByteArray emptyTasks = "<?xml version=\"1.0\"?>\n\n<tasks>\n";
    QTest::newRow("collection: no common version")
        << "tasks.xml" << QByteArray() << emptyTasks + four + "</tasks>\n" << emptyTasks + checks + "</tasks>\n"
        << emptyTasks + four + checks + "</tasks>\n" << 0 << "";

    const QByteArray m = sample("milestones.xml");
    // A sub-milestone indented one level deeper, appended inside the milestone whose comment ends
    // the featureComplete text.
    const QByteArray sub = "         <milestone uid=\"" + uid(3) + "\" folder-id=\"100\" version=\"rc\" status=\"plan\" plan-date=\"46500\" "
                           "effect-date=\"46500\" public=\"yes\" divider=\".\">\n" + cdata(4, "comment", "Release candidate.")
                           + "         </milestone>\n";
    const QByteArray featureComplete = "<![CDATA[Feature complete.]]>\n            </comment>\n         </milestone>\n";
    QTest::newRow("milestones: parent changed, sub-milestone added")
        << "milestones.xml" << m << edit(m, {{"codename=\"Noon\"", "codename=\"Midday\""}})
        << edit(m, {{featureComplete, featureComplete + sub}})
        << edit(m, {{"codename=\"Noon\"", "codename=\"Midday\""}, {featureComplete, featureComplete + sub}}) << 0 << "";

    const QByteArray f = sample("folders.xml");
    const auto folder = [](int n, const QByteArray &name) {
        return "   <folder guid=\"" + uid(n) + "\" collection=\"110\" parent=\"{00000000-0000-0000-0000-000000000000}\">\n"
               "      <name>" + name + "</name>\n   </folder>\n";
    };
    // Theirs both adds a folder and renames one; the result holds both additions, ours first, and
    // the rename.
    QTest::newRow("folders: added on both sides, one renamed")
        << "folders.xml" << f << edit(f, {{"</folders>", folder(4, "Archive") + "</folders>"}})
        << edit(f, {{"</folders>", folder(5, "Ideas") + "</folders>"}, {"<name>Done</name>", "<name>Finished</name>"}})
        << edit(f, {{"</folders>", folder(4, "Archive") + folder(5, "Ideas") + "</folders>"}, {"<name>Done</name>", "<name>Finished</name>"}})
        << 0 << "";

    const QByteArray p = sample(".project");
    const QByteArray docs = "<category>Documentation</category>\n";
    // Both sides add a category after Documentation; the result holds ours then theirs, plus
    // theirs' new title.
    QTest::newRow(".project: categories added on both sides, title changed")
        << ".project" << p << edit(p, {{docs, docs + "         <category>Testing</category>\n"}})
        << edit(p, {{docs, docs + "         <category>Release</category>\n"}, {"Sample Project", "Sample"}})
        << edit(p, {{docs, docs + "         <category>Testing</category>\n         <category>Release</category>\n"},
                    {"Sample Project", "Sample"}})
        << 0 << "";

    const QByteArray pub = sample("publish.xml");
    const QByteArray param = "<param name=\"Company\">Analytical Engines</param>\n";
    // Ours adds a parameter after an existing one while theirs changes that parameter's value and
    // the active profile; the result holds all three changes.
    QTest::newRow("publish.xml: parameter added, parameter changed, active profile changed")
        << "publish.xml" << pub << edit(pub, {{param, param + "         <param name=\"Year\">2026</param>\n"}})
        << edit(pub, {{"Analytical Engines</param>", "Engines Ltd</param>"}, {"active=\"Website\"", "active=\"Everything\""}})
        << edit(pub, {{param, "<param name=\"Company\">Engines Ltd</param>\n         <param name=\"Year\">2026</param>\n"},
                      {"active=\"Website\"", "active=\"Everything\""}})
        << 0 << "";
}

void TestProjectFileMerge::storeFiles()
{
    QFETCH(QString, file);
    check(file);
}

void TestProjectFileMerge::contentLists_data()
{
    addColumns();
    const QByteArray t = sample(TaskContentFile);
    const QByteArray crash = "<subject>Crash on an empty input file</subject>\n      <completeness>90</completeness>";
    const QByteArray reproduce = "<subject>Reproduce with a zero-byte file</subject>";
    const QByteArray subtask = "      <task>\n         <done>no</done>\n         <priority>2</priority>\n"
                               "         <subject>Release note</subject>\n         <completeness>0</completeness>\n"
                               "         <status>0</status>\n         <finishdate>0</finishdate>\n"
                               + cdata(3, "comment", "") + "      </task>\n";
    // The end of the first sub-task, after which theirs inserts the new sub-task.
    const QByteArray firstSubtaskEnd = "<finishdate>1775606400</finishdate>\n         <comment>\n            <![CDATA[]]>\n"
                                       "         </comment>\n      </task>\n";
    QTest::newRow("task list: task changed, sub-task added")
        << QString::fromLatin1(TaskContentFile) << t
        << edit(t, {{crash, "<subject>Crash on an empty input file</subject>\n      <completeness>100</completeness>"}})
        << edit(t, {{firstSubtaskEnd, firstSubtaskEnd + subtask}, {reproduce, "<subject>Reproduce with an empty file</subject>"}})
        << edit(t, {{crash, "<subject>Crash on an empty input file</subject>\n      <completeness>100</completeness>"},
                    {firstSubtaskEnd, firstSubtaskEnd + subtask},
                    {reproduce, "<subject>Reproduce with an empty file</subject>"}})
        << 0 << "";
    // Ours' subject is kept, and the description names the task by its base subject.
    QTest::newRow("task list: the same task changed differently")
        << QString::fromLatin1(TaskContentFile) << t
        << edit(t, {{reproduce, "<subject>Reproduce it</subject>"}}) << edit(t, {{reproduce, "<subject>Reproduce that</subject>"}})
        << edit(t, {{reproduce, "<subject>Reproduce it</subject>"}}) << 1 << "<task> \"Reproduce with a zero-byte file\": subject";

    const QByteArray i = sample(IssuesFile);
    const QByteArray firstIssue = "<id>C308720</id>\n      <type>1</type>\n      <area>Core</area>";
    const QByteArray priority = "{6A31B645-C07B-40BC-8D04-5F7C6B86D347}</submittedby>\n      <priority>2</priority>";
    const QByteArray newIssue = "   <issue>\n      <id>C999001</id>\n      <type>0</type>\n" + cdata(2, "request", "Colour output.")
                                + "      <submittedby>{00000000-0000-0000-0000-000000000000}</submittedby>\n"
                                  "      <priority>1</priority>\n      <completeby>0</completeby>\n"
                                  "      <assignedto>{00000000-0000-0000-0000-000000000000}</assignedto>\n"
                                  "      <status>0</status>\n      <completed>0</completed>\n      <verified>0</verified>\n"
                                  "      <inversion>{00000000-0000-0000-0000-000000000000}</inversion>\n"
                                  "      <closurecat>0</closurecat>\n"
                                + cdata(2, "notes-implementation", "") + cdata(2, "notes-newideas", "")
                                + cdata(2, "notes-resolution", "") + "   </issue>\n";
    // Different fields of one issue are changed on each side, and theirs adds an issue before the
    // closing tag; all of it merges cleanly.
    QTest::newRow("issue list: one issue changed on both sides, one added")
        << QString::fromLatin1(IssuesFile) << i
        << edit(i, {{firstIssue, "<id>C308720</id>\n      <type>1</type>\n      <area>Export</area>"}})
        << edit(i, {{priority, "{6A31B645-C07B-40BC-8D04-5F7C6B86D347}</submittedby>\n      <priority>3</priority>"},
                    {"</issues>", newIssue + "</issues>"}})
        << edit(i, {{firstIssue, "<id>C308720</id>\n      <type>1</type>\n      <area>Export</area>"},
                    {priority, "{6A31B645-C07B-40BC-8D04-5F7C6B86D347}</submittedby>\n      <priority>3</priority>"},
                    {"</issues>", newIssue + "</issues>"}})
        << 0 << "";

    const QByteArray r = sample(ReviewsFile);
    // A review's modified and status attributes, which theirs changes together.
    const QByteArray wrap = "modified=\"46090.57421875\" status=\"1\"";
    const QByteArray lastNote = "<note>Ada: then an assert documents it and costs nothing in release builds.</note>\n";
    QTest::newRow("reviews: note added, status changed")
        << QString::fromLatin1(ReviewsFile) << r << edit(r, {{lastNote, lastNote + "         <note>Grace: done.</note>\n"}})
        << edit(r, {{wrap, "modified=\"46092\" status=\"4\""}})
        << edit(r, {{lastNote, lastNote + "         <note>Grace: done.</note>\n"}, {wrap, "modified=\"46092\" status=\"4\""}})
        << 0 << "";
}

void TestProjectFileMerge::contentLists()
{
    QFETCH(QString, file);
    check(file);
}

void TestProjectFileMerge::recordTables_data()
{
    addColumns();
    const QByteArray w = sample(WorklistFile);
    // Row 0 and row 1 are different records, so these two changes do not meet.
    const auto firstSubject = [](RecordTable &t) { t.setValue(0, QStringLiteral("Subject"), QStringLiteral("Planning")); };
    const auto secondHours = [](RecordTable &t) { t.setValue(1, QStringLiteral("Hours"), 3.0); };
    const auto ours = [](RecordTable &t) { addWork(t, 2, QDate(2024, 6, 3), QStringLiteral("Merge driver")); };
    const auto theirs = [](RecordTable &t) { addWork(t, 1.5, QDate(2024, 6, 4), QStringLiteral("Review")); };
    // Each side appends one record and changes a different existing one; the expected table has
    // ours' record followed by theirs'.
    QTest::newRow("worklist: records added on both sides, changed on each")
        << QString::fromLatin1(WorklistFile) << w
        << editTable(w, [&](RecordTable &t) { ours(t); firstSubject(t); })
        << editTable(w, [&](RecordTable &t) { theirs(t); secondHours(t); })
        << editTable(w, [&](RecordTable &t) { ours(t); theirs(t); firstSubject(t); secondHours(t); }) << 0 << "";
    // Ours deleted row 0 while theirs changed it, so the row stays deleted and a conflict is
    // reported, naming the record by its subject and date.
    QTest::newRow("worklist: deleted here, changed there")
        << QString::fromLatin1(WorklistFile) << w << editTable(w, [](RecordTable &t) { t.remove(0); })
        << editTable(w, firstSubject) << editTable(w, [](RecordTable &t) { t.remove(0); }) << 1
        << "<record> \"Planning and estimates\" of 2024-01-08: base (as it was), ours (deleted), theirs (changed)";
    QTest::newRow("worklist: same record changed differently")
        << QString::fromLatin1(WorklistFile) << w << editTable(w, firstSubject)
        << editTable(w, [](RecordTable &t) { t.setValue(0, QStringLiteral("Subject"), QStringLiteral("Estimates")); })
        << editTable(w, firstSubject) << 1 << "Subject: base \"Planning and estimates\", ours \"Planning\", theirs \"Estimates\"";

    const QByteArray road = sample(RoadmapFile);
    // Returns a table editor that sets row 0's Description.
    const auto description = [](const QString &text) {
        return [text](RecordTable &t) { t.setValue(0, QStringLiteral("Description"), text); };
    };
    // A three-line base description, so edits to the first and last lines merge.
    const QString three = QStringLiteral("All files of a project below .tws.\nShared through version control.\nRead by every page.");
    QTest::newRow("roadmap: description merged line by line")
        << QString::fromLatin1(RoadmapFile) << editTable(road, description(three))
        << editTable(road, description(QString(three).replace(QStringLiteral("All files"), QStringLiteral("Every file"))))
        << editTable(road, description(QString(three).replace(QStringLiteral("every page"), QStringLiteral("each page"))))
        << editTable(road, description(QString(three).replace(QStringLiteral("All files"), QStringLiteral("Every file"))
                                           .replace(QStringLiteral("every page"), QStringLiteral("each page"))))
        << 0 << "";

    // Both add a topic; the table hands out id 15 on both sides.
    const QByteArray d = sample(TopicsFile);
    // Number of topics in the sample, used as the position for each appended topic.
    const int count = TDocTopicTable::fromBytes(d, QStringLiteral("fixture")).count();
    const QByteArray link = "text 0 \"See also the release notes.\" link \"page://15\"";
    const auto oursTopics = [&](TDocTopicTable &t) {
        t.append(topic(QStringLiteral("Troubleshooting"), -1, count));
        changeTopic(t, QStringLiteral("Welcome"), [](TDocTopicRecord &r) {
            r.content = addPageLine(r.content, "text 0 \"The guide has three parts:\"", "text 0 \"Start with the first.\"");
        });
    };
    const auto theirsTopics = [&](TDocTopicTable &t) {
        t.append(topic(QStringLiteral("Release notes"), -1, count, true)); // id 15
        t.append(topic(QStringLiteral("Version 2"), 15, count + 1));         // id 16
        changeTopic(t, QStringLiteral("Welcome"), [&](TDocTopicRecord &r) { r.content += "para 0\n" + link + '\n'; });
    };
    // Version 2 is appended before the book so that it takes id 16 and the book 17, the ids the
    // merge assigns; the positions place the book (count+1) before Version 2 (count+2).
    const auto merged = [&](TDocTopicTable &t) {
        oursTopics(t);                                                        // id 15
        t.append(topic(QStringLiteral("Version 2"), 17, count + 2));         // id 16
        t.append(topic(QStringLiteral("Release notes"), -1, count + 1, true)); // id 17
        changeTopic(t, QStringLiteral("Welcome"), [&](TDocTopicRecord &r) {
            // The link follows the renumbered book.
            r.content += "para 0\n" + QByteArray(link).replace("page://15", "page://17") + '\n';
        });
    };
    QTest::newRow("topics: both added id 15, theirs renumbered with its references")
        << QString::fromLatin1(TopicsFile) << d << editTopics(d, oursTopics) << editTopics(d, theirsTopics)
        << editTopics(d, merged) << 0 << "";
    // Ours moves one book into the other, theirs the other way round: a loop.
    const auto everydayUnderReference = [](TDocTopicTable &t) {
        const QList<QPair<QString, int>> positions{{QStringLiteral("Reference"), 4}, {QStringLiteral("Options"), 5},
                                                   {QStringLiteral("Messages"), 6}, {QStringLiteral("Exit status"), 7},
                                                   {QStringLiteral("Everyday use"), 8}, {QStringLiteral("Several names"), 9},
                                                   {QStringLiteral("Names from a file"), 10}, {QStringLiteral("Saving the greetings"), 11},
                                                   {QStringLiteral("Quiet mode"), 12}};
        for (const auto &[title, position] : positions)
            changeTopic(t, title, [&](TDocTopicRecord &r) { r.position = position; });
        changeTopic(t, QStringLiteral("Everyday use"), [](TDocTopicRecord &r) { r.parentBook = 10; });
    };
    const QByteArray oursMoved = editTopics(d, everydayUnderReference);
    // Theirs' move of Reference is refused, ours kept, and the conflict reported on Reference's
    // parent_book.
    QTest::newRow("topics: books moved into each other")
        << QString::fromLatin1(TopicsFile) << d << oursMoved
        << editTopics(d, [](TDocTopicTable &t) { changeTopic(t, QStringLiteral("Reference"), [](TDocTopicRecord &r) { r.parentBook = 5; }); })
        << oursMoved << 1 << "<record id_topic=10> \"Reference\": parent_book: base \"-1\", ours \"-1\", theirs \"5\"";
    // Replaces the quoted ${TITLE} in Welcome's content with the given title.
    const auto retitle = [](const QString &title) {
        return [title](TDocTopicTable &t) { changeTopic(t, QStringLiteral("Welcome"), [&](TDocTopicRecord &r) {
            r.content.replace("\"${TITLE}\"", ('"' + title + '"').toUtf8()); }); };
    };
    QTest::newRow("topics: the same page line changed differently")
        << QString::fromLatin1(TopicsFile) << d << editTopics(d, retitle(QStringLiteral("Hello")))
        << editTopics(d, retitle(QStringLiteral("Welcome aboard"))) << editTopics(d, retitle(QStringLiteral("Hello"))) << 1
        << "<record id_topic=2> \"Welcome\": content line 3: base \"text 1 \"${TITLE}\"\\n\"";
}

void TestProjectFileMerge::recordTables()
{
    QFETCH(QString, file);
    check(file);
}

namespace {

// A fixed layer id, so every version built from nothing carries the same layer.
const QUuid LayerId(QStringLiteral("{B0000000-0000-4000-8000-000000000001}"));

// Adds 100 to n, so object 1 gets an id ending in 000000000101, apart from LayerId's.
QUuid objectId(int n)
{
    return QUuid(QStringLiteral("{B0000000-0000-4000-8000-%1}").arg(n + 100, 12, 10, QLatin1Char('0')));
}

// Searches only the first layer and returns nullptr when no object has that id.
TWorkflowObject *object(TWorkflowEngineCore &engine, int n)
{
    for (const auto &o : engine.RootWorkflow()->Layers()->Item(0)->Objects())
        if (o->Id() == objectId(n))
            return o.get();
    return nullptr;
}

// A fixed id per shape lets the merge match the same shape across versions.
void addShape(TWorkflowEngineCore &engine, int n, int x, const QString &text)
{
    TWorkflowLayer *layer = engine.RootWorkflow()->Layers()->Item(0);
    auto *shape = static_cast<TWorkflowRectangle *>(layer->AddObject(std::make_unique<TWorkflowRectangle>(layer)));
    shape->SetId(objectId(n));
    shape->SetBounds(x, 20, 80, 40);
    shape->SetText(text);
}

// An empty from builds the base with the shapes Start and End; otherwise the given diagram is
// loaded. Either way the result is written by SaveDocument, in the application's own layout.
QByteArray diagram(const QByteArray &from, const std::function<void(TWorkflowEngineCore &)> &change)
{
    TWorkflowEngineCore engine;
    if (from.isEmpty()) {
        engine.RootWorkflow()->Layers()->Item(0)->SetId(LayerId);
        addShape(engine, 1, 20, QStringLiteral("Start"));
        addShape(engine, 2, 140, QStringLiteral("End"));
    } else {
        WmlDocument::LoadDocument(*engine.RootWorkflow(), from);
    }
    change(engine);
    return WmlDocument::SaveDocument(*engine.RootWorkflow());
}

void setText(TWorkflowEngineCore &engine, int n, const QString &text)
{
    static_cast<TWorkflowRectangle *>(object(engine, n))->SetText(text);
}

} // namespace

void TestProjectFileMerge::diagrams_data()
{
    addColumns();
    const QByteArray b = diagram({}, [](TWorkflowEngineCore &) {});
    const auto moveStart = [](TWorkflowEngineCore &e) { object(e, 1)->SetBounds(40, 60, 80, 40); };
    const auto addReview = [](TWorkflowEngineCore &e) {
        addShape(e, 3, 260, QStringLiteral("Review"));
        setText(e, 2, QStringLiteral("Done"));
    };
    // Theirs serves both as one side and as the start of the expected result.
    const QByteArray theirs = diagram(b, addReview);
    QTest::newRow("diagram: object moved, object added and changed")
        << "Files/{14B778BF-B41E-43A4-AF4A-E17A6F5492CB}" << b << diagram(b, moveStart) << theirs << diagram(theirs, moveStart)
        << 0 << "";
    const QByteArray deleted = diagram(b, [](TWorkflowEngineCore &e) {
        TWorkflowObject *o = object(e, 2);
        o->Layer()->DeleteObject(o);
    });
    QTest::newRow("diagram: object deleted, other moved")
        << "Files/{14B778BF-B41E-43A4-AF4A-E17A6F5492CB}" << b << deleted << diagram(b, moveStart) << diagram(deleted, moveStart)
        << 0 << "";
    // Ours' text is kept, and the description names the object by its braced upper-case id.
    QTest::newRow("diagram: the same text changed differently")
        << "Files/{14B778BF-B41E-43A4-AF4A-E17A6F5492CB}" << b
        << diagram(b, [](TWorkflowEngineCore &e) { setText(e, 1, QStringLiteral("Go")); })
        << diagram(b, [](TWorkflowEngineCore &e) { setText(e, 1, QStringLiteral("Begin")); })
        << diagram(b, [](TWorkflowEngineCore &e) { setText(e, 1, QStringLiteral("Go")); }) << 1
        << "<object id=\"" + objectId(1).toString(QUuid::WithBraces).toUpper() + "\"> \"Start\": text";
}

void TestProjectFileMerge::diagrams()
{
    QFETCH(QString, file);
    check(file);
}

namespace {

// Goes through files in a scratch folder because TDocStyles reads and writes INI files by path.
QByteArray editStyles(const QByteArray &from, const std::function<void(TDocStyles &)> &change)
{
    QTemporaryDir dir;
    TestFiles::write(dir.filePath(QStringLiteral("in.ini")), from);
    TDocStyles s;
    s.LoadFromIni(dir.filePath(QStringLiteral("in.ini")));
    change(s);
    s.SaveToIni(dir.filePath(QStringLiteral("out.ini")));
    return TestFiles::read(dir.filePath(QStringLiteral("out.ini")));
}

} // namespace

void TestProjectFileMerge::styles_data()
{
    addColumns();
    const QByteArray b = sample(QStringLiteral("styles.ini"));
    const auto addCode = [](TDocStyles &s) { s.add(QStringLiteral("Quote"))->TextStyle.fontName = QStringLiteral("DejaVu Sans Mono"); };
    const auto biggerNormal = [](TDocStyles &s) { s.at(s.indexOf(QStringLiteral("Normal")))->TextStyle.size = 11; };
    // Normal set to size 11; the conflict row below shows a base size of 10.
    const QByteArray theirs = editStyles(b, biggerNormal);
    QTest::newRow("styles: style added, another changed")
        << "styles.ini" << b << editStyles(b, addCode) << theirs << editStyles(theirs, addCode) << 0 << "";
    // Ours sets 11 and theirs 12 on the same key, so ours is kept.
    QTest::newRow("styles: the same key changed differently")
        << "styles.ini" << b << theirs << editStyles(b, [](TDocStyles &s) { s.at(s.indexOf(QStringLiteral("Normal")))->TextStyle.size = 12; })
        << theirs << 1 << "[Normal]: TSSize: base \"10\", ours \"11\", theirs \"12\"";
}

void TestProjectFileMerge::styles()
{
    QFETCH(QString, file);
    check(file);
}

void TestProjectFileMerge::otherFiles_data()
{
    addColumns();
    // notes.txt is merged as a whole: a change on one side only is taken.
    QTest::newRow("other file: changed on one side") << "notes.txt" << QByteArray("a\n") << QByteArray("a\n") << QByteArray("b\n")
                                                     << QByteArray("b\n") << 0 << "";
    // Changes on both sides keep ours and report the whole file.
    QTest::newRow("other file: changed on both sides") << "notes.txt" << QByteArray("a\n") << QByteArray("b\n") << QByteArray("c\n")
                                                       << QByteArray("b\n") << 1 << "(the whole file)";
    const QByteArray t = tasks();
    // When one side does not parse as the file's kind, no item merge happens: ours is kept and a
    // whole-file conflict is reported.
    QTest::newRow("other kind of file on one side") << "tasks.xml" << t << withTaskLists(t, taskList(1, "A")) << QByteArray("plain text\n")
                                                    << withTaskLists(t, taskList(1, "A")) << 1 << "(the whole file)";
}

void TestProjectFileMerge::otherFiles()
{
    QFETCH(QString, file);
    check(file);
}

void TestProjectFileMerge::text_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("ours");
    QTest::addColumn<QString>("theirs");
    QTest::addColumn<QString>("expected"); // empty: a conflict
    QTest::newRow("changes apart") << "a\nb\nc\nd\n" << "A\nb\nc\nd\n" << "a\nb\nc\nD\n" << "A\nb\nc\nD\n";
    QTest::newRow("the same change") << "a\nb\n" << "a\nB\n" << "a\nB\n" << "a\nB\n";
    QTest::newRow("lines deleted and added") << "a\nb\nc\nd\n" << "a\nc\nd\n" << "a\nb\nc\nd\ne\n" << "a\nc\nd\ne\n";
    // Line ends are kept as they are, and theirs' final line without a line end stays that way.
    QTest::newRow("CR LF kept") << "a\r\nb\r\nc\r\n" << "a\r\nB\r\nc\r\n" << "a\r\nb\r\nc\r\nd" << "a\r\nB\r\nc\r\nd";
    // Two different insertions at the same place conflict.
    QTest::newRow("both insert at one place") << "a\nb\n" << "a\nx\nb\n" << "a\ny\nb\n" << "";
    QTest::newRow("added after a last line without a line end") << "a\nb\nc" << "a\nb\nc\nd" << "A\nb\nc" << "A\nb\nc\nd";
    // Changes on adjacent lines conflict even though they touch different lines.
    QTest::newRow("changes on neighbouring lines") << "a\nb\n" << "A\nb\n" << "a\nB\n" << "";
    // With an empty base, two different additions conflict.
    QTest::newRow("from nothing") << "" << "x\n" << "y\n" << "";
}

void TestProjectFileMerge::text()
{
    QFETCH(QString, base);
    QFETCH(QString, ours);
    QFETCH(QString, theirs);
    QFETCH(QString, expected);
    const TextMergeResult r = MergeText(base, ours, theirs);
    QCOMPARE(r.clean, !expected.isEmpty());
    // On a conflict the text is ours.
    QCOMPARE(r.text, expected.isEmpty() ? ours : expected);
    // Hunks are listed exactly when the merge is not clean.
    QCOMPARE(r.hunks.isEmpty(), r.clean);
}

QTEST_GUILESS_MAIN(TestProjectFileMerge)
#include "tst_ProjectFileMerge.moc"
