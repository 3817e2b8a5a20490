#pragma once

#include <QPersistentModelIndex>
#include "TBaseFrame.h"

#include <functional>

class QAction;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QToolBar;
class QToolButton;
class QTreeView;
class TaskItemDelegate;
class TaskListModel;
class TaskSortFilterProxy;

// "Task List Editor": the tasks of a task list as a sortable, filterable tree with
// the focused task's comment below.
class TfrmTaskList : public TBaseFrame
{
    Q_OBJECT
public:
    explicit TfrmTaskList(QWidget *parent = nullptr);
    ~TfrmTaskList() override;

    QString EditorCaption() const override { return tr("Task List Editor"); }
    void LoadContent(const QString &file) override;
    void SaveContent() override;

    // Commands.
    void AddTask();
    void EditTask();
    void RemoveTasks();
    void ToggleDone(const QModelIndex &viewIndex);
    void SetCategoryFilter(const QString &category);
    void SetCompletedOnly(bool on);
    // Refills "Show category" from the project's categories (done when the menu opens).
    void FillCategoryMenu();

    // Runs a dialog modally; true when confirmed. Tests replace it.
    std::function<bool(QDialog &)> DialogRunner;

    // True after the content file could not be read, until the page is saved.

    TaskListModel *model() const { return m_model; }
    TaskSortFilterProxy *proxy() const { return m_proxy; }
    QTreeView *tree() const { return todoTree; }

    QToolBar *todoToolbar;
    QAction *addTaskBtn;
    QAction *editTaskBtn;
    QAction *removeTaskBtn;
    QToolButton *filterBtn;
    QTreeView *todoTree;
    QSplitter *MemoSplitter;
    QPlainTextEdit *CommentMemo;
    QMenu *filterContext;
    QAction *menuItem_CompleteTasks;
    QMenu *menuItem_ShowCategory;
    QAction *menuItem_ShowAllCategories;
    QMenu *todoTreeContext;
    QAction *addNewTaskItem;
    QAction *editTaskItem;
    QAction *removeTaskItem;

protected:
    void ApplyProperties() override;
    void RecordProperties() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void RefreshCommands();
    void Edited();
    QStringList ProjectCategories() const;
    QModelIndex FocusedSource() const;
    void RestoreExpansion(const QModelIndex &proxyParent);

    TaskListModel *m_model;
    TaskSortFilterProxy *m_proxy;
    TaskItemDelegate *m_delegate;
    QPersistentModelIndex m_currentBeforeReset; // a source index
};

// Registers the task list page with the main window.
void RegisterTaskListEditorPages();
