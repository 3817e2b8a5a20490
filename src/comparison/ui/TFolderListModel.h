#pragma once

#include <QAbstractTableModel>
#include <QColor>

class TFolderList;
class TDuoscanCommands;

// One side of the folder view as a table: name, size and modification time, the
// background telling whether the entry was added, deleted or modified.
class TFolderListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { colName, colSize, colModified, ColumnCount };

    TFolderListModel(const TFolderList *list, const TDuoscanCommands *commands, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Bracket a change of the whole list.
    void beginRefresh() { beginResetModel(); }
    void endRefresh() { endResetModel(); }
    QColor rowColor(int row) const;
    // One row's data changed (its kind became known).
    void rowChanged(int row);

    static QString formatSize(qint64 size);
    static QString formatTime(const QDateTime &time);

private:
    const TFolderList *m_list;
    const TDuoscanCommands *m_commands;
};
