/*
 * Tests the task list content format, the tree model with its sort and filter proxy, the task
 * editor dialog and the task list page. Content files are built as bytes by taskXml and tasksFile
 * in the layout the page writes, so a load followed by a save can be compared byte for byte. Each
 * test gets a new temporary project, a ScriptedUserInteraction that records messages and answers
 * confirmations from a queue, and at most one page made by openPage; cleanup destroys them in
 * reverse dependency order. openPage fixes the model's clock to kNow, so overdue states do not
 * depend on the day the tests run.
 */
#include "AppFolders.h"
#include "DateTimeUtils.h"
#include "ScriptedUserInteraction.h"
#include "SelectedRows.h"
#include "TProject.h"
#include "TaskListContent.h"
#include "TaskListModel.h"
#include "TaskSortFilterProxy.h"
#include "TfrmTaskList.h"
#include "TformEditor_TaskList_Task.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <functional>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates or truncates the file and writes the bytes.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A task element in the file layout.
QByteArray taskXml(const QByteArray &subject, const QByteArray &category = "Core", const QByteArray &finish = "0",
                   const QByteArray &done = "no", const QByteArray &priority = "2", const QByteArray &completeness = "0",
                   const QByteArray &status = "0", const QByteArray &comment = "", const QByteArray &indent = "   ",
                   const QByteArray &attrs = "", const QByteArray &children = "")
{
    // Elements come in a fixed order, each level indented three spaces deeper, so a file read and
    // written again compares equal; an empty subject or category leaves that element out, while
    // the comment is written as CDATA even when empty.
    QByteArray x = indent + "<task" + attrs + ">\n";
    x += indent + "   <done>" + done + "</done>\n";
    x += indent + "   <priority>" + priority + "</priority>\n";
    if (!subject.isEmpty())
        x += indent + "   <subject>" + subject + "</subject>\n";
    x += indent + "   <completeness>" + completeness + "</completeness>\n";
    x += indent + "   <status>" + status + "</status>\n";
    if (!category.isEmpty())
        x += indent + "   <category>" + category + "</category>\n";
    x += indent + "   <finishdate>" + finish + "</finishdate>\n";
    x += indent + "   <comment>\n" + indent + "      <![CDATA[" + comment + "]]>\n" + indent + "   </comment>\n";
    // Child tasks must be built with an indent three spaces deeper than this one, as the callers
    // pass.
    x += children;
    x += indent + "</task>\n";
    return x;
}

QByteArray tasksFile(const QByteArray &tasks)
{
    // With no tasks this yields an opening and closing tag pair, which the empty row rewrites to
    // the self-closing form the page writes.
    return "<?xml version=\"1.0\"?>\n\n<tasks>\n" + tasks + "</tasks>\n";
}

// Seconds in a day; finish dates are Unix seconds, and 0 means undated.
const qint64 kDay = 86400;
// Fixed clock that openPage gives the model, so late and future tasks are judged against a
// constant.
const qint64 kNow = 1767225600; // 2026-01-01 00:00

// Builds task data with just the fields the model tests vary; the rest keep TTaskData's defaults.
TTaskData task(const QString &subject, const QString &category = QString(), qint64 finish = 0, bool done = false)
{
    TTaskData d;
    d.subject = subject;
    d.category = category;
    d.finishdate = finish;
    d.done = done;
    return d;
}

} // namespace

class TestTaskList : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void contentRoundTripsByteForByte_data();
    void contentRoundTripsByteForByte();
    void readingDefaultsAndIgnoresOtherElements();
    void modelsPassTheTester();
    void sorting_data();
    void sorting();
    void headerClickReversesOrSortsAscending();
    void filtersHideSubTasksOfHiddenTasks();
    void addEditRemoveCommands();
    void removeSeveralAsksFirst();
    void removingScatteredTasks_data();
    void removingScatteredTasks();
    void largeSelectionsCoverEveryVisibleRow();
    void filterAndLargeRemovalKeepExpansionAndFocus();
    void tickByMouseAndKeyboard();
    void keyboardCommands();
    void dialogEnablingAndWriteBack();
    void overdueAndDoneStates();
    void malformedFileLeavesPageEmptyAndFileUntouched_data();
    void malformedFileLeavesPageEmptyAndFileUntouched();
    void largeFileIsReadOnAWorkerThread();
    void splitterPositionIsKept();
    void screenshot();

private:
    TfrmTaskList *openPage(const QByteArray &content);

    // Held in unique_ptrs so init builds and cleanup destroys them for every test, in a chosen
    // order.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TProject> m_project;
    std::unique_ptr<ScriptedUserInteraction> m_ui;
    std::unique_ptr<TfrmTaskList> m_page;
    TTaskList *m_item = nullptr;
};

void TestTaskList::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_ui = std::make_unique<ScriptedUserInteraction>();
    m_project = std::make_unique<TProject>();
    m_project->InitProject(m_dir->path());
    // Three categories in this order; the category menu and dialog tests count and index them.
    m_project->Categories = {QStringLiteral("Core"), QStringLiteral("Docs"), QStringLiteral("UI")};
    m_item = static_cast<TTaskList *>(m_project->TaskLists->Add());
    m_item->Title = QStringLiteral("Release work");
    // The content file's folder is made up front so writeAll and SaveContent can create the file
    // in it.
    QDir().mkpath(QFileInfo(m_item->ContentFile()).path());
}

void TestTaskList::cleanup()
{
    // The page goes first because it points at m_item inside the project, and the folder goes last
    // because the others live in it.
    m_page.reset();
    m_project.reset();
    m_ui.reset();
    m_dir.reset();
}

