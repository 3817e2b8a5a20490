#pragma once

#include "WorkflowTypes.h"

#include <QAbstractListModel>
#include <QList>

class TWorkflow;
class TWorkflowLayer;

// The layers of one workflow, one row each in layer order. Kept current through
// the engine's layer notifications; the name is editable except on the first row.
class TWorkflowLayerModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Roles { VisibleRole = Qt::UserRole + 1, LockedRole };

    explicit TWorkflowLayerModel(QObject *parent = nullptr) : QAbstractListModel(parent) {}

    // All rows again (none without a workflow).
    void Fill(TWorkflow *workflow);
    // A layer notification of the shown workflow.
    void LayerNotify(TLayerChange kind, TWorkflowLayer *layer);
    TWorkflowLayer *Layer(int row) const { return row >= 0 && row < m_layers.size() ? m_layers.at(row) : nullptr; }
    int RowOf(const TWorkflowLayer *layer) const { return int(m_layers.indexOf(layer)); }
    TWorkflow *Workflow() const { return m_workflow; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    // A layer was renamed in place.
    void renamed(TWorkflowLayer *layer);

private:
    TWorkflow *m_workflow = nullptr;
    QList<TWorkflowLayer *> m_layers;
};
