#pragma once

#include <QSortFilterProxyModel>

// Sorts the issues: priority, type, status, closure and due date numerically,
// id and area as case-sensitive text.
class IssueSortProxy : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit IssueSortProxy(QObject *parent = nullptr);

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
};
