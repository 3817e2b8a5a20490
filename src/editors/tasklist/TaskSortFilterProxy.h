#pragma once

#include <QSortFilterProxyModel>

// Sorts the task tree by a column and hides tasks by category and completion.
// A hidden task hides its sub-tasks.
class TaskSortFilterProxy : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit TaskSortFilterProxy(QObject *parent = nullptr);

    // Empty shows every category; otherwise only tasks of exactly this category.
    QString categoryFilter() const { return m_category; }
    void setCategoryFilter(const QString &category);
    bool completedOnly() const { return m_completedOnly; }
    void setCompletedOnly(bool on);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    QString m_category;
    bool m_completedOnly = false;
};
