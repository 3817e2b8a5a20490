/*
 * Shows the content object's Reviews list as a flat two-column table, and is the one place that
 * changes that list. Each append, removal or full replacement is wrapped in the matching begin/end
 * notification, so attached views stay in step. Row n is always Reviews[n].
 */
#include "TReviewListModel.h"

#include "TCodeReviewContent.h"

TReviewListModel::TReviewListModel(TCodeReviewContent *content, QObject *parent)
    : QAbstractTableModel(parent)
    , m_content(content)
{
}

int TReviewListModel::rowCount(const QModelIndex &parent) const
{
    // Flat table: only the invisible root has children, so any valid parent has zero rows.
    return parent.isValid() ? 0 : int(m_content->Reviews.size());
}

int TReviewListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TReviewListModel::data(const QModelIndex &index, int role) const
{
    // Rejects invalid indexes, and indexes with a valid parent, before the row is passed to at().
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TReviewData &r = m_content->Reviews.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        // Any column other than ReviewColumn shows the status name; with two columns that is
        // StatusColumn.
        return index.column() == ReviewColumn ? TCodeReviewContent::RangeText(r) : ReviewStatusName(r.Status);
    case Qt::DecorationRole:
        // A null icon means setReviewIcon was never given one, so no decoration is returned.
        if (index.column() == ReviewColumn && !m_icon.isNull())
            return m_icon;
        return {};
    case Qt::ToolTipRole:
        return r.Comment;
    default:
        return {};
    }
}

QVariant TReviewListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case ReviewColumn: return QStringLiteral("Review");
    case StatusColumn: return QStringLiteral("Status");
    default: return {};
    }
}

Qt::ItemFlags TReviewListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void TReviewListModel::reload()
{
    // An empty reset, for when reviews were changed elsewhere and views must read everything
    // again.
    beginResetModel();
    endResetModel();
}

void TReviewListModel::resetWith(const std::function<void()> &change)
{
    beginResetModel();
    // The change runs between begin and end, so views never see the list half-replaced.
    change();
    endResetModel();
}

int TReviewListModel::appendReview(const TReviewData &review)
{
    // The new row is the current size: with 3 reviews the new one becomes row 3. The row is
    // returned to the caller.
    const int row = int(m_content->Reviews.size());
    beginInsertRows(QModelIndex(), row, row);
    m_content->Reviews.append(review);
    endInsertRows();
    return row;
}

void TReviewListModel::removeReview(int row)
{
    // row must be in 0..rowCount()-1; it is passed on to beginRemoveRows and removeAt unchecked.
    beginRemoveRows(QModelIndex(), row, row);
    m_content->Reviews.removeAt(row);
    endRemoveRows();
}

void TReviewListModel::reviewChanged(int row)
{
    // Covers both columns, since either the range text or the status may have changed.
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}
