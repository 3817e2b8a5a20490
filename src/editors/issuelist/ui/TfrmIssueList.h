#pragma once

#include "TBaseFrame.h"

#include <functional>

class IssueItemDelegate;
class IssueListModel;
class IssueSortProxy;
class QAction;
class QMenu;
class QToolBar;
class QTreeView;

// "Issue List Editor": a flat, sortable list of issues.
class TfrmIssueList : public TBaseFrame
{
    Q_OBJECT
public:
    explicit TfrmIssueList(QWidget *parent = nullptr);
    ~TfrmIssueList() override;

    QString EditorCaption() const override { return tr("Issue List Editor"); }
    void LoadContent(const QString &file) override;
    void SaveContent() override;

    void AddIssue();
    void EditIssue();
    void RemoveIssues();

    // Runs a dialog modally; true when confirmed. Tests replace it.
    std::function<bool(QDialog &)> DialogRunner;
    // Seconds since 1970 for new ids; tests pin it.
    std::function<qint64()> Clock;

    IssueListModel *model() const { return m_model; }
    IssueSortProxy *proxy() const { return m_proxy; }
    QTreeView *tree() const { return issueTree; }

    QToolBar *issueToolbar;
    QAction *addBtn;
    QAction *editBtn;
    QAction *removeBtn;
    QAction *filterBtn; // present, hidden
    QTreeView *issueTree;
    QMenu *issueTreeContext;
    QAction *item_AddIssue;
    QAction *item_EditIssue;
    QAction *item_RemoveIssue;

protected:
    void ApplyProperties() override;
    void RecordProperties() override;

private:
    void RefreshCommands();
    void Edited();
    int FocusedRow() const;

    IssueListModel *m_model;
    IssueSortProxy *m_proxy;
    IssueItemDelegate *m_delegate;
};

// Registers the issue list page with the main window.
void RegisterIssueListEditorPages();
