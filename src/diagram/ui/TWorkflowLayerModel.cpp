/*
 * Holds one workflow's layer pointers in layer order and turns the engine's layer notifications
 * into the matching row signals. A single add, delete or move changes one row in place; Fill and a
 * cleared notice reset every row. Only the name can be edited: setData renames the layer and then
 * emits renamed.
 */
#include "TWorkflowLayerModel.h"

#include "TWorkflow.h"
#include "TWorkflowLayer.h"
#include "TWorkflowLayerCollection.h"

void TWorkflowLayerModel::Fill(TWorkflow *workflow)
{
    beginResetModel();
    m_workflow = workflow;
    m_layers.clear();
    if (workflow)
        for (int i = 0; i < workflow->Layers()->Count(); ++i)
            m_layers.append(workflow->Layers()->Item(i));
    endResetModel();
}

void TWorkflowLayerModel::LayerNotify(TLayerChange kind, TWorkflowLayer *layer)
{
    const int row = RowOf(layer);
    switch (kind) {
    case lcVisibility:
    case lcLock:
    case lcActiveLayer:
        if (row >= 0)
            emit dataChanged(index(row), index(row));
        break;
    case lcAdded: {
        // A null layer, one already shown, or one from another workflow adds no row.
        if (row >= 0 || !layer || layer->Workflow() != m_workflow)
            break;
        // The layer's own index gives the row, clamped to the list: index 7 with 3 rows becomes
        // row 3, an append.
        const int at = qBound(0, layer->Index(), int(m_layers.size()));
        beginInsertRows(QModelIndex(), at, at);
        m_layers.insert(at, layer);
        endInsertRows();
        break;
    }
    case lcDeleting:
        if (row >= 0) {
            beginRemoveRows(QModelIndex(), row, row);
            m_layers.removeAt(row);
            endRemoveRows();
        }
        break;
    case lcMoved: {
        const int to = layer ? layer->Index() : -1;
        if (row < 0 || to < 0 || to >= m_layers.size() || to == row)
            break;
        // beginMoveRows takes the row before which the moved row lands, counted before the move,
        // so a move down adds one: moving row 1 to 3 passes 4, and QList::move(1, 3) then puts the
        // layer at 3. A move onto the same row is skipped earlier because Qt rejects it.
        beginMoveRows(QModelIndex(), row, row, QModelIndex(), to > row ? to + 1 : to);
        m_layers.move(row, to);
        endMoveRows();
        break;
    }
    case lcCleared:
        // m_workflow stays as it is; only the rows are dropped.
        beginResetModel();
        m_layers.clear();
        endResetModel();
        break;
    }
}

int TWorkflowLayerModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_layers.size());
}

QVariant TWorkflowLayerModel::data(const QModelIndex &index, int role) const
{
    const TWorkflowLayer *layer = Layer(index.row());
    if (!index.isValid() || !layer)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole: return layer->Name().isEmpty() ? tr("<No Name>") : layer->Name();
    // The edit role gives the raw name, so an unnamed layer opens an empty editor instead of the
    // placeholder text.
    case Qt::EditRole: return layer->Name();
    case VisibleRole: return layer->Visible();
    case LockedRole: return layer->Locked();
    default: return QVariant();
    }
}

bool TWorkflowLayerModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    TWorkflowLayer *layer = Layer(index.row());
    // Row 0 is refused here as well, matching flags.
    if (!layer || role != Qt::EditRole || index.row() == 0)
        return false;
    const QString name = value.toString();
    // An unchanged name returns false and emits no renamed, so closing the editor without a change
    // reports no engine change.
    if (name == layer->Name())
        return false;
    layer->SetName(name);
    emit dataChanged(index, index);
    emit renamed(layer);
    return true;
}

Qt::ItemFlags TWorkflowLayerModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The first layer keeps its name "Background".
    if (index.row() > 0)
        f |= Qt::ItemIsEditable;
    return f;
}