TfrmTaskList *TestTaskList::openPage(const QByteArray &content)
{
    // A null array writes nothing, so the page loads whatever is on disk; an empty non-null array
    // would write an empty file instead.
    if (!content.isNull())
        writeAll(m_item->ContentFile(), content);
    m_page = std::make_unique<TfrmTaskList>();
    m_page->Item = m_item;
    m_page->resize(900, 500);
    // The clock is fixed before LoadContent, so rows read in are judged against kNow.
    m_page->model()->setNow(kNow);
    m_page->LoadContent(m_item->ContentFile());
    return m_page.get();
}

void TestTaskList::contentRoundTripsByteForByte_data()
{
    QTest::addColumn<QByteArray>("content");
    // An empty list is written as a self-closing element, so the expected bytes are rewritten to
    // that form.
    QTest::newRow("empty") << tasksFile("").replace("<tasks>\n</tasks>", "<tasks/>");
    // The escaped ampersand in the subject must stay escaped, and the comment's raw angle
    // brackets, ampersand and quotes must come back unchanged from CDATA.
    QTest::newRow("all fields") << tasksFile(taskXml("Write &amp; ship", "Docs", "1767312000", "yes", "4", "75", "2",
                                                     "line one\nline <two> & \"three\""));
    QTest::newRow("empty subject and category") << tasksFile(taskXml("", ""));
    // Seven seconds past the value in the "all fields" row, so a due time that is not a whole day
    // must be kept exactly.
    QTest::newRow("odd seconds survive") << tasksFile(taskXml("Exact", "Core", "1767312007"));
    // Three levels with expanded flags on some parents and a collapsed parent with a child check
    // that depth and the attribute both round-trip.
    QTest::newRow("expanded sub-tasks")
        << tasksFile(taskXml("Parent", "Core", "0", "no", "2", "0", "0", "", "   ", " expanded=\"yes\"",
                             taskXml("Child", "UI", "0", "no", "1", "0", "0", "c", "      ", " expanded=\"yes\"",
                                     taskXml("Grandchild", "UI", "0", "no", "1", "0", "0", "", "         "))
                                 + taskXml("Collapsed", "UI", "0", "no", "1", "0", "0", "", "      ", "",
                                           taskXml("Hidden", "UI", "0", "no", "0", "0", "0", "", "         ")))
                    + taskXml("Second", "Core"));
    QTest::newRow("unicode") << tasksFile(taskXml("Übersetzung 翻訳", "UI", "0", "no", "0", "0", "0", "naïve ✓"));
}

void TestTaskList::contentRoundTripsByteForByte()
{
    QFETCH(QByteArray, content);
    TfrmTaskList *page = openPage(content);
    QVERIFY(m_ui->messages.isEmpty());
    // Removing the file makes the comparison see freshly written bytes.
    QFile::remove(m_item->ContentFile());
    page->SaveContent();
    QCOMPARE(readAll(m_item->ContentFile()), content);
}

void TestTaskList::readingDefaultsAndIgnoresOtherElements()
{
    // A priority and finish date that are not numbers, an unknown child element and an unknown
    // sibling element must not stop the load: one task comes in with defaults for the unreadable
    // values.
    const QByteArray content = tasksFile("   <task>\n      <subject>Bare</subject>\n      <priority>x</priority>\n"
                                         "      <finishdate>soon</finishdate>\n      <note>ignored</note>\n   </task>\n"
                                         "   <other/>\n");
    TfrmTaskList *page = openPage(content);
    QCOMPARE(page->model()->rowCount(), 1);
    const TTaskData &d = page->model()->task(page->model()->index(0, 0));
    QCOMPARE(d.subject, QStringLiteral("Bare"));
    QCOMPARE(d.done, false);
    QCOMPARE(d.priority, quint8(0));
    QCOMPARE(d.finishdate, qint64(0));
    QCOMPARE(d.comment, QString());
}

