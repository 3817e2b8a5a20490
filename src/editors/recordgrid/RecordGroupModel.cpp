/*
 * Arranges the records of a RecordTableModel in two levels: top-level group rows ordered by
 * compareKeys over the grouping field, each holding source row numbers ordered by rowLess. rebuild
 * recomputes everything under a model reset. The slots connected to the source instead patch
 * m_groups and the per-record back-pointers in m_groupOf in place, with insert, remove and move
 * notifications, so views keep their selection and current row. A group row's index has a null
 * internal pointer and a record's index carries its Group pointer, which is how parent, sourceRow
 * and isGroup tell them apart without searching.
 */
#include "RecordGroupModel.h"

#include <QSet>
#include <algorithm>
#include <numeric>

RecordGroupModel::RecordGroupModel(QObject *parent)
    : QAbstractItemModel(parent)
{
}

RecordGroupModel::~RecordGroupModel() = default;

void RecordGroupModel::setSourceModel(RecordTableModel *source)
{
    // A previous source's signals are cut off entirely, so only one source ever feeds the slots
    // below.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source) {
        connect(source, &QAbstractItemModel::dataChanged, this, &RecordGroupModel::sourceDataChanged);
        connect(source, &QAbstractItemModel::rowsInserted, this, &RecordGroupModel::sourceRowsInserted);
        connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this, &RecordGroupModel::sourceRowsAboutToBeRemoved);
        connect(source, &QAbstractItemModel::rowsRemoved, this, &RecordGroupModel::sourceRowsRemoved);
        // Resets, layout changes and row moves are not followed record by record; each of them
        // regroups from scratch.
        connect(source, &QAbstractItemModel::modelReset, this, &RecordGroupModel::rebuild);
        connect(source, &QAbstractItemModel::layoutChanged, this, &RecordGroupModel::rebuild);
        connect(source, &QAbstractItemModel::rowsMoved, this, &RecordGroupModel::rebuild);
    }
    // Also runs with a null source, leaving no groups and an empty m_groupOf.
    rebuild();
}

void RecordGroupModel::setGrouping(int field, KeyCompare compare)
{
    m_groupField = field;
    m_compare = std::move(compare);
    // A new field or compare function can change every group, so the model is reset rather than
    // patched.
    rebuild();
}

void RecordGroupModel::setGroupText(GroupText text)
{
    m_groupText = std::move(text);
    // Only captions depend on the text function, so just the group rows' column 0 is reported
    // changed.
    if (!m_groups.empty())
        emit dataChanged(index(0, 0), index(int(m_groups.size()) - 1, 0));
}

void RecordGroupModel::setSumField(int field)
{
    m_sumField = field;
    // A negative field makes each sum, and so total(), zero.
    for (auto &g : m_groups)
        recomputeSum(g.get());
    if (!m_groups.empty())
        emit dataChanged(index(0, 0), index(int(m_groups.size()) - 1, 0));
    emit totalsChanged();
}

double RecordGroupModel::total() const
{
    double sum = 0;
    // Adds the cached group sums rather than reading the records again.
    for (const auto &g : m_groups)
        sum += g->sum;
    return sum;
}

double RecordGroupModel::groupSum(int group) const
{
    return group >= 0 && group < groupCount() ? m_groups[size_t(group)]->sum : 0.0;
}

QString RecordGroupModel::groupCaption(int group) const
{
    // Goes through data() so the caption matches what a view shows; an invalid group number gives
    // an invalid index and so an empty string.
    return data(index(group, 0), Qt::DisplayRole).toString();
}

bool RecordGroupModel::isGroup(const QModelIndex &index) const
{
    return index.isValid() && index.model() == this && !index.internalPointer();
}

int RecordGroupModel::sourceRow(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this || !index.internalPointer())
        return -1;
    const Group *g = static_cast<const Group *>(index.internalPointer());
    // A record's row is its position in the group's display order.
    return g->rows.at(size_t(index.row()));
}

