#pragma once

#include "TIssueData.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <vector>

// The issues as a flat table: priority, type, id, area, status, closure and due
// date. Sorting happens in IssueSortProxy; the priority glyph in the page's delegate.
class IssueListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { ColPriority = 0, ColType, ColId, ColArea, ColStatus, ColClosure, ColCompleteBy, ColumnCount };
    enum Role { SortRole = Qt::UserRole + 1, PriorityRole };

    explicit IssueListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    void setIssues(std::vector<TIssueData> issues);
    void clear() { setIssues({}); }
    const std::vector<TIssueData> &issues() const { return m_issues; }
    const TIssueData &issue(int row) const { return m_issues.at(size_t(row)); }

    // Appends an issue; returns its row.
    int addIssue(const TIssueData &issue);
    void setIssue(int row, const TIssueData &issue);
    void removeIssues(QList<int> rows);

    // "C" and the seconds since 1970 without their first four digits; when the list
    // already has that id, the next free number of the same width.
    QString NewIssueId(qint64 nowSeconds) const;

    static QString dateText(qint64 seconds);

    // Glyph of the priority column header; the page supplies it.
    void setHeaderIcon(const QIcon &priority);

private:
    std::vector<TIssueData> m_issues;
    QIcon m_headerIcon;
};