void TestTaskList::modelsPassTheTester()
{
    TaskListModel model;
    TaskSortFilterProxy proxy;
    proxy.setSourceModel(&model);
    // Both testers watch every step below, so each insert, change, sort, filter, removal, reset
    // and clear must keep the models consistent.
    QAbstractItemModelTester t1(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester t2(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    proxy.sort(TaskListModel::ColSubject);
    const QModelIndex a = model.addTask({}, task("A", "Core"));
    const QModelIndex b = model.addTask({}, task("B", "Docs"));
    const QModelIndex a1 = model.addTask(a, task("A1", "Core"));
    model.addTask(a1, task("A1x", "Docs"));
    model.addTask(b, task("B1", "Docs"));
    model.setDone(a1, true);
    model.setTask(b, task("B renamed", "Docs"));
    proxy.setCategoryFilter(QStringLiteral("Core"));
    proxy.setCompletedOnly(true);
    proxy.setCompletedOnly(false);
    proxy.setCategoryFilter(QString());
    proxy.sort(TaskListModel::ColEnd, Qt::DescendingOrder);
    // A sub-task listed together with its own parent: removing a takes its whole subtree, leaving
    // only b.
    model.removeTasks({model.index(0, 0, a), a});
    QCOMPARE(model.rowCount(), 1);
    // The remaining tree, b and its child B1, is written out and parsed back; setRoot replaces the
    // whole tree, giving two tasks.
    model.setRoot(TaskListContent::parse(TaskListContent::toBytes(model.root()), QStringLiteral("tasks")));
    QCOMPARE(model.root().count(), 2);
    model.clear();
    QCOMPARE(model.rowCount(), 0);
}

void TestTaskList::sorting_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("subject ignores case") << int(TaskListModel::ColSubject) << int(Qt::AscendingOrder)
                                          << QStringList{"alpha", "Bravo", "charlie", "Delta"};
    QTest::newRow("subject descending") << int(TaskListModel::ColSubject) << int(Qt::DescendingOrder)
                                        << QStringList{"Delta", "charlie", "Bravo", "alpha"};
    // Priorities are Delta 0, charlie 1, Bravo 3, alpha 4.
    QTest::newRow("priority") << int(TaskListModel::ColPriority) << int(Qt::AscendingOrder)
                              << QStringList{"Delta", "charlie", "Bravo", "alpha"};
    // Categories are alpha, beta, Zeta and Zeta compared without case; the two Zeta tasks keep
    // their insertion order, alpha before Delta.
    QTest::newRow("category ignores case") << int(TaskListModel::ColCategory) << int(Qt::AscendingOrder)
                                           << QStringList{"Bravo", "charlie", "alpha", "Delta"};
    // charlie is due in one day, alpha in five, Bravo and Delta have no date, so undated tasks
    // come last ascending and first descending, in insertion order.
    QTest::newRow("undated after dated") << int(TaskListModel::ColEnd) << int(Qt::AscendingOrder)
                                         << QStringList{"charlie", "alpha", "Bravo", "Delta"};
    QTest::newRow("undated first descending") << int(TaskListModel::ColEnd) << int(Qt::DescendingOrder)
                                              << QStringList{"Bravo", "Delta", "alpha", "charlie"};
    // Progress is charlie 0, Delta 10, alpha 50, Bravo 90.
    QTest::newRow("progress") << int(TaskListModel::ColProgress) << int(Qt::AscendingOrder)
                              << QStringList{"charlie", "Delta", "alpha", "Bravo"};
}

void TestTaskList::sorting()
{
    QFETCH(int, column);
    QFETCH(int, order);
    QFETCH(QStringList, expected);
    TaskListModel model;
    TaskSortFilterProxy proxy;
    proxy.setSourceModel(&model);
    auto add = [&](const char *subject, const char *category, qint64 finish, int priority, int progress) {
        TTaskData d = task(QString::fromUtf8(subject), QString::fromUtf8(category), finish);
        d.priority = quint8(priority);
        d.completeness = quint8(progress);
        model.addTask({}, d);
    };
    // After the subject: category, finish date, priority, progress percent.
    add("Bravo", "alpha", 0, 3, 90);
    add("alpha", "Zeta", kNow + 5 * kDay, 4, 50);
    add("Delta", "Zeta", 0, 0, 10);
    add("charlie", "beta", kNow + kDay, 1, 0);
    proxy.sort(column, Qt::SortOrder(order));
    QStringList got;
    for (int r = 0; r < proxy.rowCount(); ++r)
        got << proxy.index(r, TaskListModel::ColSubject).data().toString();
    QCOMPARE(got, expected);
}

void TestTaskList::headerClickReversesOrSortsAscending()
{
    TfrmTaskList *page = openPage(tasksFile(taskXml("b", "X", "0", "no", "1") + taskXml("a", "Y", "0", "no", "3")));
    page->show();
    QHeaderView *header = page->tree()->header();
    // The page opens sorted ascending by subject.
    QCOMPARE(header->sortIndicatorSection(), int(TaskListModel::ColSubject));
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    auto click = [&](int section) {
        const QPoint p(header->sectionViewportPosition(section) + header->sectionSize(section) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, p);
    };
    // Clicking the sorted column reverses it, so b comes first in column 2, the subject column.
    click(TaskListModel::ColSubject);
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(page->proxy()->index(0, 2).data().toString(), QStringLiteral("b"));
    // A different column starts ascending rather than keeping the previous descending order.
    click(TaskListModel::ColStatus);
    QCOMPARE(header->sortIndicatorSection(), int(TaskListModel::ColStatus));
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    click(TaskListModel::ColCategory);
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    // Category X sorts before Y, so b comes first again.
    QCOMPARE(page->proxy()->index(0, 2).data().toString(), QStringLiteral("b"));
}

void TestTaskList::filtersHideSubTasksOfHiddenTasks()
{
    const QByteArray content = tasksFile(
        taskXml("Parent", "Core", "0", "yes", "2", "0", "0", "", "   ", " expanded=\"yes\"",
                taskXml("Child docs", "Docs", "0", "yes", "2", "0", "0", "", "      ")
                    + taskXml("Child core", "Core", "0", "no", "2", "0", "0", "", "      "))
        + taskXml("Docs task", "Docs", "0", "yes", "2", "0", "0", "", "   ", "",
                  taskXml("Core under docs", "Core", "0", "yes", "2", "0", "0", "", "      ")));
    TfrmTaskList *page = openPage(content);
    auto visible = [&] {
        QStringList names;
        std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
            for (int r = 0; r < page->proxy()->rowCount(parent); ++r) {
                const QModelIndex i = page->proxy()->index(r, 0, parent);
                names << i.siblingAtColumn(2).data().toString();
                walk(i);
            }
        };
        walk({});
        return names;
    };
    // Subject order puts Docs task before Parent and Child core before Child docs; Core under docs
    // is listed although Docs task is collapsed, because the walk follows the proxy, not the view.
    QCOMPARE(visible(), (QStringList{"Docs task", "Core under docs", "Parent", "Child core", "Child docs"}));
    page->SetCategoryFilter(QStringLiteral("Core"));
    // Core under docs is hidden because its parent, a Docs task, is filtered out.
    QCOMPARE(visible(), (QStringList{"Parent", "Child core"}));
    QVERIFY(page->tree()->isExpanded(page->proxy()->index(0, 0)));
    page->SetCategoryFilter(QStringLiteral("Docs"));
    // Child docs is hidden because its parent, Parent, is a Core task.
    QCOMPARE(visible(), (QStringList{"Docs task"}));
    page->SetCategoryFilter(QString());
    // The action toggles completed-only; Child core is the only unticked task, so it drops out.
    page->menuItem_CompleteTasks->trigger();
    QVERIFY(page->proxy()->completedOnly());
    QCOMPARE(visible(), (QStringList{"Docs task", "Core under docs", "Parent", "Child docs"}));

    // The menu lists the project's categories; choosing one filters by it.
    page->menuItem_CompleteTasks->trigger();
    // The menu is filled on demand with one entry per project category, Docs at index 1.
    page->FillCategoryMenu();
    const QList<QAction *> entries = page->menuItem_ShowCategory->actions();
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries.at(1)->text(), QStringLiteral("Docs"));
    entries.at(1)->trigger();
    QCOMPARE(page->proxy()->categoryFilter(), QStringLiteral("Docs"));
    QVERIFY(!page->menuItem_ShowAllCategories->isChecked());
    page->menuItem_ShowAllCategories->trigger();
    QCOMPARE(page->proxy()->categoryFilter(), QString());
    // Filters are a view setting and do not mark the content modified.
    QVERIFY(!page->isModified());
}

