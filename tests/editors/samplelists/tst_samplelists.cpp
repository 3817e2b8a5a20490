// The sample project's task lists and issue lists open in their pages with the
// content the sample promises, and saving them changes no byte. Works on a copy
// of examples/sample; the source tree is never written.
#include "AppFolders.h"
#include "IssueListModel.h"
#include "IssueSortProxy.h"
#include "ScriptedUserInteraction.h"
#include "TIssueList.h"
#include "TMilestone.h"
#include "TParticipant.h"
#include "TProject.h"
#include "TTaskList.h"
#include "TaskListModel.h"
#include "TaskSortFilterProxy.h"
#include "TfrmIssueList.h"
#include "TfrmTaskList.h"
#include "TformEditor_TaskList_Task.h"
#include "TformMain.h"
#include "TmoduleMain.h"
#include "RegisterEditorPages.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace {

// Returns the file's bytes, or an empty array when it cannot be opened, so a missing content file
// shows up as a failed comparison rather than an error.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Tallies over every task the page shows at any depth; expandedStored counts parents whose stored
// flag is set, expandedShown those the tree view has open.
struct TaskCounts
{
    int total = 0, done = 0, overdue = 0, expandedShown = 0, expandedStored = 0;
};

// Walks the page's view model, as the user sees it.
void countTasks(const TfrmTaskList &page, const QModelIndex &parent, TaskCounts &c)
{
    // Counts come from the page's proxy; the source node is reached by mapping each proxy index
    // back.
    const QAbstractItemModel *m = page.proxy();
    for (int r = 0; r < m->rowCount(parent); ++r) {
        const QModelIndex i = m->index(r, 0, parent);
        ++c.total;
        // The bool adds 0 or 1.
        c.done += i.data(TaskListModel::DoneRole).toBool();
        c.overdue += i.data(TaskListModel::OverdueRole).toBool();
        // Only tasks with sub-tasks are counted for expansion, since only they can be expanded.
        if (m->rowCount(i) > 0) {
            const TTaskNode *node = page.model()->node(page.proxy()->mapToSource(i));
            c.expandedStored += node->expanded;
            c.expandedShown += page.tree()->isExpanded(i);
        }
        // Recursing with this row as parent visits its sub-tasks before the next sibling.
        countTasks(page, i, c);
    }
}

} // namespace

class TestSampleLists : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void taskLists_data();
    void taskLists();
    void issueLists_data();
    void issueLists();
    void screenshots();
    void addFilterSaveAndReopenThroughTheWindow();

private:
    TTaskList *taskList(const QString &title) const;
    TIssueList *issueList(const QString &title) const;

    // Created in initTestCase before the project is opened, so any message raised while opening is
    // collected and can be checked to be empty.
    std::unique_ptr<ScriptedUserInteraction> m_ui;
    // Holds the copy of the sample that the data-driven tests open and save for the whole run.
    QTemporaryDir m_copy;
    std::unique_ptr<TProject> m_project;
};

void TestSampleLists::initTestCase()
{
    AppFolders::initialize(QStringLiteral(TW_RUNTIME_DIR), QStringLiteral("tarnwell-tests"));
    m_ui = std::make_unique<ScriptedUserInteraction>();
    QVERIFY(m_copy.isValid());
    // The trailing "/." copies the folder's contents, hidden entries included, into the temporary
    // folder; a nonzero exit from cp fails the setup.
    QCOMPARE(QProcess::execute(QStringLiteral("cp"),
                               {QStringLiteral("-a"), QStringLiteral(TW_SOURCE_DIR "/examples/sample/."), m_copy.path()}),
             0);
    m_project = std::make_unique<TProject>();
    QVERIFY(m_project->OpenProject(m_copy.path()));
    QVERIFY(m_ui->messages.isEmpty());
}

// Linear search by title returning the first match, or nullptr so the calling test can QVERIFY it.
TTaskList *TestSampleLists::taskList(const QString &title) const
{
    for (int i = 0; i < m_project->TaskLists->Count(); ++i)
        if (auto *l = static_cast<TTaskList *>(m_project->TaskLists->Item(i)); l->Title == title)
            return l;
    return nullptr;
}

TIssueList *TestSampleLists::issueList(const QString &title) const
{
    for (int i = 0; i < m_project->IssueLists->Count(); ++i)
        if (auto *l = static_cast<TIssueList *>(m_project->IssueLists->Item(i)); l->Title == title)
            return l;
    return nullptr;
}

// Per list: top-level rows, tasks at all depths, ticked tasks, whether any task is overdue, and
// how many parents are expanded.
void TestSampleLists::taskLists_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("topLevel");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("done");
    QTest::addColumn<bool>("someOverdue");
    QTest::addColumn<int>("expanded");
    // For Sprint 1, 10 of the 15 tasks are top-level, so 5 are sub-tasks.
    QTest::newRow("Sprint 1") << "Sprint 1" << 10 << 15 << 10 << true << 2;
    QTest::newRow("Sprint 2") << "Sprint 2" << 9 << 12 << 7 << true << 1;
    QTest::newRow("Sprint 3") << "Sprint 3" << 10 << 17 << 4 << true << 2;
    QTest::newRow("Backlog") << "Backlog" << 10 << 12 << 1 << true << 1;
}

