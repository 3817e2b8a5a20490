/*
 * Builds the task list page: a toolbar and context menu with add, edit and remove commands, a
 * filter menu, a tree of tasks and a read-only memo showing the focused task's comment. Tasks live
 * in TaskListModel and the tree shows them through TaskSortFilterProxy. View indexes are therefore
 * mapped to source indexes before any model call, usually through FocusedSource. Each command
 * changes the model, calls Edited to mark the page modified and then RefreshCommands, which
 * enables edit and remove only while a task is focused and syncs the memo. Proxy resets are
 * bracketed so the focused task stays focused and expanded nodes are expanded again.
 */
#include "TfrmTaskList.h"

#include "EditorPageRegistry.h"
#include "ListPageCommands.h"
#include "SelectedRows.h"
#include "TBaseStructItem.h"
#include "TProject.h"
#include "TaskItemDelegate.h"
#include "TaskListContent.h"
#include "TaskListGlyphs.h"
#include "TaskTreeView.h"
#include "TaskListModel.h"
#include "TaskSortFilterProxy.h"
#include "TformEditor_TaskList_Task.h"
#include "UserInteraction.h"

#include <QAction>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <functional>

namespace {
// Shorthand for the shared helper that creates a named action with icon and text.
const auto namedAction = &ListPageCommands::namedAction;
} // namespace