void TestTaskList::addEditRemoveCommands()
{
    TfrmTaskList *page = openPage(QByteArray());
    // With no task focused, Edit and Remove start disabled.
    QVERIFY(!page->editTaskBtn->isEnabled());
    QVERIFY(!page->removeTaskBtn->isEnabled());
    QStringList subjects{"Top", "Sub"};
    // Each run takes the next subject from the list, so the first add creates Top and the second
    // Sub.
    page->DialogRunner = [&](QDialog &d) {
        auto &dlg = static_cast<TformEditor_TaskList_Task &>(d);
        dlg.SubjectEdit->setText(subjects.takeFirst());
        dlg.CommentMemo->setPlainText(QStringLiteral("note"));
        return true;
    };
    page->addTaskBtn->trigger();
    QVERIFY(page->isModified());
    QCOMPARE(page->model()->rowCount(), 1);
    QVERIFY(page->editTaskBtn->isEnabled());
    // The comment memo shows the focused task, which is the one just added.
    QCOMPARE(page->CommentMemo->toPlainText(), QStringLiteral("note"));
    // With the new task focused, the next one becomes its sub-task and is shown.
    page->addNewTaskItem->trigger();
    const QModelIndex top = page->model()->index(0, 0);
    QCOMPARE(page->model()->rowCount(top), 1);
    QCOMPARE(page->model()->task(page->model()->index(0, 0, top)).subject, QStringLiteral("Sub"));
    QVERIFY(page->tree()->isExpanded(page->proxy()->mapFromSource(top)));

    // Edit writes back; a cancelled dialog changes nothing.
    page->setModified(false);
    QString shown;
    page->DialogRunner = [&shown](QDialog &d) {
        auto &dlg = static_cast<TformEditor_TaskList_Task &>(d);
        shown = dlg.SubjectEdit->text();
        dlg.SubjectEdit->setText(QStringLiteral("Sub edited"));
        return false;
    };
    page->editTaskBtn->trigger();
    // The dialog was filled from Sub, so the sub-task was focused after the second add.
    QCOMPARE(shown, QStringLiteral("Sub"));
    QVERIFY(!page->isModified());
    page->DialogRunner = [](QDialog &d) {
        static_cast<TformEditor_TaskList_Task &>(d).ProgressEdit->setValue(40);
        return true;
    };
    page->editTaskItem->trigger();
    QVERIFY(page->isModified());
    QCOMPARE(page->model()->task(page->model()->index(0, 0, top)).completeness, quint8(40));

    // Removing the top task takes its sub-task along, without asking.
    page->tree()->setCurrentIndex(page->proxy()->mapFromSource(top));
    // Removing one focused task asks nothing, even when it has a sub-task.
    page->removeTaskBtn->trigger();
    QCOMPARE(page->model()->rowCount(), 0);
    QVERIFY(m_ui->confirmTexts.isEmpty());
    QVERIFY(!page->editTaskBtn->isEnabled());
    QCOMPARE(page->CommentMemo->toPlainText(), QString());
}