QModelIndex RecordGroupModel::indexOfSourceRow(int sourceRow, int column) const
{
    // Records not placed in a group yet, such as rows still being inserted, have a null entry and
    // give an invalid index.
    if (sourceRow < 0 || sourceRow >= int(m_groupOf.size()) || !m_groupOf[size_t(sourceRow)])
        return QModelIndex();
    Group *g = m_groupOf[size_t(sourceRow)];
    return createIndex(positionInGroup(g, sourceRow), column, g);
}

QVariant RecordGroupModel::sourceValue(int row, int field) const
{
    return m_source ? m_source->table().value(row, field) : QVariant();
}

int RecordGroupModel::compareKeys(const QVariant &a, const QVariant &b) const
{
    // A compare function replaces the table's order entirely, even with no grouping field.
    if (m_compare)
        return m_compare(a, b);
    // Without a source or grouping field all keys are equal, so rebuild puts every record into one
    // group.
    if (!m_source || m_groupField < 0)
        return 0;
    return m_source->table().compareValues(m_groupField, a, b);
}

bool RecordGroupModel::rowLess(int a, int b) const
{
    if (m_sortColumn >= 0 && m_source) {
        // compareForSort makes lookup fields order by their shown text.
        const int c = m_source->compareForSort(m_sortColumn, sourceValue(a, m_sortColumn), sourceValue(b, m_sortColumn));
        if (c != 0)
            return m_sortOrder == Qt::AscendingOrder ? c < 0 : c > 0;
    }
    // Ties and the unsorted case fall back to source row order, which makes the order total, as
    // the binary search in insertPosition needs.
    return a < b;
}

