#pragma once

#include "TTaskData.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <memory>

// The task tree as an item model: one row per task, seven columns (done,
// priority, subject, progress, status, category, end). Sorting and filtering
// happen in TaskSortFilterProxy; painting in the page's delegate.
class TaskListModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum Column { ColDone = 0, ColPriority, ColSubject, ColProgress, ColStatus, ColCategory, ColEnd, ColumnCount };
    enum Role {
        SortRole = Qt::UserRole + 1, // the value the column sorts by
        DoneRole,                    // bool
        PriorityRole,                // int
        CompletenessRole,            // int 0..100
        FinishDateRole,              // qint64 seconds; <= 0 none
        OverdueRole,                 // bool: not done, due date set and not later than now
        TopLevelRole,                // bool
        CategoryRole,                // QString
        CommentRole                  // QString
    };

    explicit TaskListModel(QObject *parent = nullptr);
    ~TaskListModel() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Replaces every task (the model takes root).
    void setRoot(std::unique_ptr<TTaskNode> root);
    void clear();
    const TTaskNode &root() const { return *m_root; }

    TTaskNode *node(const QModelIndex &index) const;
    QModelIndex indexOf(const TTaskNode *node, int column = 0) const;
    const TTaskData &task(const QModelIndex &index) const { return node(index)->data; }

    // A new last child of parent (top level when invalid); returns its index.
    QModelIndex addTask(const QModelIndex &parent, const TTaskData &data);
    void setTask(const QModelIndex &index, const TTaskData &data);
    void setDone(const QModelIndex &index, bool done);
    void setExpanded(const QModelIndex &index, bool expanded);
    // Removes the tasks with their sub-tasks; a task below another listed one goes with it.
    void removeTasks(const QModelIndexList &indexes);

    // "Now" for the overdue test, in seconds as stored; tests pin it.
    void setNow(qint64 seconds) { m_now = seconds; }
    qint64 now() const;

    static QString dueDateText(qint64 seconds);

    // Glyphs of the done and priority column headers; the page supplies them.
    void setHeaderIcons(const QIcon &done, const QIcon &priority);

private:
    void rowChanged(TTaskNode *node);
    std::unique_ptr<TTaskNode> m_root;
    qint64 m_now = 0;
    QIcon m_headerIcons[2];
};