void TestTaskList::removeSeveralAsksFirst()
{
    TfrmTaskList *page = openPage(tasksFile(taskXml("a") + taskXml("b") + taskXml("c")));
    page->tree()->selectAll();
    // All three rows are selected, with the first one current.
    page->tree()->selectionModel()->setCurrentIndex(page->proxy()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // No leaves all three tasks and the modified flag; the Yes that follows removes them, and both
    // prompts are recorded.
    m_ui->confirmations.enqueue(UserInteraction::No);
    page->RemoveTasks();
    QCOMPARE(page->model()->rowCount(), 3);
    QVERIFY(!page->isModified());
    m_ui->confirmations.enqueue(UserInteraction::Yes);
    page->RemoveTasks();
    QCOMPARE(page->model()->rowCount(), 0);
    QCOMPARE(m_ui->confirmTexts.size(), 2);
    QVERIFY(page->isModified());
}

void TestTaskList::removingScatteredTasks_data()
{
    // Top-level tasks "T0".."T<n-1>", each with sub-tasks "T<i>.0" and "T<i>.1".
    QTest::addColumn<int>("topLevel");
    QTest::addColumn<int>("step");          // every step-th top-level task is removed
    QTest::addColumn<bool>("withChildren"); // their sub-tasks are listed too
    // 20 tasks with step 5 remove T0, T5, T10 and T15.
    QTest::newRow("a few runs, removed one by one") << 20 << 5 << false;
    // 200 tasks with step 2 remove every other one, scattered one-row gaps.
    QTest::newRow("many runs, one reset") << 200 << 2 << false;
    QTest::newRow("many runs, sub-tasks listed too") << 200 << 3 << true;
}

void TestTaskList::removingScatteredTasks()
{
    QFETCH(int, topLevel);
    QFETCH(int, step);
    QFETCH(bool, withChildren);
    TaskListModel model;
    TaskSortFilterProxy proxy;
    proxy.setSourceModel(&model);
    // A descending proxy sort makes the proxy's row order differ from the model's while rows are
    // removed.
    proxy.sort(TaskListModel::ColSubject, Qt::DescendingOrder);
    QAbstractItemModelTester t1(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester t2(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QStringList expected;
    QModelIndexList doomed;
    for (int i = 0; i < topLevel; ++i) {
        const QModelIndex top = model.addTask({}, task(QStringLiteral("T%1").arg(i)));
        const QModelIndex c0 = model.addTask(top, task(QStringLiteral("T%1.0").arg(i)));
        const QModelIndex c1 = model.addTask(top, task(QStringLiteral("T%1.1").arg(i)));
        // i % step == 0 picks T0, T<step>, and so on; with withChildren their sub-tasks are listed
        // too, after the parent and in reverse order, so removeTasks gets redundant, unordered
        // indexes.
        if (i % step == 0) {
            doomed << top;
            if (withChildren)
                doomed << c1 << c0;
        } else {
            expected << QStringLiteral("T%1").arg(i) << QStringLiteral("T%1.0").arg(i) << QStringLiteral("T%1.1").arg(i);
        }
    }
    model.removeTasks(doomed);

    QStringList remaining;
    std::function<void(const TTaskNode &)> walk = [&](const TTaskNode &n) {
        for (size_t r = 0; r < n.children.size(); ++r) {
            // Each remaining node must have its row renumbered to its position and its parent
            // pointer intact.
            QCOMPARE(n.children[r]->row, int(r));
            QCOMPARE(n.children[r]->parent, &n);
            remaining << n.children[r]->data.subject;
            walk(*n.children[r]);
        }
    };
    walk(model.root());
    QCOMPARE(remaining, expected);
    QCOMPARE(proxy.rowCount(), model.rowCount());
}

void TestTaskList::largeSelectionsCoverEveryVisibleRow()
{
    // 120 top-level tasks with two sub-tasks each; every third one expanded.
    QByteArray tasks;
    for (int i = 0; i < 120; ++i)
        tasks += taskXml(QByteArray::number(1000 + i), "Core", "0", "no", "2", "0", "0", "", "   ",
                         i % 3 == 0 ? " expanded=\"yes\"" : "",
                         taskXml(QByteArray::number(1000 + i) + ".a", "Core", "0", "no", "2", "0", "0", "", "      ")
                             + taskXml(QByteArray::number(1000 + i) + ".b", "Core", "0", "no", "2", "0", "0", "", "      "));
    TfrmTaskList *page = openPage(tasksFile(tasks));
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    QTreeView *tree = page->tree();
    // 120 top-level rows plus two sub-tasks for each of the 40 expanded tasks (i = 0, 3, ...,
    // 117).
    const int visibleRows = 120 + 40 * 2;
    auto selectedSubjects = [&] {
        // A set keeps one subject per selected row.
        QSet<QString> subjects;
        for (const QModelIndex &i : SelectedRows(tree->selectionModel()))
            subjects.insert(i.siblingAtColumn(TaskListModel::ColSubject).data().toString());
        return subjects;
    };

    tree->selectAll();
    QCOMPARE(selectedSubjects().size(), visibleRows);
    // 1003 is expanded (3 % 3 == 0), so its sub-tasks are visible; 1001 is collapsed.
    QVERIFY(selectedSubjects().contains(QStringLiteral("1003.b")));
    QVERIFY(!selectedSubjects().contains(QStringLiteral("1001.a"))); // under a collapsed task
    // Every cell of a selected row counts as selected, as with the stock row selection.
    QVERIFY(tree->selectionModel()->isSelected(page->proxy()->index(5, TaskListModel::ColEnd)));

    // A click on the first row and a shift-click on the last select the same rows.
    auto click = [&](const QModelIndex &index, Qt::KeyboardModifiers modifiers) {
        // The last row lies below the viewport, so it is scrolled into view before its rectangle
        // is clicked.
        tree->scrollTo(index);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, modifiers, tree->visualRect(index).center());
    };
    const QModelIndex first = page->proxy()->index(0, TaskListModel::ColSubject);
    QModelIndex last = page->proxy()->index(page->proxy()->rowCount() - 1, TaskListModel::ColSubject);
    click(first, Qt::NoModifier);
    QCOMPARE(selectedSubjects().size(), 1);
    // Shift-click extends from the first row to the last, taking in every visible sub-task.
    click(last, Qt::ShiftModifier);
    QCOMPARE(selectedSubjects().size(), visibleRows);
    QVERIFY(selectedSubjects().contains(QStringLiteral("1000.a")));
    click(first, Qt::NoModifier);
    QCOMPARE(selectedSubjects(), QSet<QString>{QStringLiteral("1000")});
}

void TestTaskList::filterAndLargeRemovalKeepExpansionAndFocus()
{
    // Alternating categories, so the tasks of one category lie scattered.
    QByteArray tasks;
    for (int i = 0; i < 100; ++i)
        tasks += taskXml(QByteArray::number(1000 + i), i % 2 ? "Docs" : "Core", "0", "no", "2", "0", "0", "", "   ",
                         " expanded=\"yes\"", taskXml(QByteArray::number(1000 + i) + ".a", i % 2 ? "Docs" : "Core", "0", "no", "2", "0", "0", "", "      "));
    TfrmTaskList *page = openPage(tasksFile(tasks));
    QTreeView *tree = page->tree();
    // Numeric subjects sort in file order, so proxy row 10 is task 1010.
    const QModelIndex focused = page->proxy()->index(10, 0);
    QCOMPARE(focused.siblingAtColumn(TaskListModel::ColSubject).data().toString(), QStringLiteral("1010"));
    tree->selectionModel()->setCurrentIndex(focused, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);

    page->SetCategoryFilter(QStringLiteral("Core"));
    // Even-numbered tasks are Core: 50 of 100.
    QCOMPARE(page->proxy()->rowCount(), 50);
    // The focused task stays current across the filter change.
    QCOMPARE(tree->currentIndex().siblingAtColumn(TaskListModel::ColSubject).data().toString(), QStringLiteral("1010"));
    for (int r = 0; r < page->proxy()->rowCount(); ++r)
        QVERIFY(tree->isExpanded(page->proxy()->index(r, 0)));

    // Fifty scattered top-level tasks go in one step; the rest stay expanded.
    tree->selectAll();
    // More than one row is selected, so removal asks first; Yes is queued for it.
    m_ui->confirmations.enqueue(UserInteraction::Yes);
    page->RemoveTasks();
    QCOMPARE(page->proxy()->rowCount(), 0);
    page->SetCategoryFilter(QString());
    // The 50 Docs tasks remain, each with its one sub-task, 100 tasks in all.
    QCOMPARE(page->model()->rowCount(), 50);
    QCOMPARE(page->model()->root().count(), 100);
    for (int r = 0; r < page->proxy()->rowCount(); ++r) {
        const QModelIndex i = page->proxy()->index(r, 0);
        QVERIFY(tree->isExpanded(i));
        QCOMPARE(page->proxy()->rowCount(i), 1);
    }
    QVERIFY(page->isModified());
}

void TestTaskList::tickByMouseAndKeyboard()
{
    TfrmTaskList *page = openPage(tasksFile(taskXml("one") + taskXml("two")));
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    QTreeView *tree = page->tree();
    const QModelIndex first = page->proxy()->index(0, TaskListModel::ColDone);
    // Clicking the done cell ticks the task and marks the page modified.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(first).center());
    QVERIFY(page->model()->task(page->proxy()->mapToSource(first)).done);
    QVERIFY(page->isModified());
    // A click elsewhere in the row selects without ticking.
    const QModelIndex second = page->proxy()->index(1, TaskListModel::ColSubject);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(second).center());
    QVERIFY(!page->model()->task(page->proxy()->mapToSource(second)).done);
    QCOMPARE(tree->currentIndex().row(), 1);
    // Space toggles the current task, on then off.
    QTest::keyClick(tree, Qt::Key_Space);
    QVERIFY(page->model()->task(page->proxy()->mapToSource(second)).done);
    QTest::keyClick(tree, Qt::Key_Space);
    QVERIFY(!page->model()->task(page->proxy()->mapToSource(second)).done);
    // Releasing over the empty area drops the focus.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(50, tree->viewport()->height() - 5));
    QVERIFY(!tree->selectionModel()->currentIndex().isValid());
    QVERIFY(!page->editTaskBtn->isEnabled());
}

void TestTaskList::keyboardCommands()
{
    TfrmTaskList *page = openPage(tasksFile(taskXml("a") + taskXml("b")));
    page->show();
    QTreeView *tree = page->tree();
    // No current task, so Insert adds a top-level task.
    tree->selectionModel()->clear();
    int runs = 0;
    page->DialogRunner = [&](QDialog &d) {
        ++runs;
        auto &dlg = static_cast<TformEditor_TaskList_Task &>(d);
        // The add dialog opens with an empty subject and gets c; edit dialogs keep their subject.
        if (dlg.SubjectEdit->text().isEmpty())
            dlg.SubjectEdit->setText(QStringLiteral("c"));
        return true;
    };
    QTest::keyClick(tree, Qt::Key_Insert);
    QCOMPARE(page->model()->rowCount(), 3);
    tree->setCurrentIndex(page->proxy()->index(0, 0));
    QTest::keyClick(tree, Qt::Key_F2);
    QTest::keyClick(tree, Qt::Key_Return);
    // Insert, F2 and Return each ran the dialog once.
    QCOMPARE(runs, 3);
    // Delete on the single current task removes it without a prompt.
    QTest::keyClick(tree, Qt::Key_Delete);
    QCOMPARE(page->model()->rowCount(), 2);
    QVERIFY(m_ui->confirmTexts.isEmpty());
}

void TestTaskList::dialogEnablingAndWriteBack()
{
    TformEditor_TaskList_Task dlg(m_project->Categories);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Task Editor"));
    // OK is enabled only for a subject that is not blank once spaces are trimmed.
    QVERIFY(!dlg.OKBtn->isEnabled());
    dlg.SubjectEdit->setText(QStringLiteral("   "));
    QVERIFY(!dlg.OKBtn->isEnabled());
    dlg.SubjectEdit->setText(QStringLiteral(" x "));
    QVERIFY(dlg.OKBtn->isEnabled());
    // The date box follows the due-date check box.
    QVERIFY(!dlg.DueDateBox->isEnabled());
    dlg.DueDateCheck->setChecked(true);
    QVERIFY(dlg.DueDateBox->isEnabled());
    QCOMPARE(dlg.PriorityBox->count(), 5);
    QCOMPARE(dlg.StatusBox->itemText(4), QStringLiteral("Bug report"));
    QCOMPARE(dlg.ProgressEdit->maximum(), 100);

    TTaskData in;
    in.subject = QStringLiteral("Ship it");
    in.finishdate = kNow + 3 * kDay + 3600; // keeps its time of day while the date is unchanged
    in.priority = 3;
    // Lower-case docs is matched to the project's Docs, so only the category's case differs after
    // storeInto.
    in.category = QStringLiteral("docs");
    in.status = 2;
    in.completeness = 60;
    in.done = true;
    in.comment = QStringLiteral("two\nlines");
    dlg.fillFrom(in);
    QCOMPARE(dlg.CategoryBox->currentText(), QStringLiteral("Docs"));
    TTaskData out;
    dlg.storeInto(out);
    TTaskData expected = in;
    expected.category = QStringLiteral("Docs");
    QCOMPARE(out, expected);

    dlg.DueDateBox->setDate(QDate(2026, 2, 1));
    dlg.storeInto(out);
    // A new date is stored as that day's local midnight in Unix seconds.
    QCOMPARE(out.finishdate, DateTimeUtils::toUnixSeconds(QDateTime(QDate(2026, 2, 1), QTime(0, 0))));
    dlg.DueDateCheck->setChecked(false);
    dlg.storeInto(out);
    // Unchecking the due date stores 0, meaning undated.
    QCOMPARE(out.finishdate, qint64(0));

    // A category outside the project's list is kept as typed.
    in.category = QStringLiteral("Legacy");
    dlg.fillFrom(in);
    dlg.storeInto(out);
    QCOMPARE(out.category, QStringLiteral("Legacy"));
    in.subject.clear();
    dlg.fillFrom(in);
    // An empty subject from fillFrom disables OK again.
    QVERIFY(!dlg.OKBtn->isEnabled());
}

void TestTaskList::overdueAndDoneStates()
{
    // Due one day before kNow, one day after, and undated.
    TfrmTaskList *page = openPage(tasksFile(taskXml("late", "Core", QByteArray::number(kNow - kDay))
                                            + taskXml("future", "Core", QByteArray::number(kNow + kDay))
                                            + taskXml("undated", "Core")));
    TaskListModel *model = page->model();
    auto row = [&](const char *subject) {
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->task(model->index(r, 0)).subject == QLatin1String(subject))
                return model->index(r, 0);
        return QModelIndex();
    };
    QVERIFY(row("late").data(TaskListModel::OverdueRole).toBool());
    QVERIFY(!row("future").data(TaskListModel::OverdueRole).toBool());
    QVERIFY(!row("undated").data(TaskListModel::OverdueRole).toBool());
    QCOMPARE(row("undated").siblingAtColumn(TaskListModel::ColEnd).data().toString(), QString());
    // Ticking a late task clears its overdue state.
    model->setDone(row("late"), true);
    QVERIFY(!row("late").data(TaskListModel::OverdueRole).toBool());
    QVERIFY(row("late").data(TaskListModel::TopLevelRole).toBool());
}