TfrmTaskList::TfrmTaskList(QWidget *parent)
    : TBaseFrame(parent)
    , m_model(new TaskListModel(this))
    , m_proxy(new TaskSortFilterProxy(this))
    , m_delegate(new TaskItemDelegate(this))
{
    setObjectName(QStringLiteral("TfrmTaskList"));
    // Default runner: only an Accepted result counts as confirmation.
    DialogRunner = [](QDialog &d) { return d.exec() == QDialog::Accepted; };
    m_proxy->setSourceModel(m_model);

    todoToolbar = new QToolBar(this);
    todoToolbar->setObjectName(QStringLiteral("todoToolbar"));
    todoToolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    todoToolbar->setIconSize(QSize(16, 16));
    addTaskBtn = namedAction(this, QStringLiteral("addTaskBtn"), TaskListGlyphs::addIcon(), tr("Add new task"));
    editTaskBtn = namedAction(this, QStringLiteral("editTaskBtn"), TaskListGlyphs::editIcon(), tr("Edit task"));
    removeTaskBtn = namedAction(this, QStringLiteral("removeTaskBtn"), TaskListGlyphs::removeIcon(), tr("Remove task"));
    todoToolbar->addAction(addTaskBtn);
    todoToolbar->addAction(editTaskBtn);
    todoToolbar->addAction(removeTaskBtn);
    todoToolbar->addSeparator();

    filterContext = new QMenu(this);
    filterContext->setObjectName(QStringLiteral("filterContext"));
    menuItem_CompleteTasks = filterContext->addAction(tr("Show only completed tasks"));
    menuItem_CompleteTasks->setObjectName(QStringLiteral("menuItem_CompleteTasks"));
    menuItem_CompleteTasks->setCheckable(true);
    filterContext->addSeparator();
    menuItem_ShowCategory = filterContext->addMenu(tr("Show category"));
    menuItem_ShowCategory->setObjectName(QStringLiteral("menuItem_ShowCategory"));
    menuItem_ShowAllCategories = filterContext->addAction(tr("Show all categories"));
    menuItem_ShowAllCategories->setObjectName(QStringLiteral("menuItem_ShowAllCategories"));
    menuItem_ShowAllCategories->setCheckable(true);
    menuItem_ShowAllCategories->setChecked(true);

    filterBtn = new QToolButton(this);
    filterBtn->setObjectName(QStringLiteral("filterBtn"));
    filterBtn->setText(tr("Filter"));
    filterBtn->setIcon(TaskListGlyphs::filterIcon());
    filterBtn->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    filterBtn->setAutoRaise(true);
    filterBtn->setPopupMode(QToolButton::InstantPopup);
    filterBtn->setMenu(filterContext);
    todoToolbar->addWidget(filterBtn);

    todoTree = new TaskTreeView;
    todoTree->setObjectName(QStringLiteral("todoTree"));
    todoTree->setModel(m_proxy);
    todoTree->setItemDelegate(m_delegate);
    // Puts the tree's branch lines and expand arrows in the subject column instead of column 0.
    todoTree->setTreePosition(TaskListModel::ColSubject);
    todoTree->setUniformRowHeights(true);
    todoTree->setAllColumnsShowFocus(true);
    todoTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    todoTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // No in-place editing: changes go through the task dialog, and the done mark through the
    // delegate's toggleDoneRequested or the Space key.
    todoTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    todoTree->setRootIsDecorated(true);
    todoTree->setSortingEnabled(true);
    todoTree->setIconSize(QSize(16, 16));
    QHeaderView *header = todoTree->header();
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    header->setMinimumSectionSize(18);
    m_model->setHeaderIcons(TaskListGlyphs::doneIcon(true), TaskListGlyphs::priorityIcon(4));
    const int widths[TaskListModel::ColumnCount] = {22, 21, 564, 70, 86, 100, 100};
    // The subject column stretches to take the remaining width and the others are user-resizable.
    // The done and priority columns are then pinned to a fixed width.
    for (int c = 0; c < TaskListModel::ColumnCount; ++c) {
        header->resizeSection(c, widths[c]);
        header->setSectionResizeMode(c, c == TaskListModel::ColSubject ? QHeaderView::Stretch : QHeaderView::Interactive);
    }
    header->setSectionResizeMode(TaskListModel::ColDone, QHeaderView::Fixed);
    header->setSectionResizeMode(TaskListModel::ColPriority, QHeaderView::Fixed);
    todoTree->sortByColumn(TaskListModel::ColSubject, Qt::AscendingOrder);
    // Lets eventFilter intercept Space on the tree.
    todoTree->installEventFilter(this);

    CommentMemo = new QPlainTextEdit;
    CommentMemo->setObjectName(QStringLiteral("CommentMemo"));
    CommentMemo->setReadOnly(true);
    CommentMemo->setLineWrapMode(QPlainTextEdit::NoWrap);

    MemoSplitter = new QSplitter(Qt::Vertical);
    MemoSplitter->setObjectName(QStringLiteral("MemoSplitter"));
    MemoSplitter->addWidget(todoTree);
    MemoSplitter->addWidget(CommentMemo);
    // Extra height goes to the tree; the memo keeps its size when the page grows.
    MemoSplitter->setStretchFactor(0, 1);
    MemoSplitter->setStretchFactor(1, 0);
    MemoSplitter->setSizes({400, 100});

    todoTreeContext = new QMenu(this);
    todoTreeContext->setObjectName(QStringLiteral("todoTreeContext"));
    addNewTaskItem = namedAction(todoTreeContext, QStringLiteral("addNewTaskItem"), TaskListGlyphs::addIcon(), tr("Add new task"));
    editTaskItem = namedAction(todoTreeContext, QStringLiteral("editTaskItem"), TaskListGlyphs::editIcon(), tr("Edit task"));
    removeTaskItem = namedAction(todoTreeContext, QStringLiteral("removeTaskItem"), TaskListGlyphs::removeIcon(), tr("Remove task"));
    todoTreeContext->addActions({addNewTaskItem, editTaskItem, removeTaskItem});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(todoToolbar);
    layout->addWidget(MemoSplitter, 1);

    // The toolbar and the context menu trigger the same three commands.
    for (QAction *a : {addTaskBtn, addNewTaskItem})
        connect(a, &QAction::triggered, this, &TfrmTaskList::AddTask);
    for (QAction *a : {editTaskBtn, editTaskItem})
        connect(a, &QAction::triggered, this, &TfrmTaskList::EditTask);
    for (QAction *a : {removeTaskBtn, removeTaskItem})
        connect(a, &QAction::triggered, this, &TfrmTaskList::RemoveTasks);
    connect(menuItem_CompleteTasks, &QAction::toggled, this, &TfrmTaskList::SetCompletedOnly);
    // An empty string means no category filter.
    connect(menuItem_ShowAllCategories, &QAction::triggered, this, [this] { SetCategoryFilter(QString()); });
    // Filled each time the menu opens, so it follows the project's current categories.
    connect(filterContext, &QMenu::aboutToShow, this, &TfrmTaskList::FillCategoryMenu);
    connect(m_delegate, &TaskItemDelegate::toggleDoneRequested, this, &TfrmTaskList::ToggleDone);
    connect(todoTree, &QTreeView::doubleClicked, this, [this](const QModelIndex &index) {
        // A double-click on the done column does not open the editor, and the editor opens only
        // while edit is enabled, that is, while a task is focused.
        if (index.column() != TaskListModel::ColDone && editTaskBtn->isEnabled())
            EditTask();
    });
    new ListPageCommands(todoTree, addTaskBtn, editTaskBtn, removeTaskBtn, todoTreeContext, [this] { RefreshCommands(); });
    // Refreshes when focus moves, and when model data changes, so the memo follows an edited
    // comment.
    connect(todoTree->selectionModel(), &QItemSelectionModel::currentChanged, this, &TfrmTaskList::RefreshCommands);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &TfrmTaskList::RefreshCommands);
    // Filters, loading and large removals reset the proxy; the nodes remember
    // which tasks were expanded, and the focused task stays focused.
    connect(m_proxy, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_currentBeforeReset = FocusedSource(); });
    // m_currentBeforeReset is a persistent source index, so it survives a reset of the proxy
    // alone. When the filters now hide that task, mapFromSource gives an invalid index and no
    // current row is set.
    connect(m_proxy, &QAbstractItemModel::modelReset, this, [this] {
        RestoreExpansion(QModelIndex());
        const QModelIndex current = m_proxy->mapFromSource(m_currentBeforeReset);
        // Cleared so the next reset does not reuse a stale task.
        m_currentBeforeReset = QPersistentModelIndex();
        if (current.isValid()) {
            todoTree->selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            todoTree->scrollTo(current);
        }
        RefreshCommands();
    });
    // Keeps each node's expanded flag in step with the tree; RestoreExpansion reads these flags
    // back after a reset.
    connect(todoTree, &QTreeView::expanded, this, [this](const QModelIndex &i) { m_model->setExpanded(m_proxy->mapToSource(i), true); });
    connect(todoTree, &QTreeView::collapsed, this, [this](const QModelIndex &i) { m_model->setExpanded(m_proxy->mapToSource(i), false); });
    RefreshCommands();
}

