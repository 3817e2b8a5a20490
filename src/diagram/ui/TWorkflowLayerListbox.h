#pragma once

#include "TWorkflowLayerModel.h"

#include <QListView>
#include <QPointer>

class TWorkflowEngine;

// The shown workflow's layers with a visibility and a lock switch each. A click
// makes a layer active, the switches toggle without changing the active layer, a
// double-click renames (not the first layer).
class TWorkflowLayerListbox : public QListView
{
    Q_OBJECT
public:
    static constexpr int ItemHeight = 24;

    explicit TWorkflowLayerListbox(QWidget *parent = nullptr);

    // Only stores the engine and listens to it; the engine's SetLayerList links both ways.
    void SetWorkflowEngine(TWorkflowEngine *engine);
    TWorkflowEngine *WorkflowEngine() const { return m_engine; }
    TWorkflowLayerModel *Model() const { return m_model; }

    // One row per layer of the engine's shown workflow.
    void FillLayers();
    void LayerNotify(TLayerChange kind, TWorkflowLayer *layer);
    // The squares of the two switches of a row (0 visibility, 1 lock).
    QRect IconRect(int row, int icon) const;
    int LastIndex() const { return m_lastIndex; }

signals:
    // The active layer changed through the list or the engine.
    void layerClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void selectActive();
    QPointer<TWorkflowEngine> m_engine;
    TWorkflowLayerModel *m_model;
    int m_lastIndex = -1;
    bool m_renameAllowed = true;
};