void TestTaskList::malformedFileLeavesPageEmptyAndFileUntouched_data()
{
    QTest::addColumn<bool>("onWorkerThread");
    QTest::newRow("read at once") << false;
    QTest::newRow("read on a worker thread") << true;
}

void TestTaskList::malformedFileLeavesPageEmptyAndFileUntouched()
{
    QFETCH(bool, onWorkerThread);
    // The threshold is global; the guard puts it back however the test ends, so later tests see
    // the default.
    const qint64 threshold = TBaseFrame::backgroundReadThreshold();
    auto restore = qScopeGuard([threshold] { TBaseFrame::setBackgroundReadThreshold(threshold); });
    // A threshold of 0 sends every file to the worker thread.
    TBaseFrame::setBackgroundReadThreshold(onWorkerThread ? 0 : threshold);
    // One complete task followed by an unterminated element, so the error sits after content that
    // would parse alone.
    const QByteArray broken = tasksFile(taskXml("fine")) + "<task><done>yes</done>\n<oops";
    TfrmTaskList *page = openPage(broken);
    // Only the worker-thread read is still running when openPage returns.
    QCOMPARE(page->isLoading(), onWorkerThread);
    QTRY_VERIFY(!page->isLoading());
    QCOMPARE(m_ui->messages.size(), 1);
    QCOMPARE(m_ui->messages.first().kind, mkProblem);
    // The message must name the file and a line.
    QVERIFY2(m_ui->messages.first().text.contains(m_item->ContentFile()), qPrintable(m_ui->messages.first().text));
    QVERIFY(m_ui->messages.first().text.contains(QStringLiteral("line")));
    QCOMPARE(page->model()->rowCount(), 0);
    QVERIFY(page->loadFailed());

    // With nothing edited, saving after a failed load keeps the broken bytes and asks nothing.
    page->SaveContent();
    QCOMPARE(readAll(m_item->ContentFile()), broken);
    QVERIFY(m_ui->confirmTexts.isEmpty());

    // After an edit the user is asked; No keeps the file.
    page->DialogRunner = [](QDialog &d) {
        static_cast<TformEditor_TaskList_Task &>(d).SubjectEdit->setText(QStringLiteral("new"));
        return true;
    };
    page->AddTask();
    m_ui->confirmations.enqueue(UserInteraction::No);
    page->SaveContent();
    QCOMPARE(readAll(m_item->ContentFile()), broken);
    // Yes writes the page's content, with the new task, over the file and clears the failed state.
    m_ui->confirmations.enqueue(UserInteraction::Yes);
    page->SaveContent();
    QVERIFY(!page->loadFailed());
    QVERIFY(readAll(m_item->ContentFile()).contains("<subject>new</subject>"));
}