void TestSampleLists::taskLists()
{
    QFETCH(QString, title);
    QFETCH(int, topLevel);
    QFETCH(int, total);
    QFETCH(int, done);
    QFETCH(bool, someOverdue);
    QFETCH(int, expanded);
    TTaskList *item = taskList(title);
    QVERIFY(item);
    // The committed bytes are read before the page touches the file, so they can be compared with
    // what the page writes later.
    const QByteArray committed = readAll(item->ContentFile());
    QVERIFY2(!committed.isEmpty(), "the sample has no content file for this task list");

    TfrmTaskList page;
    page.Item = item;
    page.LoadContent(item->ContentFile());
    QVERIFY(m_ui->messages.isEmpty());
    QCOMPARE(page.proxy()->rowCount(), topLevel);
    TaskCounts c;
    countTasks(page, QModelIndex(), c);
    QCOMPARE(c.total, total);
    QCOMPARE(c.done, done);
    // Open tasks are due in 2025 or earlier, or 2030 and later: the first stay red
    // whenever the sample is opened.
    QCOMPARE(c.overdue > 0, someOverdue);
    QCOMPARE(c.expandedStored, expanded);
    // Stored flags and the view must agree, meaning the load carried the expansion over into the
    // tree.
    QCOMPARE(c.expandedShown, expanded);

    // The committed file is exactly what the page writes.
    QVERIFY(QFile::remove(item->ContentFile()));
    page.SaveContent();
    QCOMPARE(readAll(item->ContentFile()), committed);
}

void TestSampleLists::issueLists_data()
{
    // rows is the number of issues the page shows; closed is how many have status 4 or 5.
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("closed");
    QTest::newRow("Bugs in 1.0") << "Bugs in 1.0" << 12 << 8;
    QTest::newRow("Incoming") << "Incoming" << 10 << 3;
}

void TestSampleLists::issueLists()
{
    QFETCH(QString, title);
    QFETCH(int, rows);
    QFETCH(int, closed);
    TIssueList *item = issueList(title);
    QVERIFY(item);
    const QByteArray committed = readAll(item->ContentFile());
    QVERIFY2(!committed.isEmpty(), "the sample has no content file for this issue list");

    TfrmIssueList page;
    page.Item = item;
    page.LoadContent(item->ContentFile());
    QVERIFY(m_ui->messages.isEmpty());
    QCOMPARE(page.proxy()->rowCount(), rows);

    // Every reference resolves in the project, as the issue dialog needs it to.
    const QRegularExpression idForm(QStringLiteral("^C\\d{6}$"));
    // A null uid means nobody and is accepted; any other uid must name one of the project's
    // participants.
    auto isParticipant = [this](const QUuid &uid) {
        return uid.isNull() || m_project->Participants->FindByUid(uid) != nullptr;
    };
    int finished = 0, withMilestone = 0, nobody = 0;
    for (const TIssueData &d : page.model()->issues()) {
        QVERIFY2(idForm.match(d.id).hasMatch(), qPrintable(d.id));
        QVERIFY2(d.area.isEmpty() || m_project->Categories.contains(d.area), qPrintable(d.area));
        QVERIFY2(isParticipant(d.submittedby) && isParticipant(d.assignedto), qPrintable(d.id));
        QVERIFY2(d.inversion.isNull() || m_project->Milestones->FindByUid(d.inversion), qPrintable(d.id));
        // Each coded field must index into its list of names.
        QVERIFY(d.type < IssueTypeNames().size() && d.status < IssueStatusNames().size()
                && d.closurecat < IssueClosureNames().size());
        if (d.status >= 4) { // completed or verified: finished, with a closure
            ++finished;
            QVERIFY2(d.completed > 0 && d.closurecat > 0, qPrintable(d.id));
            // A verified date is present exactly when the status is 5.
            QCOMPARE(d.verified > 0, d.status == 5);
        }
        withMilestone += !d.inversion.isNull();
        nobody += d.submittedby.isNull() || d.assignedto.isNull();
    }
    QCOMPARE(finished, closed);
    // The sample must hold issues with a milestone and issues lacking a submitter or assignee, so
    // both cases are covered by the checks above.
    QVERIFY(withMilestone > 0);
    QVERIFY(nobody > 0);

    QVERIFY(QFile::remove(item->ContentFile()));
    page.SaveContent();
    QCOMPARE(readAll(item->ContentFile()), committed);
}