TfrmTaskList::~TfrmTaskList() = default;

void TfrmTaskList::ApplyProperties()
{
    LoadSplitter(MemoSplitter, 1);
    LoadColumns(todoTree, QStringLiteral("todoTree"));
}

void TfrmTaskList::RecordProperties()
{
    SaveSplitter(MemoSplitter, 1);
    SaveColumns(todoTree, QStringLiteral("todoTree"));
}

void TfrmTaskList::LoadContent(const QString &file)
{
    // The model is cleared before reading, so a missing file leaves an empty list rather than the
    // previous content.
    TBaseFrame::LoadContent(file);
    m_model->clear();
    RefreshCommands();
    if (!QFileInfo::exists(file))
        return;
    // Passes the loader, what to do with the root it returns, and the message shown when reading
    // fails.
    ReadContentValue<std::unique_ptr<TTaskNode>>(
        file, [file] { return TaskListContent::load(file); },
        [this](std::unique_ptr<TTaskNode> root) {
            m_model->setRoot(std::move(root));
            RefreshCommands();
        },
        tr("The task list could not be read."));
}

// Collects every node under proxyParent whose flag says expanded but which the tree shows
// collapsed, then expands them all in one call.
void TfrmTaskList::RestoreExpansion(const QModelIndex &proxyParent)
{
    QModelIndexList expand;
    std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
        const int rows = m_proxy->rowCount(parent);
        for (int r = 0; r < rows; ++r) {
            const QModelIndex i = m_proxy->index(r, 0, parent);
            const TTaskNode *n = m_model->node(m_proxy->mapToSource(i));
            // Leaves have nothing to expand.
            if (n->children.empty())
                continue;
            if (n->expanded && !todoTree->isExpanded(i))
                expand.append(i);
            // Recurses into collapsed nodes too, so an expanded child under a collapsed parent is
            // still restored.
            walk(i);
        }
    };
    walk(proxyParent);
    static_cast<TaskTreeView *>(todoTree)->expandIndexes(expand);
}

