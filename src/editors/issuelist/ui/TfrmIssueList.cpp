/*
 * Hosts the issue list page: a toolbar and a context menu over a tree view that shows
 * IssueListModel sorted through IssueSortProxy. LoadContent fills the model from the content file,
 * and SaveContent writes it back. AddIssue, EditIssue and RemoveIssues change the model through
 * the issue dialog and mark the page edited. Rows in the view are proxy rows, so each command maps
 * them to source rows before touching the model. RefreshCommands enables edit and remove only
 * while a current row exists.
 */
#include "TfrmIssueList.h"

#include "DateTimeUtils.h"
#include "EditorPageRegistry.h"
#include "IssueItemDelegate.h"
#include "IssueListContent.h"
#include "IssueListModel.h"
#include "IssueSortProxy.h"
#include "ListPageCommands.h"
#include "SelectedRows.h"
#include "TBaseStructItem.h"
#include "TaskListGlyphs.h"
#include "TformEditor_IssueList_Issue.h"
#include "UserInteraction.h"

#include <QAction>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace {
const auto namedAction = &ListPageCommands::namedAction;
} // namespace

TfrmIssueList::TfrmIssueList(QWidget *parent)
    : TBaseFrame(parent)
    , m_model(new IssueListModel(this))
    , m_proxy(new IssueSortProxy(this))
    , m_delegate(new IssueItemDelegate(this))
{
    setObjectName(QStringLiteral("TfrmIssueList"));
    // Dialogs are run and the time is read through these two members, so either can be swapped for
    // another function.
    DialogRunner = [](QDialog &d) { return d.exec() == QDialog::Accepted; };
    Clock = [] { return DateTimeUtils::toUnixSeconds(QDateTime::currentDateTime()); };
    // The tree shows the proxy, never the model directly.
    m_proxy->setSourceModel(m_model);

    issueToolbar = new QToolBar(this);
    issueToolbar->setObjectName(QStringLiteral("issueToolbar"));
    issueToolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    issueToolbar->setIconSize(QSize(16, 16));
    addBtn = namedAction(this, QStringLiteral("addBtn"), TaskListGlyphs::addIcon(), tr("Add issue"));
    editBtn = namedAction(this, QStringLiteral("editBtn"), TaskListGlyphs::editIcon(), tr("Edit issue"));
    removeBtn = namedAction(this, QStringLiteral("removeBtn"), TaskListGlyphs::removeIcon(), tr("Remove issue"));
    issueToolbar->addAction(addBtn);
    issueToolbar->addAction(editBtn);
    issueToolbar->addAction(removeBtn);
    // The separator and the filter action are added hidden.
    issueToolbar->addSeparator()->setVisible(false);
    filterBtn = namedAction(this, QStringLiteral("filterBtn"), TaskListGlyphs::filterIcon(), tr("Filter"));
    filterBtn->setVisible(false);
    issueToolbar->addAction(filterBtn);

    issueTree = new QTreeView;
    issueTree->setObjectName(QStringLiteral("issueTree"));
    issueTree->setModel(m_proxy);
    issueTree->setItemDelegate(m_delegate);
    issueTree->setRootIsDecorated(false);
    issueTree->setItemsExpandable(false);
    issueTree->setUniformRowHeights(true);
    issueTree->setAllColumnsShowFocus(true);
    issueTree->setAlternatingRowColors(true);
    issueTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    issueTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    issueTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    issueTree->setSortingEnabled(true);
    QHeaderView *header = issueTree->header();
    header->setStretchLastSection(true);
    header->setSectionsMovable(false);
    header->setMinimumSectionSize(18);
    m_model->setHeaderIcon(TaskListGlyphs::priorityIcon(4));
    // There is one width per column, in Column order; the priority column is then fixed at its 22
    // pixels.
    const int widths[IssueListModel::ColumnCount] = {22, 130, 100, 110, 90, 140, 100};
    for (int c = 0; c < IssueListModel::ColumnCount; ++c)
        header->resizeSection(c, widths[c]);
    header->setSectionResizeMode(IssueListModel::ColPriority, QHeaderView::Fixed);
    // The list starts sorted by id, ascending.
    issueTree->sortByColumn(IssueListModel::ColId, Qt::AscendingOrder);

    issueTreeContext = new QMenu(this);
    issueTreeContext->setObjectName(QStringLiteral("issueTreeContext"));
    item_AddIssue = namedAction(issueTreeContext, QStringLiteral("item_AddIssue"), TaskListGlyphs::addIcon(), tr("Add issue"));
    item_EditIssue = namedAction(issueTreeContext, QStringLiteral("item_EditIssue"), TaskListGlyphs::editIcon(), tr("Edit issue"));
    item_RemoveIssue = namedAction(issueTreeContext, QStringLiteral("item_RemoveIssue"), TaskListGlyphs::removeIcon(), tr("Remove issue"));
    issueTreeContext->addActions({item_AddIssue, item_EditIssue, item_RemoveIssue});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(issueToolbar);
    layout->addWidget(issueTree, 1);

    for (QAction *a : {addBtn, item_AddIssue})
        connect(a, &QAction::triggered, this, &TfrmIssueList::AddIssue);
    for (QAction *a : {editBtn, item_EditIssue})
        connect(a, &QAction::triggered, this, &TfrmIssueList::EditIssue);
    for (QAction *a : {removeBtn, item_RemoveIssue})
        connect(a, &QAction::triggered, this, &TfrmIssueList::RemoveIssues);
    // A double-click edits only when the edit command is enabled, that is, while a current row
    // exists.
    connect(issueTree, &QTreeView::doubleClicked, this, [this] {
        if (editBtn->isEnabled())
            EditIssue();
    });
    new ListPageCommands(issueTree, addBtn, editBtn, removeBtn, issueTreeContext, [this] { RefreshCommands(); });
    // Enablement follows the current index, not the selection.
    connect(issueTree->selectionModel(), &QItemSelectionModel::currentChanged, this, &TfrmIssueList::RefreshCommands);
    RefreshCommands();
}

