// Loads, sorts, filters and saves a task list of 100,000 tasks and an issue list
// of 100,000 issues, first through the models alone, then through the pages.
#include "IssueListContent.h"
#include "IssueListModel.h"
#include "IssueSortProxy.h"
#include "SelectedRows.h"
#include "TaskListContent.h"
#include "TaskListModel.h"
#include "TaskSortFilterProxy.h"
#include "TfrmIssueList.h"
#include "TfrmTaskList.h"
#include "UserInteraction.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTreeView>
#include <cstdio>
#include <functional>

namespace {

const int kTasks = 100000;
const int kIssues = 100000;
// Fixed starting point, in seconds, to which the generators add a whole number of days (0 to 399
// times 86,400).
const qint64 kBase = 1767225600;

// Answers every question with Yes, so removing many rows goes ahead.
class YesInteraction : public UserInteraction
{
public:
    // Reports no input and leaves the value untouched.
    bool inputBox(const QString &, const QString &, QString &) override { return false; }
    // Every confirmation answers Yes, so the remove operations below go ahead without a dialog
    // waiting for a click.
    Answer confirm(const QString &, const QString &, Buttons) override { return Yes; }
    // Messages are printed to stdout instead of being shown.
    void message(TMessageKind, const QString &text, const QStringList &) override
    {
        std::printf("message: %s\n", qPrintable(text));
    }
    QString chooseFolder(const QString &, const QString &) override { return QString(); }
    bool editItemProperties(TBaseStructItem *) override { return false; }
};

// Flushes after each line, so the figures already measured are visible even if a later step
// stalls.
void measure(const char *what, const std::function<void()> &step)
{
    QElapsedTimer t;
    t.start();
    step();
    std::printf("  %-48s %8.1f ms\n", what, t.nsecsElapsed() / 1e6);
    std::fflush(stdout);
}

// Builds 100,000 nodes as 20,000 top-level tasks with four children each. The fixed seed makes the
// generated tree the same on every run.
std::unique_ptr<TTaskNode> makeTasks()
{
    // 20,000 top-level tasks with four sub-tasks each.
    const QStringList categories{"Core", "Docs", "UI", "Installer", "Build"};
    auto root = std::make_unique<TTaskNode>();
    quint32 seed = 12345;
    // A linear congruential step; the unsigned arithmetic wraps modulo 2^32.
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int i = 0; i < kTasks / 5; ++i) {
        // Each call consumes a varying number of draws, because the end date draws a second number
        // only when the first is not a multiple of 4. The order of the calls therefore decides
        // every later value.
        auto make = [&](int n) {
            auto node = std::make_unique<TTaskNode>();
            TTaskData &d = node->data;
            // The label n is not a unique key: child labels i * 10 + k can equal a later parent's
            // i.
            d.subject = QStringLiteral("Task %1 of the release %2").arg(next() % 1000000).arg(n);
            d.category = categories.at(int(next() % 5));
            d.done = next() % 3 == 0;
            d.priority = quint8(next() % 5);
            d.completeness = quint8(next() % 101);
            d.status = quint8(next() % 5);
            // One draw in four gives no end date (0); the others add 0 to 399 days to kBase.
            d.finishdate = next() % 4 == 0 ? 0 : kBase + qint64(next() % 400) * 86400;
            d.comment = QStringLiteral("Comment of task %1").arg(n);
            return node;
        };
        TTaskNode *top = root->addChild(make(i));
        // Every second top-level task starts expanded.
        top->expanded = i % 2 == 0;
        for (int k = 0; k < 4; ++k)
            top->addChild(make(i * 10 + k));
    }
    return root;
}

// The issues use the same generator as the tasks but a different seed. The submitter uuids come
// from QUuid::createUuid, so they differ between runs.
std::vector<TIssueData> makeIssues()
{
    const QStringList areas{"Core", "Docs", "UI", "Installer", "Build"};
    std::vector<TIssueData> issues;
    issues.reserve(kIssues);
    quint32 seed = 54321;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int i = 0; i < kIssues; ++i) {
        TIssueData d;
        // Formats the number with a field width of 6, base 10 and '0' fill, so 42 becomes
        // "C000042".
        d.id = QStringLiteral("C%1").arg(next() % 1000000, 6, 10, QLatin1Char('0'));
        d.type = quint8(next() % 9);
        d.area = areas.at(int(next() % 5));
        d.request = QStringLiteral("Request text of issue %1").arg(i);
        d.submittedby = QUuid::createUuid();
        d.priority = quint8(next() % 5);
        // One draw in three leaves the complete-by date empty (0).
        d.completeby = next() % 3 == 0 ? 0 : kBase + qint64(next() % 400) * 86400;
        d.status = quint8(next() % 6);
        d.closurecat = quint8(next() % 11);
        d.resolution = QStringLiteral("Resolution %1").arg(i);
        issues.push_back(std::move(d));
    }
    return issues;
}