void TfrmTaskList::SaveContent()
{
    // When MayWriteContent returns false, nothing is written.
    if (!MayWriteContent(tr("The file %1 could not be read when the page was opened. Replace it with the tasks shown here?")
                             .arg(ContentFileName)))
        return;
    TaskListContent::save(m_model->root(), ContentFileName);
}

void TfrmTaskList::Edited()
{
    MarkEdited();
}

QStringList TfrmTaskList::ProjectCategories() const
{
    // A page without an item or project gets an empty list, leaving the dialog's category box and
    // the category menu empty.
    if (Item && Item->Project())
        return Item->Project()->Categories;
    return {};
}

QModelIndex TfrmTaskList::FocusedSource() const
{
    const QModelIndex current = todoTree->selectionModel()->currentIndex();
    // Column 0 is used for model calls, so focusing the Due cell of a row maps to that row's
    // column-0 source index.
    return current.isValid() ? m_proxy->mapToSource(current.siblingAtColumn(0)) : QModelIndex();
}

void TfrmTaskList::RefreshCommands()
{
    const QModelIndex focused = FocusedSource();
    const bool has = focused.isValid();
    for (QAction *a : {editTaskBtn, editTaskItem, removeTaskBtn, removeTaskItem})
        a->setEnabled(has);
    const QString comment = has ? m_model->task(focused).comment : QString();
    // Compared first so repeated refreshes leave the memo alone when the comment is unchanged.
    if (CommentMemo->toPlainText() != comment)
        CommentMemo->setPlainText(comment);
}

