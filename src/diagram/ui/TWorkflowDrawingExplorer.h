#pragma once

#include "TWorkflowExplorerModel.h"

#include <QPointer>
#include <QTreeView>
#include <functional>

class QMenu;
class TWorkflowEngine;

// The tree of a drawing's workflows, layers, groups, shapes, named styles and
// textures. It follows the engine: rebuilt when an edit step ends, its selection
// on the engine's primary object. Double-clicking a node shows or selects what it
// stands for; named styles can be dragged onto shapes.
class TWorkflowDrawingExplorer : public QTreeView
{
    Q_OBJECT
public:
    explicit TWorkflowDrawingExplorer(QWidget *parent = nullptr);

    // Only stores the engine and listens to it; the engine's SetExplorer links both ways.
    void SetWorkflowEngine(TWorkflowEngine *engine);
    TWorkflowEngine *WorkflowEngine() const { return m_engine; }
    TWorkflowExplorerModel *Model() const { return m_model; }

    // Builds the tree again; with keepExpansion open nodes stay open.
    void RebuildTree(bool keepExpansion);
    // Selects the node of the engine's primary object (none without one).
    void FollowSelection();
    // 0: rebuild and follow; 1: follow; other values nothing.
    void EngineChanged(int kind);
    // What a double-click on the node does.
    void ActivateNode(const QModelIndex &index);
    // The popup menu for the current node (empty without one).
    QMenu *CreatePopupMenu(QWidget *parent);

    // Asks for a texture picture (the file dialog; tests replace it). Empty: cancelled.
    std::function<QString()> ChooseTextureFile;
    // The name filter that file dialog offers (pictures by their extensions).
    static QString TextureDialogFilter();

signals:
    // A named style is to be edited (the page opens its Edit Style dialog).
    void editStyleRequested(const QString &styleName);

private:
    void scheduleRebuild();
    QPointer<TWorkflowEngine> m_engine;
    TWorkflowExplorerModel *m_model;
    bool m_rebuildPending = false;
    bool m_following = false;
};