void benchTasks(const QString &dir)
{
    // The same file is overwritten by every save and read by every load in this function.
    const QString file = dir + QStringLiteral("/tasks");
    std::printf("Task list, %d tasks\n", kTasks);
    std::unique_ptr<TTaskNode> root = makeTasks();
    measure("save (generated tree)", [&] { TaskListContent::save(*root, file); });
    std::printf("  file size %lld bytes\n", QFileInfo(file).size());
    std::unique_ptr<TTaskNode> loaded;
    // The tree is loaded into loaded and then moved into the model in the next step, which leaves
    // loaded empty.
    measure("load file into tree", [&] { loaded = TaskListContent::load(file); });
    TaskListModel model;
    TaskSortFilterProxy proxy;
    measure("model reset + proxy (sorted by subject)", [&] {
        model.setRoot(std::move(loaded));
        proxy.setSourceModel(&model);
        // The first sort is timed together with the model reset and attaching the proxy.
        proxy.sort(TaskListModel::ColSubject);
    });
    measure("sort by end date", [&] { proxy.sort(TaskListModel::ColEnd); });
    measure("sort by category descending", [&] { proxy.sort(TaskListModel::ColCategory, Qt::DescendingOrder); });
    measure("filter category \"Docs\"", [&] { proxy.setCategoryFilter(QStringLiteral("Docs")); });
    // This filter adds to the category filter set just before, so the two act together until both
    // are cleared.
    measure("filter completed only", [&] { proxy.setCompletedOnly(true); });
    measure("clear filters", [&] {
        proxy.setCompletedOnly(false);
        proxy.setCategoryFilter(QString());
    });
    // Saves from the model's own tree after the filters have been cleared.
    measure("save", [&] { TaskListContent::save(model.root(), file); });

    TfrmTaskList page;
    page.resize(1000, 600);
    page.show();
    // LoadContent returns before the read finishes. The next step waits on isLoading, waking at
    // least every 50 ms, so it times only the remaining load.
    measure("page: LoadContent returns (read goes on)", [&] { page.LoadContent(file); });
    measure("page: content in (with expansion)", [&] {
        while (page.isLoading())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        QApplication::processEvents();
    });
    measure("page: sort by priority + paint", [&] {
        // Sorts through the view, as a click on the header would.
        page.tree()->sortByColumn(TaskListModel::ColPriority, Qt::AscendingOrder);
        page.tree()->viewport()->repaint();
    });
    measure("page: category filter + paint", [&] {
        page.SetCategoryFilter(QStringLiteral("UI"));
        page.tree()->viewport()->repaint();
    });
    measure("page: clear filter + paint", [&] {
        page.SetCategoryFilter(QString());
        page.tree()->viewport()->repaint();
    });
    // Removes every UI task visible under the filter; YesInteraction answers the confirmation.
    measure("page: category filter \"UI\", select all + remove", [&] {
        page.SetCategoryFilter(QStringLiteral("UI"));
        page.tree()->selectAll();
        page.RemoveTasks();
        page.tree()->viewport()->repaint();
    });
    measure("page: clear filter + paint", [&] {
        page.SetCategoryFilter(QString());
        page.tree()->viewport()->repaint();
    });
    measure("page: click the first row, shift-click the last", [&] {
        QTreeView *tree = page.tree();
        auto click = [tree](const QModelIndex &index, Qt::KeyboardModifiers modifiers) {
            // Scrolls the row into view first, so visualRect gives a point inside the viewport.
            tree->scrollTo(index);
            const QPoint at = tree->visualRect(index).center();
            // The press carries the left button in the button state and the release carries none,
            // as a real click does; the shift modifier turns the second click into a range
            // selection.
            QMouseEvent press(QEvent::MouseButtonPress, at, tree->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, modifiers);
            QApplication::sendEvent(tree->viewport(), &press);
            QMouseEvent release(QEvent::MouseButtonRelease, at, tree->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, modifiers);
            QApplication::sendEvent(tree->viewport(), &release);
        };
        QAbstractItemModel *view = tree->model();
        click(view->index(0, TaskListModel::ColSubject), Qt::NoModifier);
        click(view->index(view->rowCount() - 1, TaskListModel::ColSubject), Qt::ShiftModifier);
        tree->viewport()->repaint();
        // Prints how many rows the view's own mouse handling selected, for comparison with select
        // all.
        std::printf("  (%lld rows selected)\n", qlonglong(SelectedRows(tree->selectionModel()).size()));
    });
    measure("page: select all", [&] { page.tree()->selectAll(); });
    // Removes all remaining tasks, so the save that follows writes an empty list.
    measure("page: remove the selected tasks + paint", [&] {
        page.RemoveTasks();
        page.tree()->viewport()->repaint();
    });
    measure("page: SaveContent (empty)", [&] { page.SaveContent(); });
}

