/*
 * Exposes a tree of TTaskNode objects, owned through m_root, as a Qt item model in which each
 * index's internal pointer is its node. The root node is never shown: node() maps an invalid index
 * to it and indexOf() maps it back to an invalid index, and every lookup goes through these two.
 * data() serves per-column display and tooltip text, plus custom roles that the sort proxy and the
 * delegate read. Mutators change the nodes and emit the matching insert, change, remove or reset
 * signals so attached views stay in step. indexOf() builds indexes from each node's row field, so
 * removal calls renumber() to keep that field equal to the node's position.
 */
#include "TaskListModel.h"

#include "DateTimeUtils.h"
#include "PriorityNames.h"

#include <QLocale>
#include <QSet>
#include <functional>
#include <algorithm>
#include <map>

// Starting with an empty root means node() always has a node to return for the invalid index.
TaskListModel::TaskListModel(QObject *parent)
    : QAbstractItemModel(parent)
    , m_root(std::make_unique<TTaskNode>())
{
}

TaskListModel::~TaskListModel() = default;

TTaskNode *TaskListModel::node(const QModelIndex &index) const
{
    // The cast relies on every valid index having been created by this model with a node pointer.
    return index.isValid() ? static_cast<TTaskNode *>(index.internalPointer()) : m_root.get();
}

QModelIndex TaskListModel::indexOf(const TTaskNode *n, int column) const
{
    // Null and the root both give the invalid index, so parent() of a top-level row is the invalid
    // index.
    if (!n || n == m_root.get())
        return QModelIndex();
    // The stored row is used rather than a search of the parent's children, so the row field must
    // be current.
    return createIndex(n->row, column, const_cast<TTaskNode *>(n));
}

QModelIndex TaskListModel::index(int row, int column, const QModelIndex &parent) const
{
    // Only column 0 has children, matching rowCount(); an index under a parent in column 2 is
    // refused.
    if (column < 0 || column >= ColumnCount || (parent.isValid() && parent.column() != 0))
        return QModelIndex();
    const TTaskNode *p = node(parent);
    if (row < 0 || row >= int(p->children.size()))
        return QModelIndex();
    return createIndex(row, column, p->children[size_t(row)].get());
}

QModelIndex TaskListModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return QModelIndex();
    return indexOf(node(child)->parent);
}

int TaskListModel::rowCount(const QModelIndex &parent) const
{
    // Cells outside column 0 report no children, matching index().
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return int(node(parent)->children.size());
}

int TaskListModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

qint64 TaskListModel::now() const
{
    // A positive m_now pins the clock (see setNow); zero or less falls back to the current time in
    // the same seconds unit.
    return m_now > 0 ? m_now : DateTimeUtils::toUnixSeconds(QDateTime::currentDateTime());
}

QString TaskListModel::dueDateText(qint64 seconds)
{
    // Zero or negative seconds mean no due date, which shows as empty text.
    if (seconds <= 0)
        return QString();
    return QLocale().toString(DateTimeUtils::fromUnixSeconds(seconds).date(), QLocale::ShortFormat);
}

QVariant TaskListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const TTaskNode *n = node(index);
    const TTaskData &d = n->data;
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case ColSubject: return d.subject;
        // A status at or beyond the end of the name list shows as empty text.
        case ColStatus: return d.status < TaskStatusNames().size() ? TaskStatusNames().at(d.status) : QString();
        case ColCategory: return d.category;
        case ColEnd: return dueDateText(d.finishdate);
        default: return QVariant();
        }
    case Qt::ToolTipRole:
        switch (index.column()) {
        case ColDone: return d.done ? tr("Completed") : tr("Not completed");
        case ColPriority: return d.priority < PriorityNames().size() ? PriorityNames().at(d.priority) : QString();
        // For example, a completeness of 40 gives the tooltip "40%".
        case ColProgress: return QStringLiteral("%1%").arg(d.completeness);
        default: return QVariant();
        }
    // Raw values rather than names or formatted text, so a priority compares as a number and a due
    // date as seconds.
    case SortRole:
        switch (index.column()) {
        case ColDone: return int(d.done);
        case ColPriority: return int(d.priority);
        case ColSubject: return d.subject;
        case ColProgress: return int(d.completeness);
        case ColStatus: return int(d.status);
        case ColCategory: return d.category;
        case ColEnd: return d.finishdate;
        default: return QVariant();
        }
    case DoneRole: return d.done;
    case PriorityRole: return int(d.priority);
    case CompletenessRole: return int(d.completeness);
    case FinishDateRole: return d.finishdate;
    // A task due at second 1000 is overdue when now() is 1000, because the boundary counts; a done
    // task never is.
    case OverdueRole: return !d.done && d.hasDueDate() && d.finishdate <= now();
    case TopLevelRole: return n->isTopLevel();
    case CategoryRole: return d.category;
    case CommentRole: return d.comment;
    default: return QVariant();
    }
}

QVariant TaskListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
    if (role == Qt::DisplayRole) {
        switch (section) {
        case ColSubject: return tr("Subject");
        case ColProgress: return tr("Progress");
        case ColStatus: return tr("Status");
        case ColCategory: return tr("Category");
        case ColEnd: return tr("End");
        default: return QVariant();
        }
    }
    // ColDone is 0 and ColPriority is 1, so the section indexes the two-element icon array
    // directly.
    if (role == Qt::DecorationRole && (section == ColDone || section == ColPriority))
        return m_headerIcons[section];
    if (role == Qt::ToolTipRole) {
        switch (section) {
        case ColDone: return tr("Done");
        case ColPriority: return tr("Priority");
        default: return QVariant();
        }
    }
    // A click on another column's header sorts it ascending.
    if (role == Qt::InitialSortOrderRole)
        return int(Qt::AscendingOrder);
    return QVariant();
}

