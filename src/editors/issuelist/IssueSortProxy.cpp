/*
 * Orders the issue table for views by comparing the raw fields of two source rows. Dynamic sorting
 * is on, so inserted and edited rows move to their place at once.
 */
#include "IssueSortProxy.h"

#include "IssueListModel.h"

IssueSortProxy::IssueSortProxy(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    setSortRole(IssueListModel::SortRole);
    setDynamicSortFilter(true);
}

bool IssueSortProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const auto *model = static_cast<const IssueListModel *>(sourceModel());
    const TIssueData &a = model->issue(left.row());
    const TIssueData &b = model->issue(right.row());
    // QSortFilterProxyModel passes source indexes here, so their rows index the model directly,
    // and both indexes share the sort column. Unknown columns compare as equal.
    switch (left.column()) {
    case IssueListModel::ColPriority: return a.priority < b.priority;
    case IssueListModel::ColType: return a.type < b.type;
    case IssueListModel::ColId: return a.id < b.id;
    case IssueListModel::ColArea: return a.area < b.area;
    case IssueListModel::ColStatus: return a.status < b.status;
    case IssueListModel::ColClosure: return a.closurecat < b.closurecat;
    case IssueListModel::ColCompleteBy: return a.completeby < b.completeby;
    default: return false;
    }
}