void TestSampleLists::screenshots()
{
    QDir().mkpath(QStringLiteral(TW_BINARY_DIR "/screenshots"));
    {
        auto *item = static_cast<TTaskList *>(m_project->TaskLists->Item(0));
        TfrmTaskList page;
        page.Item = item;
        page.LoadContent(item->ContentFile());
        page.resize(1040, 560);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // The first task is made current so the picture shows the selection and its comment.
        page.tree()->setCurrentIndex(page.proxy()->index(0, 0));
        QVERIFY(page.grab().save(QStringLiteral(TW_BINARY_DIR "/screenshots/sample-tasklist.png")));
    }
    {
        auto *item = static_cast<TIssueList *>(m_project->IssueLists->Item(0));
        TfrmIssueList page;
        page.Item = item;
        page.LoadContent(item->ContentFile());
        page.resize(760, 380);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // The third issue is made current for the picture.
        page.tree()->setCurrentIndex(page.proxy()->index(2, 0));
        QVERIFY(page.grab().save(QStringLiteral(TW_BINARY_DIR "/screenshots/sample-issuelist.png")));
    }
}

void TestSampleLists::addFilterSaveAndReopenThroughTheWindow()
{
    // A separate copy, so what this test saves does not reach the copy the other tests compare
    // against.
    QTemporaryDir copy;
    QCOMPARE(QProcess::execute(QStringLiteral("cp"),
                               {QStringLiteral("-a"), QStringLiteral(TW_SOURCE_DIR "/examples/sample/."), copy.path()}),
             0);
    // The editor pages are registered before the window is asked to open any editor.
    RegisterEditorPages();
    TmoduleMain module;
    TformMain window(&module);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.Project()->OpenProject(copy.path()));
    TTaskList *sprint = nullptr;
    for (int i = 0; i < window.Project()->TaskLists->Count() && !sprint; ++i)
        if (auto *l = static_cast<TTaskList *>(window.Project()->TaskLists->Item(i)); l->Title == QLatin1String("Sprint 1"))
            sprint = l;
    QVERIFY(sprint);
    // Opens the list in the window and waits until its content has been read; returns nullptr when
    // the active editor is not a task list page.
    auto openSprint = [&] {
        window.OpenEditor(sprint, sprint->ContentFile());
        auto *page = qobject_cast<TfrmTaskList *>(window.ActiveEditor());
        if (page)
            page->waitForContent();
        return page;
    };

    TfrmTaskList *page = openSprint();
    QVERIFY(page);
    // root().count() counts every task in the tree at any depth, so a new task must raise it by
    // exactly one.
    const int before = page->model()->root().count();
    // DialogRunner stands in for running the task dialog: it fills subject and category and
    // returns true, as if OK were pressed.
    page->DialogRunner = [](QDialog &d) {
        auto &dialog = static_cast<TformEditor_TaskList_Task &>(d);
        dialog.SubjectEdit->setText(QStringLiteral("Write the end-to-end test"));
        dialog.CategoryBox->setCurrentText(QStringLiteral("Core"));
        return true;
    };
    page->tree()->setFocus();
    page->tree()->selectionModel()->clear(); // no focused task: a top-level one
    // Insert runs the add command through the dialog runner above.
    QTest::keyClick(page->tree(), Qt::Key_Insert);
    QCOMPARE(page->model()->root().count(), before + 1);
    const int tab = window.ContentPages()->currentIndex();
    // The page's tab text ends in an asterisk while there are unsaved changes.
    QVERIFY2(window.ContentPages()->tabText(tab).endsWith(QLatin1Char('*')), qPrintable(window.ContentPages()->tabText(tab)));

    // The filter shows it among the other "Core" tasks.
    page->SetCategoryFilter(QStringLiteral("Core"));
    QStringList shown;
    for (int r = 0; r < page->proxy()->rowCount(); ++r)
        shown << page->proxy()->index(r, TaskListModel::ColSubject).data().toString();
    QVERIFY2(shown.contains(QStringLiteral("Write the end-to-end test")), qPrintable(shown.join(QStringLiteral(", "))));
    // This task is in another category, so the filter must hide it.
    QVERIFY(!shown.contains(QStringLiteral("Man page"))); // a documentation task

    // Saving through the module's File Save action clears the asterisk; closing the tab leaves no
    // active editor, so the next open reads the file again.
    module.Act_File_Save->trigger();
    QVERIFY(!window.ContentPages()->tabText(tab).endsWith(QLatin1Char('*')));
    window.CloseEditorPage(tab);
    QVERIFY(!window.ActiveEditor());

    page = openSprint();
    QVERIFY(page);
    QCOMPARE(page->model()->root().count(), before + 1);
    // Searches the subject column from the first row for one exact match.
    const QModelIndexList found = page->proxy()->match(page->proxy()->index(0, TaskListModel::ColSubject), Qt::DisplayRole,
                                                       QStringLiteral("Write the end-to-end test"), 1, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().siblingAtColumn(TaskListModel::ColCategory).data().toString(), QStringLiteral("Core"));
    // A fresh read is not a change.
    QVERIFY(!page->isModified());
    window.resize(1280, 720);
    QDir().mkpath(QStringLiteral(TW_BINARY_DIR "/screenshots"));
    QVERIFY(window.grab().save(QStringLiteral(TW_BINARY_DIR "/screenshots/sample-mainwindow-tasklist.png")));
}

QTEST_MAIN(TestSampleLists)
#include "tst_samplelists.moc"
