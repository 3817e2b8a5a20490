/*
 * Holds the issues in a vector and presents them as a seven-column table. Views read text,
 * tooltips, sort keys and the priority through data(). The page changes rows only through
 * setIssues, addIssue, setIssue and removeIssues, and each of these sends the matching model
 * signals so a proxy above stays in step. NewIssueId proposes an id that no row already holds.
 */
#include "IssueListModel.h"

#include "DateTimeUtils.h"
#include "PriorityNames.h"

#include <QLocale>
#include <QSet>
#include <algorithm>

IssueListModel::IssueListModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

int IssueListModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: only the invisible root has rows, so any valid parent yields 0.
    return parent.isValid() ? 0 : int(m_issues.size());
}

int IssueListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString IssueListModel::dateText(qint64 seconds)
{
    // Zero or a negative value means no date and shows as a dash; otherwise only the date part is
    // shown, in the locale's short format.
    if (seconds <= 0)
        return QStringLiteral("-");
    return QLocale().toString(DateTimeUtils::fromUnixSeconds(seconds).date(), QLocale::ShortFormat);
}

QVariant IssueListModel::data(const QModelIndex &index, int role) const
{
    // A row past the end of the vector yields an empty value instead of being read.
    if (!index.isValid() || index.row() >= int(m_issues.size()))
        return QVariant();
    const TIssueData &d = m_issues[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        // The priority column has no display text; the delegate paints its glyph from
        // PriorityRole.
        switch (index.column()) {
        case ColType: return IssueName(IssueTypeNames(), d.type);
        case ColId: return d.id;
        case ColArea: return d.area;
        case ColStatus: return IssueName(IssueStatusNames(), d.status);
        case ColClosure: return IssueName(IssueClosureNames(), d.closurecat);
        case ColCompleteBy: return dateText(d.completeby);
        default: return QVariant();
        }
    case Qt::ToolTipRole:
        if (index.column() == ColPriority)
            return IssueName(PriorityNames(), d.priority);
        if (index.column() == ColId)
            return d.request.left(500);
        return QVariant();
    // These are raw values rather than names, so type, status and closure order by their position
    // in the name lists, not alphabetically.
    case SortRole:
        switch (index.column()) {
        case ColPriority: return int(d.priority);
        case ColType: return int(d.type);
        case ColId: return d.id;
        case ColArea: return d.area;
        case ColStatus: return int(d.status);
        case ColClosure: return int(d.closurecat);
        case ColCompleteBy: return d.completeby;
        default: return QVariant();
        }
    case PriorityRole: return int(d.priority);
    default: return QVariant();
    }
}

QVariant IssueListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
    if (role == Qt::DisplayRole) {
        switch (section) {
        case ColType: return tr("Type");
        case ColId: return tr("Id");
        case ColArea: return tr("Area");
        case ColStatus: return tr("Status");
        case ColClosure: return tr("Closure");
        case ColCompleteBy: return tr("Complete by");
        default: return QVariant();
        }
    }
    if (role == Qt::DecorationRole && section == ColPriority)
        return m_headerIcon;
    if (role == Qt::ToolTipRole && section == ColPriority)
        return tr("Priority");
    // Every column starts ascending when a view first sorts by it.
    if (role == Qt::InitialSortOrderRole)
        return int(Qt::AscendingOrder);
    return QVariant();
}

Qt::ItemFlags IssueListModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

void IssueListModel::setHeaderIcon(const QIcon &priority)
{
    m_headerIcon = priority;
    // Only the priority section changed, so only that section is announced.
    emit headerDataChanged(Qt::Horizontal, ColPriority, ColPriority);
}

void IssueListModel::setIssues(std::vector<TIssueData> issues)
{
    // The whole vector is replaced, so a reset is sent instead of row signals; views drop their
    // selection and current index.
    beginResetModel();
    m_issues = std::move(issues);
    endResetModel();
}