TfrmIssueList::~TfrmIssueList() = default;

void TfrmIssueList::LoadContent(const QString &file)
{
    TBaseFrame::LoadContent(file);
    // The model is cleared first, so a missing file leaves an empty list.
    m_model->clear();
    RefreshCommands();
    if (!QFileInfo::exists(file))
        return;
    // The loader calls IssueListContent::load, which raises AppError for a file that cannot be
    // read or parsed; the last argument supplies the message for that case.
    ReadContentValue<std::vector<TIssueData>>(
        file, [file] { return IssueListContent::load(file); },
        [this](std::vector<TIssueData> issues) {
            m_model->setIssues(std::move(issues));
            RefreshCommands();
        },
        tr("The issue list could not be read."));
}

void TfrmIssueList::SaveContent()
{
    // When MayWriteContent declines, the file is not written.
    if (!MayWriteContent(tr("The file %1 could not be read when the page was opened. Replace it with the issues shown here?")
                             .arg(ContentFileName)))
        return;
    // A failure surfaces as an AppError raised by save, which leaves this method.
    IssueListContent::save(m_model->issues(), ContentFileName);
}

void TfrmIssueList::Edited()
{
    MarkEdited();
}

int TfrmIssueList::FocusedRow() const
{
    const QModelIndex current = issueTree->selectionModel()->currentIndex();
    // The current index is a proxy index; mapping it gives the model row, or -1 when there is no
    // current index.
    return current.isValid() ? m_proxy->mapToSource(current).row() : -1;
}

void TfrmIssueList::RefreshCommands()
{
    const bool has = FocusedRow() >= 0;
    for (QAction *a : {editBtn, item_EditIssue, removeBtn, item_RemoveIssue})
        a->setEnabled(has);
}

void TfrmIssueList::AddIssue()
{
    // Without an item, the dialog has no project, so its lists hold no categories, people or
    // milestones.
    TformEditor_IssueList_Issue dialog(Item ? Item->Project() : nullptr, this);
    // The proposed id comes from Clock's current time and avoids every id already in the list.
    dialog.setIssueId(m_model->NewIssueId(Clock()));
    if (!DialogRunner(dialog))
        return;
    TIssueData issue;
    dialog.storeInto(issue);
    // addIssue appends in source order, so the row is mapped back through the proxy to find where
    // sorting placed it; that row is then made current and scrolled into view.
    const int row = m_model->addIssue(issue);
    Edited();
    const QModelIndex view = m_proxy->mapFromSource(m_model->index(row, 0));
    issueTree->selectionModel()->setCurrentIndex(view, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    issueTree->scrollTo(view);
    RefreshCommands();
}

void TfrmIssueList::EditIssue()
{
    const int row = FocusedRow();
    if (row < 0)
        return;
    TformEditor_IssueList_Issue dialog(Item ? Item->Project() : nullptr, this);
    dialog.fillFrom(m_model->issue(row));
    if (!DialogRunner(dialog))
        return;
    // Starting from the stored issue and comparing afterwards means that OK without changes does
    // not mark the page edited.
    TIssueData issue = m_model->issue(row);
    dialog.storeInto(issue);
    if (!(issue == m_model->issue(row))) {
        m_model->setIssue(row, issue);
        Edited();
    }
    RefreshCommands();
}

void TfrmIssueList::RemoveIssues()
{
    // Takes the selected rows' indexes in column 0; with no selection, only the current row is
    // removed.
    QModelIndexList rows = SelectedRows(issueTree->selectionModel(), 0);
    if (rows.isEmpty()) {
        const QModelIndex current = issueTree->selectionModel()->currentIndex();
        if (!current.isValid())
            return;
        rows.append(current);
    }
    // Removing a single issue asks nothing; removing several needs a Yes.
    if (rows.size() > 1
        && UserInteraction::current().confirm(tr("Remove issue"), tr("Remove the %1 selected issues?").arg(rows.size()),
                                              UserInteraction::YesNo)
               != UserInteraction::Yes)
        return;
    // Proxy rows are mapped to source rows while the proxy still matches the model.
    QList<int> source;
    source.reserve(rows.size());
    for (const QModelIndex &i : std::as_const(rows))
        source.append(m_proxy->mapToSource(i).row());
    // Dropping the selection first spares the views a costly update of every
    // selected row that is about to go.
    issueTree->selectionModel()->clear();
    m_model->removeIssues(source);
    Edited();
    RefreshCommands();
}

void TfrmIssueList::ApplyProperties()
{
    // The column layout is kept under the key "issueTree", the same key that RecordProperties
    // saves to.
    LoadColumns(issueTree, QStringLiteral("issueTree"));
}

void TfrmIssueList::RecordProperties()
{
    SaveColumns(issueTree, QStringLiteral("issueTree"));
}

void RegisterIssueListEditorPages()
{
    // Registers a factory for this page under its class name.
    EditorPageRegistry::add(QStringLiteral("TfrmIssueList"), [](QWidget *parent) { return new TfrmIssueList(parent); });
}