int RecordGroupModel::findGroup(const QVariant &key, bool &found) const
{
    // Lower-bound search for the first group whose key is not less than key. With keys 10, 20, 30
    // and key 25 the loop ends at lo 2 and found is false, so a group created at 2 keeps the
    // groups ordered; key 20 gives lo 1 and found true.
    int lo = 0, hi = int(m_groups.size());
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (compareKeys(m_groups[size_t(mid)]->key, key) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    found = lo < int(m_groups.size()) && compareKeys(m_groups[size_t(lo)]->key, key) == 0;
    return lo;
}

int RecordGroupModel::insertPosition(const Group *g, int r, int skip) const
{
    // With skip set, that entry counts as absent: n shrinks by one and at() steps over it. For
    // rows 4, 7, 9 and skip 1, at(0) is 4 and at(1) is 9, so the result is the position after that
    // entry is erased, as updateRow uses it.
    const int n = int(g->rows.size()) - (skip >= 0 ? 1 : 0);
    auto at = [&](int i) { return g->rows[size_t(skip >= 0 && i >= skip ? i + 1 : i)]; };
    int lo = 0, hi = n;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (rowLess(at(mid), r))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

int RecordGroupModel::positionInGroup(const Group *g, int r) const
{
    const auto it = std::find(g->rows.begin(), g->rows.end(), r);
    return it == g->rows.end() ? -1 : int(it - g->rows.begin());
}

QModelIndex RecordGroupModel::groupIndex(const Group *g) const
{
    return createIndex(g->index, 0, nullptr);
}

RecordGroupModel::Group *RecordGroupModel::createGroup(const QVariant &key, int at)
{
    // The new group is announced as a top-level row, and later groups are renumbered so each index
    // field equals its vector position.
    beginInsertRows(QModelIndex(), at, at);
    auto g = std::make_unique<Group>();
    g->key = key;
    // The Group lives in its own heap block, so this pointer stays valid while the vector moves
    // its unique_ptrs.
    Group *result = g.get();
    m_groups.insert(m_groups.begin() + at, std::move(g));
    reindexGroups(at);
    endInsertRows();
    return result;
}

void RecordGroupModel::removeGroup(Group *g)
{
    // The Group is destroyed with its unique_ptr, so no m_groupOf entry may still point to it when
    // this runs.
    const int at = g->index;
    beginRemoveRows(QModelIndex(), at, at);
    m_groups.erase(m_groups.begin() + at);
    reindexGroups(at);
    endRemoveRows();
}

void RecordGroupModel::reindexGroups(int from)
{
    for (int i = from; i < int(m_groups.size()); ++i)
        m_groups[size_t(i)]->index = i;
}

void RecordGroupModel::recomputeSum(Group *g)
{
    double sum = 0;
    if (m_sumField >= 0)
        for (int r : g->rows)
            sum += sourceValue(r, m_sumField).toDouble();
    g->sum = sum;
}

void RecordGroupModel::sortGroupRows(Group *g)
{
    if (m_sortColumn < 0 || !m_source) {
        std::sort(g->rows.begin(), g->rows.end());
        return;
    }
    // Sort keys once per record. A lookup column compares by its text: each record
    // gets the rank of its text among the few texts of the lookup list.
    const bool lookup = m_source->hasLookup(m_sortColumn);
    QHash<QString, int> rank;
    if (lookup) {
        // The empty text is ranked too, since lookupText gives it for a value with no choice.
        // Equal texts share the rank of the first: sorted texts "", a, a, b get ranks 0, 1, 1, 3.
        QStringList texts{QString()};
        for (const RecordTableModel::Choice &c : m_source->lookup(m_sortColumn))
            texts.append(c.text);
        std::sort(texts.begin(), texts.end(), [](const QString &a, const QString &b) { return a.localeAwareCompare(b) < 0; });
        for (int i = 0; i < texts.size(); ++i)
            if (i == 0 || texts.at(i).localeAwareCompare(texts.at(i - 1)) != 0)
                rank.insert(texts.at(i), i);
            else
                rank.insert(texts.at(i), rank.value(texts.at(i - 1)));
    }
    std::vector<std::pair<QVariant, int>> keyed;
    keyed.reserve(g->rows.size());
    for (int r : g->rows) {
        const QVariant v = sourceValue(r, m_sortColumn);
        // Each record's key is taken once here instead of on every comparison.
        keyed.emplace_back(lookup ? QVariant(rank.value(m_source->lookupText(m_sortColumn, v))) : v, r);
    }
    const RecordTable &table = m_source->table();
    const int col = m_sortColumn;
    const bool asc = m_sortOrder == Qt::AscendingOrder;
    std::sort(keyed.begin(), keyed.end(), [&](const auto &a, const auto &b) {
        const int c = lookup ? a.first.toInt() - b.first.toInt() : table.compareValues(col, a.first, b.first);
        if (c != 0)
            return asc ? c < 0 : c > 0;
        // Ties keep source row order, as in rowLess.
        return a.second < b.second;
    });
    for (size_t i = 0; i < keyed.size(); ++i)
        g->rows[i] = keyed[i].second;
}

void RecordGroupModel::rebuild()
{
    beginResetModel();
    m_groups.clear();
    const int n = m_source ? m_source->rowCount() : 0;
    m_groupOf.assign(size_t(n), nullptr);
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::vector<QVariant> keys(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r)
        keys[size_t(r)] = sourceValue(r, m_groupField);
    // Keys are read once; the stable sort keeps equal keys in row order. Rows with keys B, A, B, A
    // give order 1, 3, 0, 2 and the groups A: 1, 3 and B: 0, 2.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return compareKeys(keys[size_t(a)], keys[size_t(b)]) < 0; });
    for (int r : order) {
        // Consecutive equal keys form one group, whose key is that of its lowest-numbered record.
        if (m_groups.empty() || compareKeys(m_groups.back()->key, keys[size_t(r)]) != 0) {
            m_groups.push_back(std::make_unique<Group>());
            m_groups.back()->key = keys[size_t(r)];
            m_groups.back()->index = int(m_groups.size()) - 1;
        }
        m_groups.back()->rows.push_back(r);
        m_groupOf[size_t(r)] = m_groups.back().get();
    }
    for (auto &g : m_groups) {
        sortGroupRows(g.get());
        recomputeSum(g.get());
    }
    endResetModel();
    emit totalsChanged();
}

void RecordGroupModel::sort(int column, Qt::SortOrder order)
{
    // A column past the source's columns is ignored; a negative one clears sorting, since
    // sortGroupRows then falls back to row order.
    if (!m_source || column >= m_source->columnCount())
        return;
    m_sortColumn = column;
    m_sortOrder = order;
    resortAll();
}

void RecordGroupModel::resortAll()
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes follow their records: each one's source row is noted before sorting and
    // looked up again after. Group rows keep their index, as groups do not reorder here.
    const QModelIndexList before = persistentIndexList();
    QList<QPair<int, int>> records; // source row (-1 for a group), column
    for (const QModelIndex &i : before)
        records.append({sourceRow(i), i.column()});
    for (auto &g : m_groups) {
        sortGroupRows(g.get());
        // Sums are recomputed because resortAll also serves the bulk path of sourceDataChanged,
        // where values did change; that is also why every cell is reported below.
        recomputeSum(g.get());
    }
    QModelIndexList after;
    for (int i = 0; i < before.size(); ++i)
        after.append(records[i].first < 0 ? before[i] : indexOfSourceRow(records[i].first, records[i].second));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    if (!m_groups.empty()) {
        emit dataChanged(index(0, 0), index(int(m_groups.size()) - 1, columnCount() - 1));
        for (auto &g : m_groups)
            if (!g->rows.empty())
                emit dataChanged(index(0, 0, groupIndex(g.get())),
                                 index(int(g->rows.size()) - 1, columnCount() - 1, groupIndex(g.get())));
    }
}

void RecordGroupModel::notifyGroup(Group *g)
{
    recomputeSum(g);
    const QModelIndex gi = groupIndex(g);
    emit dataChanged(gi, gi);
}

void RecordGroupModel::updateRow(int r)
{
    // A record not yet placed in a group is left alone.
    Group *g = m_groupOf[size_t(r)];
    if (!g)
        return;
    const int pos = positionInGroup(g, r);
    const QVariant key = sourceValue(r, m_groupField);
    bool found = true;
    Group *target = g;
    if (compareKeys(g->key, key) != 0) {
        if (g->rows.size() == 1) {
            // Its own group: the key may simply change in place when no other
            // group takes it and the group keeps its position.
            bool other = false;
            const int at = findGroup(key, other);
            // findGroup still sees g under its old key, so the lower bound lands at g or just
            // after it exactly when the new key still sorts between g's neighbours. With keys 10,
            // 20, 30 and g at 20, a new key 25 gives 2 and 15 gives 1, so g is renamed in place; 5
            // gives 0 and the record moves to a new group.
            if (!other && (at == g->index || at == g->index + 1)) {
                g->key = key;
                target = g;
            } else {
                target = nullptr;
            }
        } else {
            target = nullptr;
        }
        if (!target) {
            const int at = findGroup(key, found);
            // createGroup inserts a top-level row before the move, which can shift g->index;
            // groupIndex reads the updated value.
            target = found ? m_groups[size_t(at)].get() : createGroup(key, at);
        }
    }
    // Within the same group the record's own entry is skipped, so newPos is its position after
    // removal.
    const int newPos = insertPosition(target, r, target == g ? pos : -1);
    if (target != g || newPos != pos) {
        // beginMoveRows counts the destination in the list before removal, so a move down within
        // one group needs one more: rows a, b, c with a moving to the end gives newPos 2 and dest
        // 3.
        const int dest = (target == g && newPos > pos) ? newPos + 1 : newPos;
        beginMoveRows(groupIndex(g), pos, pos, groupIndex(target), dest);
        g->rows.erase(g->rows.begin() + pos);
        target->rows.insert(target->rows.begin() + newPos, r);
        m_groupOf[size_t(r)] = target;
        endMoveRows();
    }
    if (target != g) {
        // The record has already been reassigned, so an emptied group can be destroyed.
        if (g->rows.empty())
            removeGroup(g);
        else
            notifyGroup(g);
    }
    const int now = positionInGroup(target, r);
    emit dataChanged(createIndex(now, 0, target), createIndex(now, columnCount() - 1, target));
    notifyGroup(target);
}

void RecordGroupModel::sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    if (!topLeft.isValid() || !bottomRight.isValid())
        return;
    const int first = topLeft.row(), last = bottomRight.row();
    // True when the field lies within the changed columns; a negative field never matches.
    auto touches = [&](int field) { return field >= 0 && field >= topLeft.column() && field <= bottomRight.column(); };
    if (touches(m_groupField) || touches(m_sortColumn)) {
        // Up to 64 records move one by one: first 0 and last 63 stay here, 65 records take the
        // bulk path.
        if (last - first < 64) {
            for (int r = first; r <= last; ++r)
                updateRow(r);
        } else {
            // Many records at once (a new lookup list, say): regroup in one go.
            bool sameGroups = true;
            for (int r = first; r <= last && sameGroups; ++r)
                if (Group *g = m_groupOf[size_t(r)])
                    sameGroups = compareKeys(g->key, sourceValue(r, m_groupField)) == 0;
            // When every changed record still matches its group's key, only the order within
            // groups can have changed; otherwise everything is regrouped.
            if (sameGroups)
                resortAll();
            else
                rebuild();
        }
    } else {
        // Only values changed: the records stay where they are.
        QSet<Group *> changed;
        for (int r = first; r <= last; ++r)
            if (Group *g = m_groupOf[size_t(r)])
                changed.insert(g);
        for (Group *g : changed) {
            const QModelIndex gi = groupIndex(g);
            // All records of a touched group are reported for the changed columns, and its sum is
            // refreshed.
            emit dataChanged(index(0, topLeft.column(), gi), index(int(g->rows.size()) - 1, bottomRight.column(), gi));
            notifyGroup(g);
        }
    }
    emit totalsChanged();
}

