/*
 * Lists the rows that hold a selected cell by walking each valid selection range once and taking
 * every row in the requested column under the range's parent. A set of indexes already taken drops
 * the rows that overlapping ranges repeat, and the list keeps range order.
 */
#include "SelectedRows.h"

#include <QItemSelectionModel>
#include <QSet>

QModelIndexList SelectedRows(const QItemSelectionModel *selection, int column)
{
    QModelIndexList rows;
    if (!selection || !selection->model())
        return rows;
    const QAbstractItemModel *model = selection->model();
    const QItemSelection ranges = selection->selection();
    // Ranges may overlap (toggled or merged selections); keep each row once.
    QSet<QModelIndex> seen;
    for (const QItemSelectionRange &range : ranges) {
        if (!range.isValid())
            continue;
        const QModelIndex parent = range.parent();
        for (int row = range.top(); row <= range.bottom(); ++row) {
            // The index is invalid when column is outside the model's columns, and such rows are
            // skipped.
            const QModelIndex index = model->index(row, column, parent);
            if (index.isValid() && !seen.contains(index)) {
                seen.insert(index);
                rows.append(index);
            }
        }
    }
    return rows;
}