void benchIssues(const QString &dir)
{
    const QString file = dir + QStringLiteral("/issues");
    std::printf("Issue list, %d issues\n", kIssues);
    std::vector<TIssueData> issues = makeIssues();
    measure("save (generated list)", [&] { IssueListContent::save(issues, file); });
    std::printf("  file size %lld bytes\n", QFileInfo(file).size());
    std::vector<TIssueData> loaded;
    measure("load file", [&] { loaded = IssueListContent::load(file); });
    IssueListModel model;
    IssueSortProxy proxy;
    measure("model reset + proxy (sorted by id)", [&] {
        model.setIssues(std::move(loaded));
        proxy.setSourceModel(&model);
        proxy.sort(IssueListModel::ColId);
    });
    measure("sort by complete by", [&] { proxy.sort(IssueListModel::ColCompleteBy); });
    measure("sort by area descending", [&] { proxy.sort(IssueListModel::ColArea, Qt::DescendingOrder); });
    // Times computing a new id, which scans the ids of all issues.
    measure("new id (scan of all ids)", [&] { model.NewIssueId(kBase); });
    measure("save", [&] { IssueListContent::save(model.issues(), file); });

    TfrmIssueList page;
    page.resize(800, 600);
    page.show();
    measure("page: LoadContent returns (read goes on)", [&] { page.LoadContent(file); });
    measure("page: content in", [&] {
        while (page.isLoading())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        QApplication::processEvents();
    });
    measure("page: sort by type + paint", [&] {
        page.tree()->sortByColumn(IssueListModel::ColType, Qt::AscendingOrder);
        page.tree()->viewport()->repaint();
    });
    measure("page: SaveContent", [&] { page.SaveContent(); });
    // Once sorted by area, the Docs rows form one block in the view. The loop finds the first and
    // last of them so that a single range selects exactly those rows, across columns 0 to
    // ColumnCount - 1.
    measure("page: select one area (scattered) + remove", [&] {
        page.tree()->sortByColumn(IssueListModel::ColArea, Qt::AscendingOrder);
        QAbstractItemModel *view = page.tree()->model();
        const int rows = view->rowCount();
        int first = -1;
        int last = -1;
        for (int r = 0; r < rows; ++r) {
            if (view->index(r, IssueListModel::ColArea).data().toString() == QLatin1String("Docs")) {
                if (first < 0)
                    first = r;
                last = r;
            }
        }
        // ClearAndSelect drops any earlier selection before the range is selected.
        page.tree()->selectionModel()->select(QItemSelection(view->index(first, 0), view->index(last, IssueListModel::ColumnCount - 1)),
                                              QItemSelectionModel::ClearAndSelect);
        page.RemoveIssues();
        page.tree()->viewport()->repaint();
    });
    // Removes every issue still in the list.
    measure("page: select all + remove + paint", [&] {
        page.tree()->selectAll();
        page.RemoveIssues();
        page.tree()->viewport()->repaint();
    });
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    YesInteraction yes;
    // Installed before any page exists, so every confirmation asked by the pages goes to it.
    UserInteraction::install(&yes);
    // An optional folder keeps the generated files for a closer look.
    QTemporaryDir temp;
    // The temporary folder is always created and removed at exit; a folder given on the command
    // line is written to instead and kept.
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temp.path();
    // Tasks run before issues; they share the folder but write different file names.
    benchTasks(dir);
    benchIssues(dir);
    return 0;
}