void RecordGroupModel::sourceRowsInserted(const QModelIndex &parent, int first, int last)
{
    // Only top-level source rows are followed, here and in both removal slots.
    if (parent.isValid())
        return;
    const int n = last - first + 1;
    // Stored row numbers at or after first move down by n: inserting two rows at 3 turns 2, 5 into
    // 2, 7.
    for (auto &g : m_groups)
        for (int &r : g->rows)
            if (r >= first)
                r += n;
    m_groupOf.insert(m_groupOf.begin() + first, size_t(n), nullptr);
    for (int r = first; r <= last; ++r) {
        // Values are read after the source has inserted the rows, so a record filled before
        // endInsertRows, as appendRecord does, lands directly in its own group.
        const QVariant key = sourceValue(r, m_groupField);
        bool found = false;
        const int at = findGroup(key, found);
        Group *g = found ? m_groups[size_t(at)].get() : createGroup(key, at);
        const int pos = insertPosition(g, r, -1);
        beginInsertRows(groupIndex(g), pos, pos);
        g->rows.insert(g->rows.begin() + pos, r);
        m_groupOf[size_t(r)] = g;
        endInsertRows();
        notifyGroup(g);
    }
    emit totalsChanged();
}

void RecordGroupModel::sourceRowsAboutToBeRemoved(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid())
        return;
    // Runs while the source still holds the rows, so row numbers and the values read by
    // notifyGroup are the old ones; renumbering waits for sourceRowsRemoved.
    for (int r = last; r >= first; --r) {
        Group *g = m_groupOf[size_t(r)];
        if (!g)
            continue;
        // Cleared before removeGroup can destroy the Group.
        m_groupOf[size_t(r)] = nullptr;
        if (g->rows.size() == 1) {
            // A group whose only record goes is removed as a whole top-level row.
            removeGroup(g);
            continue;
        }
        const int pos = positionInGroup(g, r);
        beginRemoveRows(groupIndex(g), pos, pos);
        g->rows.erase(g->rows.begin() + pos);
        endRemoveRows();
        notifyGroup(g);
    }
}

