#pragma once

#include "RecordTableModel.h"

#include <QAbstractItemModel>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

// The records of a RecordTableModel arranged in groups: the top-level rows are the
// groups, ordered by the grouping value; their children are the records, ordered by
// the sort column and then by record order. Columns are the source's fields. A
// group row shows its caption in column 0 and carries the sum of one field.
// The model follows every change of the source with fine-grained signals: a record
// whose grouping value changes moves (beginMoveRows) into its new group, so views
// keep the current row.
class RecordGroupModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum Roles { GroupRole = Qt::UserRole + 10, GroupSumRole, GroupCountRole };

    // <0, 0, >0 like strcmp; values that compare equal share a group. It must be an
    // ordering that is consistent across groups.
    using KeyCompare = std::function<int(const QVariant &, const QVariant &)>;
    // The caption of a group: the grouping value of its first record, the sum and
    // the number of records.
    using GroupText = std::function<QString(const QVariant &firstKey, double sum, int count)>;

    explicit RecordGroupModel(QObject *parent = nullptr);
    ~RecordGroupModel() override;

    void setSourceModel(RecordTableModel *source);
    RecordTableModel *sourceModel() const { return m_source; }
    // Without a compare function the table's own value order is used.
    void setGrouping(int field, KeyCompare compare = {});
    int groupField() const { return m_groupField; }
    void setGroupText(GroupText text);
    void setSumField(int field);
    int sumField() const { return m_sumField; }

    double total() const;
    int groupCount() const { return int(m_groups.size()); }
    double groupSum(int group) const;
    QString groupCaption(int group) const;
    bool isGroup(const QModelIndex &index) const;
    // The record behind an index; -1 for a group row.
    int sourceRow(const QModelIndex &index) const;
    QModelIndex indexOfSourceRow(int sourceRow, int column = 0) const;

    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    // The total or a group's sum may have changed.
    void totalsChanged();

private:
    struct Group
    {
        std::vector<int> rows; // source rows in display order
        QVariant key;          // a grouping value of the group
        double sum = 0;
        int index = 0;         // position among the groups
    };

    QVariant sourceValue(int row, int field) const;
    int compareKeys(const QVariant &a, const QVariant &b) const;
    bool rowLess(int a, int b) const;
    // Position of the group for key (and whether it exists).
    int findGroup(const QVariant &key, bool &found) const;
    // Where row r belongs in g, ignoring the entry at skip.
    int insertPosition(const Group *g, int r, int skip) const;
    int positionInGroup(const Group *g, int r) const;
    QModelIndex groupIndex(const Group *g) const;
    Group *createGroup(const QVariant &key, int at);
    void removeGroup(Group *g);
    void reindexGroups(int from);
    void recomputeSum(Group *g);
    void sortGroupRows(Group *g);

    void rebuild();
    // Sorts every group again (a layout change: indexes follow their records).
    void resortAll();
    void sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void sourceRowsInserted(const QModelIndex &parent, int first, int last);
    void sourceRowsAboutToBeRemoved(const QModelIndex &parent, int first, int last);
    void sourceRowsRemoved(const QModelIndex &parent, int first, int last);
    void updateRow(int r);
    void notifyGroup(Group *g);

    QPointer<RecordTableModel> m_source;
    int m_groupField = -1;
    KeyCompare m_compare;
    GroupText m_groupText;
    int m_sumField = -1;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    std::vector<std::unique_ptr<Group>> m_groups;
    std::vector<Group *> m_groupOf; // per source row
};