int IssueListModel::addIssue(const TIssueData &issue)
{
    // The new row is always last in source order; a sorting proxy may show it somewhere else.
    const int row = int(m_issues.size());
    beginInsertRows(QModelIndex(), row, row);
    m_issues.push_back(issue);
    endInsertRows();
    return row;
}

void IssueListModel::setIssue(int row, const TIssueData &issue)
{
    // A row outside the table is ignored and nothing is signalled.
    if (row < 0 || row >= int(m_issues.size()))
        return;
    m_issues[size_t(row)] = issue;
    // Every column of the row is announced, so a proxy with dynamic sorting can move the row.
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void IssueListModel::removeIssues(QList<int> rows)
{
    const int count = int(m_issues.size());
    // Indexes outside the table are dropped; then sorting descending and removing duplicates
    // leaves each row once, largest first.
    rows.erase(std::remove_if(rows.begin(), rows.end(), [count](int r) { return r < 0 || r >= count; }), rows.end());
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // Contiguous runs from the bottom up.
    QList<std::pair<int, int>> runs;
    qsizetype i = 0;
    while (i < rows.size()) {
        const int last = rows[i];
        int first = last;
        // The run grows while the next row is exactly one lower; for example, rows 7, 6, 5 and 2
        // give the runs (5, 7) and (2, 2).
        while (i + 1 < rows.size() && rows[i + 1] == first - 1) {
            ++i;
            --first;
        }
        ++i;
        runs.append({first, last});
    }
    if (runs.isEmpty())
        return;
    // Each removal signal costs the proxy and the view a pass over their
    // mappings (and each erase a move of the tail); thousands of scattered
    // runs would take minutes, so past a few runs one reset is cheaper.
    constexpr qsizetype kMaxRunsWithoutReset = 32;
    if (runs.size() > kMaxRunsWithoutReset) {
        beginResetModel();
        // Marks the rows to drop, moves the survivors forward in one pass while keeping their
        // order, and trims the tail.
        std::vector<bool> drop(m_issues.size(), false);
        for (int r : std::as_const(rows))
            drop[size_t(r)] = true;
        size_t out = 0;
        for (size_t in = 0; in < m_issues.size(); ++in)
            if (!drop[in])
                m_issues[out++] = std::move(m_issues[in]);
        m_issues.erase(m_issues.begin() + qsizetype(out), m_issues.end());
        endResetModel();
        return;
    }
    // Runs come highest first, so erasing one never shifts the rows of the runs still to come.
    for (const auto &[first, last] : std::as_const(runs)) {
        beginRemoveRows(QModelIndex(), first, last);
        m_issues.erase(m_issues.begin() + first, m_issues.begin() + last + 1);
        endRemoveRows();
    }
}

QString IssueListModel::NewIssueId(qint64 nowSeconds) const
{
    // For example, 1700000123 becomes "000123", so the first proposal is "C000123".
    const QString digits = QString::number(nowSeconds).mid(4);
    const int width = qMax(1, int(digits.size()));
    QSet<QString> taken;
    taken.reserve(qsizetype(m_issues.size()));
    for (const TIssueData &d : m_issues)
        taken.insert(d.id);
    const QString first = QLatin1Char('C') + digits;
    // An empty remainder, from a value of four characters or fewer, goes straight to the search,
    // which then starts at width 1 from 0.
    if (!digits.isEmpty() && !taken.contains(first))
        return first;
    // The same width while numbers remain, then one digit more.
    for (int w = width;; ++w) {
        qint64 modulus = 1;
        for (int k = 0; k < w; ++k)
            modulus *= 10;
        // The search counts up from the current number and wraps modulo 10^w, so each w-digit
        // number is tried once; with "C000123" taken, the next try is "C000124". When all are
        // taken, the width grows by one.
        const qint64 start = digits.toLongLong() % modulus;
        for (qint64 step = 1; step <= modulus; ++step) {
            // Zero-padded to w digits, so ids of one width share one length.
            const QString id = QLatin1Char('C') + QStringLiteral("%1").arg((start + step) % modulus, w, 10, QLatin1Char('0'));
            if (!taken.contains(id))
                return id;
        }
    }
}