void RecordGroupModel::sourceRowsRemoved(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid())
        return;
    const int n = last - first + 1;
    // The removed rows' entries go and later row numbers shift up: removing 3 to 4 turns 7 into 5.
    m_groupOf.erase(m_groupOf.begin() + first, m_groupOf.begin() + first + n);
    for (auto &g : m_groups)
        for (int &r : g->rows)
            if (r > last)
                r -= n;
    emit totalsChanged();
}

QModelIndex RecordGroupModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= columnCount())
        return QModelIndex();
    if (!parent.isValid())
        return row < int(m_groups.size()) ? createIndex(row, column, nullptr) : QModelIndex();
    // Records hang only under column 0 of a group row, and their indexes carry the Group.
    if (!isGroup(parent) || parent.column() != 0)
        return QModelIndex();
    Group *g = m_groups[size_t(parent.row())].get();
    return row < int(g->rows.size()) ? createIndex(row, column, g) : QModelIndex();
}

QModelIndex RecordGroupModel::parent(const QModelIndex &child) const
{
    // A group row has the root as parent; a record's parent comes from its Group pointer.
    if (!child.isValid() || !child.internalPointer())
        return QModelIndex();
    return groupIndex(static_cast<const Group *>(child.internalPointer()));
}

int RecordGroupModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_groups.size());
    if (isGroup(parent) && parent.column() == 0)
        return int(m_groups[size_t(parent.row())]->rows.size());
    return 0;
}