void TfrmTaskList::AddTask()
{
    // fillFrom is not called, so the dialog opens with blank fields.
    TformEditor_TaskList_Task dialog(ProjectCategories(), this);
    if (!DialogRunner(dialog))
        return;
    TTaskData data;
    dialog.storeInto(data);
    // The new task becomes a child of the focused task; with nothing focused this is an invalid
    // index.
    const QModelIndex parent = FocusedSource();
    const QModelIndex added = m_model->addTask(parent, data);
    Edited();
    // Invalid when the proxy's filters hide the new task; the selection is then left as it was.
    const QModelIndex view = m_proxy->mapFromSource(added);
    if (view.isValid()) {
        // Expands the parent so a newly added sub-task is visible.
        if (view.parent().isValid())
            todoTree->expand(view.parent());
        todoTree->selectionModel()->setCurrentIndex(view, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        todoTree->scrollTo(view);
    }
    RefreshCommands();
}

void TfrmTaskList::EditTask()
{
    const QModelIndex focused = FocusedSource();
    if (!focused.isValid())
        return;
    TformEditor_TaskList_Task dialog(ProjectCategories(), this);
    dialog.fillFrom(m_model->task(focused));
    if (!DialogRunner(dialog))
        return;
    // Starts from the stored task so any TTaskData fields the dialog does not set keep their
    // values.
    TTaskData data = m_model->task(focused);
    dialog.storeInto(data);
    // Unchanged data neither touches the model nor marks the page edited.
    if (!(data == m_model->task(focused))) {
        m_model->setTask(focused, data);
        Edited();
    }
    RefreshCommands();
}

void TfrmTaskList::RemoveTasks()
{
    // One column-0 index per selected row.
    QModelIndexList rows = SelectedRows(todoTree->selectionModel(), 0);
    if (rows.isEmpty()) {
        // With no selection, the current row alone is removed.
        const QModelIndex current = todoTree->selectionModel()->currentIndex();
        if (!current.isValid())
            return;
        rows.append(current.siblingAtColumn(0));
    }
    // Only removals of more than one row ask first; a single task is removed without confirmation.
    if (rows.size() > 1
        && UserInteraction::current().confirm(tr("Remove task"), tr("Remove the %1 selected tasks and their sub-tasks?").arg(rows.size()),
                                              UserInteraction::YesNo)
               != UserInteraction::Yes)
        return;
    QModelIndexList source;
    source.reserve(rows.size());
    // Mapped to source before the selection is cleared, since removal needs the model's indexes.
    for (const QModelIndex &i : std::as_const(rows))
        source.append(m_proxy->mapToSource(i));
    // Dropping the selection first spares the views a costly update of every
    // selected row that is about to go.
    todoTree->selectionModel()->clear();
    m_model->removeTasks(source);
    Edited();
    RefreshCommands();
}

void TfrmTaskList::ToggleDone(const QModelIndex &viewIndex)
{
    const QModelIndex source = m_proxy->mapToSource(viewIndex);
    if (!source.isValid())
        return;
    // Flips the done mark of the task at that row.
    m_model->setDone(source, !m_model->task(source).done);
    Edited();
}

void TfrmTaskList::SetCategoryFilter(const QString &category)
{
    m_proxy->setCategoryFilter(category);
    // "Show all categories" stays checked exactly while no category filter is set.
    menuItem_ShowAllCategories->setChecked(category.isEmpty());
    RefreshCommands();
}

void TfrmTaskList::SetCompletedOnly(bool on)
{
    // Guard for direct calls: setChecked emits toggled and re-enters once, and that inner call
    // finds the menu already matching.
    if (menuItem_CompleteTasks->isChecked() != on)
        menuItem_CompleteTasks->setChecked(on);
    m_proxy->setCompletedOnly(on);
    RefreshCommands();
}

void TfrmTaskList::FillCategoryMenu()
{
    // Clearing the submenu drops the actions and their connections from the previous fill.
    menuItem_ShowCategory->clear();
    for (const QString &category : ProjectCategories()) {
        QAction *a = menuItem_ShowCategory->addAction(category);
        // The tooltip holds the category name that the triggered lambda reads back.
        a->setToolTip(category);
        a->setCheckable(true);
        // Only the entry equal to the current filter, compared case-sensitively, is shown checked.
        a->setChecked(category == m_proxy->categoryFilter());
        connect(a, &QAction::triggered, this, [this, a] { SetCategoryFilter(a->toolTip()); });
    }
    // Disabled when the project lists no categories.
    menuItem_ShowCategory->setEnabled(!menuItem_ShowCategory->isEmpty());
    menuItem_ShowAllCategories->setChecked(m_proxy->categoryFilter().isEmpty());
}

bool TfrmTaskList::eventFilter(QObject *watched, QEvent *event)
{
    // Space ticks the focused task; the other keys are the list's commands.
    if (watched == todoTree && event->type() == QEvent::KeyPress) {
        const auto *ke = static_cast<QKeyEvent *>(event);
        // Shift is allowed. The key is consumed even when no row is current, so the tree never
        // handles Space itself.
        if (ke->key() == Qt::Key_Space && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            const QModelIndex current = todoTree->selectionModel()->currentIndex();
            if (current.isValid())
                ToggleDone(current.siblingAtColumn(0));
            return true;
        }
    }
    return TBaseFrame::eventFilter(watched, event);
}

void RegisterTaskListEditorPages()
{
    // Registers a factory under the page class name so the main window can create this page by
    // that name.
    EditorPageRegistry::add(QStringLiteral("TfrmTaskList"), [](QWidget *parent) { return new TfrmTaskList(parent); });
}
