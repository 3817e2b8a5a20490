#pragma once

#include <QModelIndexList>

class QItemSelectionModel;

// The rows that have a selected cell, one index per row in the given column,
// in selection order. QItemSelectionModel::selectedRows() tests every row against
// every range, which takes minutes once a tree has tens of thousands of ranges
// (select-all over expanded parents); this walks the ranges once.
QModelIndexList SelectedRows(const QItemSelectionModel *selection, int column = 0);