int RecordGroupModel::columnCount(const QModelIndex &) const
{
    return m_source ? m_source->columnCount() : 0;
}

QVariant RecordGroupModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return QVariant();
    if (isGroup(index)) {
        const Group *g = m_groups[size_t(index.row())].get();
        switch (role) {
        case GroupRole: return true;
        case GroupSumRole: return g->sum;
        case GroupCountRole: return int(g->rows.size());
        case Qt::DisplayRole:
            if (index.column() != 0)
                return QVariant();
            {
                // The caption uses the grouping value of the first displayed record, which can
                // differ from g->key when the compare function treats distinct values as equal; an
                // empty group falls back to its key.
                const QVariant first = g->rows.empty() ? g->key : sourceValue(g->rows.front(), m_groupField);
                if (m_groupText)
                    return m_groupText(first, g->sum, int(g->rows.size()));
                if (m_source && m_groupField >= 0)
                    return RecordTableModel::formatValue(m_source->table().fields().at(m_groupField), first);
                return QString();
            }
        default: return QVariant();
        }
    }
    // Record rows answer GroupRole with false; every other role comes from the source record.
    if (role == GroupRole)
        return false;
    const int r = sourceRow(index);
    return m_source->data(m_source->index(r, index.column()), role);
}

bool RecordGroupModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Group rows cannot be edited. An accepted edit returns through sourceDataChanged, which may
    // move the record to another group.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || isGroup(index))
        return false;
    const int r = sourceRow(index);
    return m_source->setData(m_source->index(r, index.column()), value, role);
}

QVariant RecordGroupModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && m_source)
        return m_source->headerData(section, orientation, role);
    return QVariant();
}

Qt::ItemFlags RecordGroupModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Group rows can be selected but not edited; records take the source's flags.
    if (isGroup(index))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int r = sourceRow(index);
    return m_source->flags(m_source->index(r, index.column()));
}