void TestTaskList::largeFileIsReadOnAWorkerThread()
{
    const qint64 threshold = TBaseFrame::backgroundReadThreshold();
    auto restore = qScopeGuard([threshold] { TBaseFrame::setBackgroundReadThreshold(threshold); });
    TBaseFrame::setBackgroundReadThreshold(0);
    const QByteArray content = tasksFile(taskXml("Parent", "Core", "0", "no", "2", "0", "0", "", "   ", " expanded=\"yes\"",
                                                 taskXml("Child", "Core", "0", "no", "2", "0", "0", "", "      "))
                                         + taskXml("Other"));
    TfrmTaskList *page = openPage(content);
    // The spy starts after openPage, so it records just the one change back to not loading.
    QSignalSpy loading(page, &TBaseFrame::loadingChanged);
    QVERIFY(page->isLoading());
    // While the read runs, the page is disabled and the model empty.
    QVERIFY(!page->isEnabled());
    QCOMPARE(page->model()->rowCount(), 0);
    QDir().mkpath(QStringLiteral(TW_BINARY_DIR "/screenshots"));
    QVERIFY(page->grab().save(QStringLiteral(TW_BINARY_DIR "/screenshots/tasklist-loading.png")));
    // Saving before the tasks are in must not write the empty page over them.
    page->SaveContent();
    QCOMPARE(readAll(m_item->ContentFile()), content);

    QTRY_VERIFY(!page->isLoading());
    QCOMPARE(loading.size(), 1);
    QCOMPARE(loading.first().first().toBool(), false);
    QVERIFY(page->isEnabled());
    QCOMPARE(page->model()->rowCount(), 2);
    // Proxy row 1 is Parent, since Other sorts before it; its stored expansion is applied once the
    // read finishes.
    QVERIFY(page->tree()->isExpanded(page->proxy()->index(1, 0)));
    QVERIFY(!page->isModified());
    page->SaveContent();
    QCOMPARE(readAll(m_item->ContentFile()), content);

    // Opening another file while one is read drops the first read.
    const QString other = m_dir->filePath(QStringLiteral("other"));
    writeAll(other, tasksFile(taskXml("Third")));
    // The second LoadContent starts before the first read ends; waitForContent returns once the
    // latest read is in.
    page->LoadContent(m_item->ContentFile());
    page->LoadContent(other);
    page->waitForContent();
    QVERIFY(!page->isLoading());
    QCOMPARE(page->model()->rowCount(), 1);
    QCOMPARE(page->proxy()->index(0, TaskListModel::ColSubject).data().toString(), QStringLiteral("Third"));
    QTest::qWait(20); // the first read's late signal changes nothing
    QCOMPARE(page->model()->rowCount(), 1);

    // Closing the page while it reads is safe and leaves the file alone.
    page->LoadContent(m_item->ContentFile());
    // Destroying the page mid-read must neither write the file nor report a message.
    m_page.reset();
    QCOMPARE(readAll(m_item->ContentFile()), content);
    QVERIFY(m_ui->messages.isEmpty());
}

