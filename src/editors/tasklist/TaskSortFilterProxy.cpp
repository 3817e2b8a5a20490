#include "TaskSortFilterProxy.h"

#include "TaskListModel.h"

TaskSortFilterProxy::TaskSortFilterProxy(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    setSortRole(TaskListModel::SortRole);
    setDynamicSortFilter(true);
}

void TaskSortFilterProxy::setCategoryFilter(const QString &category)
{
    if (m_category == category)
        return;
    // A reset instead of invalidateFilter(): the incremental update sends one
    // removal per scattered run, and a tree view relays out after each, which
    // takes seconds on a large list. Views restore expansion from the nodes.
    beginResetModel();
    m_category = category;
    endResetModel();
}

void TaskSortFilterProxy::setCompletedOnly(bool on)
{
    if (m_completedOnly == on)
        return;
    beginResetModel();
    m_completedOnly = on;
    endResetModel();
}

bool TaskSortFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const auto *model = static_cast<const TaskListModel *>(sourceModel());
    const QModelIndex i = model->index(sourceRow, 0, sourceParent);
    const TTaskData &d = model->task(i);
    return (!m_completedOnly || d.done) && (m_category.isEmpty() || d.category == m_category);
}

bool TaskSortFilterProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const auto *model = static_cast<const TaskListModel *>(sourceModel());
    const TTaskData &a = model->task(left);
    const TTaskData &b = model->task(right);
    switch (left.column()) {
    case TaskListModel::ColDone: return a.done < b.done;
    case TaskListModel::ColPriority: return a.priority < b.priority;
    case TaskListModel::ColSubject: return a.subject.compare(b.subject, Qt::CaseInsensitive) < 0;
    case TaskListModel::ColProgress: return a.completeness < b.completeness;
    case TaskListModel::ColStatus: return a.status < b.status;
    case TaskListModel::ColCategory: return a.category.compare(b.category, Qt::CaseInsensitive) < 0;
    case TaskListModel::ColEnd:
        // Undated tasks come after every dated one (ascending), in a stable order.
        if (a.hasDueDate() != b.hasDueDate())
            return a.hasDueDate();
        return a.hasDueDate() && a.finishdate < b.finishdate;
    default: return false;
    }
}
