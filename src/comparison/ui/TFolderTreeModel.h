#pragma once

#include "TFolderTree.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QSortFilterProxyModel>

class TDuoscanCommands;
class TFolderCompareJob;

// The two folder trees of a comparison as one item model: a row per entry pair,
// aligned by name, with name, size and time of each side (columns 0-2 for folder
// 1, 3-5 for folder 2). Rows are coloured by their state: added, deleted, modified,
// and a folder by what lies beneath it; a folder's size column counts the
// differences below it. Follows a TFolderCompareJob as it fills the tree.
class TFolderTreeModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum Column { colName1, colSize1, colModified1, colName2, colSize2, colModified2, ColumnCount };
    // The node index behind a row.
    static constexpr int NodeRole = Qt::UserRole + 1;

    TFolderTreeModel(TFolderTree *tree, const TDuoscanCommands *commands, QObject *parent = nullptr);

    // Takes the job's findings as they come.
    void follow(TFolderCompareJob *job);
    // Bracket a change of the whole tree (a new comparison).
    void beginRefresh() { beginResetModel(); }
    void endRefresh() { endResetModel(); }

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    int nodeOf(const QModelIndex &index) const;
    QModelIndex indexOf(int node, int column = 0) const;
    QColor rowColor(int node) const;
    // "+2 ~1 -3": what differs below a folder.
    static QString tallyText(const TFolderTally &tally);

    static QString formatSize(qint64 size);
    static QString formatTime(const QDateTime &time);

private:
    void refreshTouched();

    TFolderTree *m_tree;
    const TDuoscanCommands *m_commands;
};

// Shows only the rows that differ (and the folders that hold them) when asked to.
class TFolderDiffFilter : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    TFolderDiffFilter(const TFolderTree *tree, QObject *parent = nullptr);
    void setOnlyDifferences(bool on);
    bool onlyDifferences() const { return m_only; }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override;

private:
    const TFolderTree *m_tree;
    bool m_only = false;
};