Qt::ItemFlags TaskListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void TaskListModel::setHeaderIcons(const QIcon &done, const QIcon &priority)
{
    // Slot 0 belongs to ColDone and slot 1 to ColPriority, the order that headerData() indexes by
    // section.
    m_headerIcons[0] = done;
    m_headerIcons[1] = priority;
    emit headerDataChanged(Qt::Horizontal, ColDone, ColPriority);
}

void TaskListModel::setRoot(std::unique_ptr<TTaskNode> root)
{
    beginResetModel();
    // A null argument is replaced by an empty node, so m_root is never null; clearing parent stops
    // the ancestor walk in removeTasks() at the root.
    m_root = root ? std::move(root) : std::make_unique<TTaskNode>();
    m_root->parent = nullptr;
    endResetModel();
}

void TaskListModel::clear()
{
    setRoot(nullptr);
}

QModelIndex TaskListModel::addTask(const QModelIndex &parent, const TTaskData &data)
{
    // Any column of the parent row is accepted and mapped to column 0, the only column with
    // children.
    const QModelIndex p = parent.isValid() ? parent.siblingAtColumn(0) : QModelIndex();
    TTaskNode *pn = node(p);
    // The new child is appended, so its row equals the current child count; beginInsertRows() must
    // come before the change.
    const int row = int(pn->children.size());
    beginInsertRows(p, row, row);
    auto child = std::make_unique<TTaskNode>();
    child->data = data;
    TTaskNode *added = pn->addChild(std::move(child));
    endInsertRows();
    return indexOf(added);
}

void TaskListModel::rowChanged(TTaskNode *n)
{
    // Covers the whole row, columns 0 through ColumnCount - 1.
    emit dataChanged(indexOf(n, 0), indexOf(n, ColumnCount - 1));
}

void TaskListModel::setTask(const QModelIndex &index, const TTaskData &data)
{
    if (!index.isValid())
        return;
    TTaskNode *n = node(index);
    n->data = data;
    rowChanged(n);
}

void TaskListModel::setDone(const QModelIndex &index, bool done)
{
    if (!index.isValid())
        return;
    TTaskNode *n = node(index);
    // An unchanged value emits nothing.
    if (n->data.done == done)
        return;
    n->data.done = done;
    rowChanged(n);
}

void TaskListModel::setExpanded(const QModelIndex &index, bool expanded)
{
    // Stored on the node only, with no signal, so a view can reapply the state after a reset.
    if (index.isValid())
        node(index)->expanded = expanded;
}

void TaskListModel::removeTasks(const QModelIndexList &indexes)
{
    // Keep only the topmost of the listed tasks, grouped by parent.
    QSet<const TTaskNode *> listed;
    // Indexes of any other model, such as a proxy, are skipped, so callers must map them to this
    // model first; one entry per column of a row collapses into one set entry.
    for (const QModelIndex &i : indexes)
        if (i.isValid() && i.model() == this)
            listed.insert(node(i));
    std::map<TTaskNode *, std::vector<int>> rowsByParent;
    for (const TTaskNode *n : std::as_const(listed)) {
        bool underListed = false;
        // A task with a listed ancestor is left out, because removing the ancestor takes its
        // sub-tasks with it.
        for (const TTaskNode *a = n->parent; a && !underListed; a = a->parent)
            underListed = listed.contains(a);
        if (!underListed)
            rowsByParent[n->parent].push_back(n->row);
    }
    // Contiguous runs per parent, from the bottom up.
    struct Run { TTaskNode *parent; int first; int last; };
    std::vector<Run> runs;
    for (auto &[parentNode, rows] : rowsByParent) {
        // Rows are sorted descending so each run is removed before any lower run, keeping the
        // lower rows valid; rows {2, 3, 4, 7} give runs 7..7 then 2..4.
        std::sort(rows.begin(), rows.end(), std::greater<int>());
        size_t i = 0;
        while (i < rows.size()) {
            const int last = rows[i];
            int first = last;
            // The run grows downward while the next row is exactly one less.
            while (i + 1 < rows.size() && rows[i + 1] == first - 1) {
                ++i;
                --first;
            }
            ++i;
            runs.push_back({parentNode, first, last});
        }
    }
    if (runs.empty())
        return;

    // Every removal signal costs the proxy and the view a pass over their
    // mappings, so thousands of scattered runs would take minutes; past a few
    // runs one reset is cheaper. Views restore expansion from the nodes.
    constexpr size_t kMaxRunsWithoutReset = 32;
    if (runs.size() > kMaxRunsWithoutReset) {
        beginResetModel();
        for (auto &[parentNode, rows] : rowsByParent) {
            auto &kids = parentNode->children;
            // In the reset path each listed row is flagged, and the survivors are compacted in
            // place, keeping their order.
            std::vector<bool> drop(kids.size(), false);
            for (int r : rows)
                drop[size_t(r)] = true;
            size_t out = 0;
            for (size_t in = 0; in < kids.size(); ++in)
                if (!drop[in])
                    kids[out++] = std::move(kids[in]);
            kids.resize(out);
            // Rows may have shifted from the first child onward, so renumbering starts at 0.
            parentNode->renumber(0);
        }
        endResetModel();
        return;
    }
    for (const Run &run : runs) {
        // A run under the root gets the invalid parent index; the rows are still current because
        // later runs of the same parent lie below this one.
        beginRemoveRows(indexOf(run.parent), run.first, run.last);
        auto &kids = run.parent->children;
        kids.erase(kids.begin() + run.first, kids.begin() + run.last + 1);
        // Children from run.first onward moved up by the run's length, so renumbering starts
        // there.
        run.parent->renumber(run.first);
        endRemoveRows();
    }
}