void TestTaskList::splitterPositionIsKept()
{
    const QString props = m_dir->filePath(".tws/.properties");
    TfrmTaskList *page = openPage(QByteArray());
    // Both pages use the same properties file and key, so the second reads what the first wrote.
    page->setPropertiesLocation(props, QStringLiteral("{ITEM}"));
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    page->MemoSplitter->setSizes({300, 137});
    // The size the splitter actually gave the memo is kept, since it may differ from the requested
    // 137.
    const int memo = page->MemoSplitter->sizes().at(1);
    page->writeFrameProperties();

    TfrmTaskList other;
    other.resize(900, 500);
    other.setPropertiesLocation(props, QStringLiteral("{ITEM}"));
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    other.readFrameProperties();
    QCOMPARE(other.MemoSplitter->sizes().at(1), memo);
}

void TestTaskList::screenshot()
{
    // The real clock rather than kNow, so overdue rows show relative to today.
    const qint64 now = DateTimeUtils::toUnixSeconds(QDateTime::currentDateTime());
    // Today's local midnight; due dates below are day offsets from it.
    const qint64 day = DateTimeUtils::toUnixSeconds(QDateTime(QDate::currentDate(), QTime(0, 0)));
    auto n = [](qint64 v) { return QByteArray::number(v); };
    const QByteArray content = tasksFile(
        taskXml("Prepare the 2.4 release", "Core", n(day + 10 * kDay), "no", "4", "45", "2",
                "Freeze on Friday, then the release candidate.", "   ", " expanded=\"yes\"",
                taskXml("Update the changelog", "Docs", n(day + 7 * kDay), "yes", "2", "100", "3", "", "      ")
                    + taskXml("Fix the installer on ARM", "Core", n(day - 2 * kDay), "no", "3", "20", "4",
                              "Crashes at the licence page.", "      ")
                    + taskXml("Translate new dialogs", "UI", n(day + 9 * kDay), "no", "1", "70", "2", "", "      "))
        + taskXml("Review the task dialog", "UI", n(day - kDay), "no", "3", "10", "1", "Overdue since yesterday.")
        + taskXml("Write the user guide chapter", "Docs", "0", "no", "2", "0", "0")
        + taskXml("Archive the old roadmap", "Docs", n(day - 20 * kDay), "yes", "0", "100", "3")
        + taskXml("Profile the startup time", "Core", n(day + 30 * kDay), "no", "2", "85", "2", "", "   ",
                  " expanded=\"yes\"",
                  taskXml("Measure cold start", "Core", "0", "yes", "2", "100", "3", "", "      ")
                      + taskXml("Cache the icon set", "Core", "0", "no", "1", "35", "2", "", "      ")));
    TfrmTaskList *page = openPage(content);
    // Replaces the kNow that openPage set with the current time.
    page->model()->setNow(now);
    page->resize(1000, 520);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    // The second top-level row is made current so the picture shows its comment.
    page->tree()->setCurrentIndex(page->proxy()->index(1, 0));
    QDir().mkpath(QStringLiteral(TW_BINARY_DIR "/screenshots"));
    QVERIFY(page->grab().save(QStringLiteral(TW_BINARY_DIR "/screenshots/tasklist.png")));
}

QTEST_MAIN(TestTaskList)
#include "tst_tasklist.moc"
