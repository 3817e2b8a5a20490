/*
 * A tree view over TWorkflowExplorerModel that lists the drawing's workflows, layers, objects,
 * named styles and textures, and turns double clicks and context menu items into engine commands.
 * It follows one engine at a time. The end of a step rebuilds the tree while keeping open nodes, a
 * selection change only moves the current row, and deleting or clearing a layer empties the model
 * at once and rebuilds it later from the event loop. Rebuilding runs in two phases, Prepare then
 * Commit, so that open nodes can be recorded between them.
 */
#include "TWorkflowDrawingExplorer.h"

#include "AppError.h"
#include "TSelection.h"
#include "TTextureItem.h"
#include "TWorkflow.h"
#include "TWorkflowEngine.h"
#include "TWorkflowLayer.h"
#include "TWorkflowObject.h"
#include "TWorkflowStyleCommands.h"
#include "TWorkflowStyleManager.h"
#include "UserInteraction.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QMenu>
#include <QSet>
#include <QTimer>

TWorkflowDrawingExplorer::TWorkflowDrawingExplorer(QWidget *parent)
    : QTreeView(parent), m_model(new TWorkflowExplorerModel(this))
{
    setModel(m_model);
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setUniformRowHeights(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Can be replaced. Activating a texture and "Add new Texture" both ask through it, and an
    // empty result counts as cancelled.
    ChooseTextureFile = [this] {
        return QFileDialog::getOpenFileName(this, tr("Texture"), QString(), TextureDialogFilter());
    };
    connect(this, &QTreeView::doubleClicked, this, &TWorkflowDrawingExplorer::ActivateNode);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const QModelIndex index = indexAt(pos);
        if (index.isValid())
            setCurrentIndex(index);
        QMenu *menu = CreatePopupMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(viewport()->mapToGlobal(pos));
    });
    RebuildTree(false);
}

QString TWorkflowDrawingExplorer::TextureDialogFilter()
{
    return TWorkflowStyleManager::QtFileFilter(TWorkflowStyleManager::TextureFileFilter());
}

void TWorkflowDrawingExplorer::SetWorkflowEngine(TWorkflowEngine *engine)
{
    if (m_engine == engine)
        return;
    // Removes every connection from the old engine to this view before following the new one.
    if (m_engine)
        disconnect(m_engine, nullptr, this, nullptr);
    m_engine = engine;
    if (engine) {
        // Kind 0 rebuilds the tree and then follows the selection; kind 1 only follows.
        connect(engine, &TWorkflowEngine::stepFinished, this, [this] { EngineChanged(0); });
        connect(engine, &TWorkflowEngine::selectionChanged, this, [this] { EngineChanged(1); });
        connect(engine, &TWorkflowEngine::switchFlow, this, [this] { EngineChanged(1); });
        connect(engine, &TWorkflowEngine::layerChanged, this, [this](TLayerChange kind, TWorkflowLayer *) {
            if (kind == lcDeleting || kind == lcCleared) {
                // The nodes would name what is about to be freed.
                m_model->Clear();
                // The rebuild waits for the event loop, by which time the deletion has finished.
                scheduleRebuild();
            } else if (kind == lcAdded || kind == lcMoved) {
                scheduleRebuild();
            }
        });
        // Empties the model so no node still refers to objects of the engine being destroyed.
        connect(engine, &QObject::destroyed, this, [this] { m_model->Clear(); });
    }
    RebuildTree(false);
    FollowSelection();
}

void TWorkflowDrawingExplorer::scheduleRebuild()
{
    // Several layer signals in one step collapse into a single rebuild.
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    QTimer::singleShot(0, this, [this] {
        // A direct RebuildTree in the meantime clears the flag, and then the timer does nothing.
        if (m_rebuildPending)
            EngineChanged(0);
    });
}

void TWorkflowDrawingExplorer::RebuildTree(bool keepExpansion)
{
    m_rebuildPending = false;
    // Most steps change nothing the tree shows (styles, positions); then the tree,
    // its expansion and its selection stay as they are.
    if (!m_model->Prepare(m_engine ? &m_engine->Core() : nullptr) && keepExpansion)
        return;
    // Open nodes are remembered by their path of rows from the top.
    QSet<QList<int>> open;
    if (keepExpansion) {
        // Records open nodes recursively. Each path lists rows from the top, so the second child
        // of the first top node is {0, 1}.
        std::function<void(const QModelIndex &, QList<int>)> walk = [&](const QModelIndex &parent, QList<int> path) {
            for (int row = 0; row < m_model->rowCount(parent); ++row) {
                const QModelIndex index = m_model->index(row, 0, parent);
                if (!isExpanded(index))
                    continue;
                path.append(row);
                open.insert(path);
                walk(index, path);
                path.removeLast();
            }
        };
        walk(QModelIndex(), {});
    }
    m_model->Commit();
    // Paths that no longer exist after Commit give an invalid index and are skipped.
    if (keepExpansion) {
        for (const QList<int> &path : std::as_const(open)) {
            QModelIndex index;
            for (int row : path)
                index = m_model->index(row, 0, index);
            if (index.isValid())
                setExpanded(index, true);
        }
    }
    // The drawing node is always opened; on a fresh build its first child is opened too.
    const QModelIndex drawing = m_model->index(0, 0);
    if (drawing.isValid()) {
        setExpanded(drawing, true);
        if (!keepExpansion)
            setExpanded(m_model->index(0, 0, drawing), true);
    }
}

void TWorkflowDrawingExplorer::FollowSelection()
{
    if (!m_engine)
        return;
    const TWorkflowObject *primary = m_engine->Core().Selection()->Primary();
    const QModelIndex index = primary ? m_model->IndexOfObject(primary->Id()) : QModelIndex();
    m_following = true;
    if (index.isValid()) {
        setCurrentIndex(index);
        scrollTo(index);
    } else {
        // When there is no primary object, or no node for it, nothing in the tree stays current.
        clearSelection();
        setCurrentIndex(QModelIndex());
    }
    m_following = false;
}

void TWorkflowDrawingExplorer::EngineChanged(int kind)
{
    if (kind == 0) {
        RebuildTree(true);
        FollowSelection();
    } else if (kind == 1) {
        FollowSelection();
    }
}

void TWorkflowDrawingExplorer::ActivateNode(const QModelIndex &index)
{
    const TExplorerData *data = m_model->Data(index);
    TWorkflowEngine *engine = m_engine;
    if (!data || !engine)
        return;
    TWorkflowEngineCore &core = engine->Core();
    // Copied because the commands below may rebuild the model and free the node's data.
    const TExplorerData d = *data; // the tree may be rebuilt below
    try {
        switch (d.Kind) {
        case nkStyle: emit editStyleRequested(d.StyleName); break;
        case nkTexture:
            // The file is changed only if the index still names a texture.
            if (core.Styles()->Texture(d.TextureIndex)) {
                const QString file = ChooseTextureFile ? ChooseTextureFile() : QString();
                if (!file.isEmpty())
                    TWorkflowStyleCommands::ChangeTextureFile(core, d.TextureIndex, file);
            }
            break;
        case nkWorkflow:
            if (TWorkflow *workflow = TWorkflowExplorerModel::ResolveWorkflow(core, d.Id))
                engine->ShowWorkflow(workflow);
            break;
        case nkLayer:
            if (TWorkflowLayer *layer = TWorkflowExplorerModel::ResolveLayer(core, d)) {
                // A layer of another workflow is made active where it lives, shown.
                engine->ShowWorkflow(layer->Workflow());
                layer->Workflow()->SetActiveLayer(layer);
            }
            break;
        case nkGroup:
        case nkShape:
            if (TWorkflowObject *object = TWorkflowExplorerModel::ResolveObject(core, d)) {
                // The object is selected through the core, then the view is repainted.
                core.SelectFound(3, object);
                engine->Refresh();
            }
            break;
        default: break;
        }
    } catch (const AppError &error) {
        ShowProblem(error.message());
    }
}

QMenu *TWorkflowDrawingExplorer::CreatePopupMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    // The menu is built for the current row, which the right-click handler has just set.
    const QModelIndex index = currentIndex();
    const TExplorerData *data = m_model->Data(index);
    if (!data)
        return menu;
    const TExplorerData d = *data;
    TWorkflowEngine *engine = m_engine;
    // Wraps a command so that an AppError is shown to the user, and the tree is brought up to date
    // afterwards whether the command failed or not.
    auto guarded = [this](const std::function<void()> &command) {
        return [this, command] {
            try {
                command();
            } catch (const AppError &error) {
                ShowProblem(error.message());
            }
            RebuildTree(true);
            FollowSelection();
        };
    };
    auto addActivate = [&] {
        connect(menu->addAction(tr("Select / Edit Item")), &QAction::triggered, this,
                [this, index] { ActivateNode(index); });
    };
    // Every change of the named styles and textures is an undo step, so the page
    // learns of it (and marks itself edited) like of any other edit.
    QPointer<TWorkflowEngine> target = engine;
    switch (d.Kind) {
    case nkStyles:
        if (engine)
            connect(menu->addAction(tr("Add new Style")), &QAction::triggered, this, guarded([target] {
                        if (target)
                            TWorkflowStyleCommands::AddStyleInteractive(target->Core());
                    }));
        break;
    case nkTextures:
        if (engine)
            connect(menu->addAction(tr("Add new Texture")), &QAction::triggered, this, guarded([this, target] {
                        const QString file = ChooseTextureFile ? ChooseTextureFile() : QString();
                        if (target && !file.isEmpty())
                            TWorkflowStyleCommands::AddTexture(target->Core(), file);
                    }));
        break;
    case nkStyle:
        addActivate();
        if (engine)
            connect(menu->addAction(tr("Delete Style")), &QAction::triggered, this, guarded([target, d] {
                        if (target)
                            TWorkflowStyleCommands::DeleteStyle(target->Core(), d.StyleName);
                    }));
        break;
    case nkTexture:
        addActivate();
        if (engine)
            connect(menu->addAction(tr("Delete Texture")), &QAction::triggered, this, guarded([target, d] {
                        if (target)
                            TWorkflowStyleCommands::DeleteTexture(target->Core(), d.TextureIndex);
                    }));
        break;
    case nkWorkflow:
    case nkLayer:
    case nkGroup:
    case nkShape: addActivate(); break;
    default: break;
    }
    menu->addSeparator();
    // Forces the same rebuild as the end of a step, keeping open nodes.
    connect(menu->addAction(tr("Refresh")), &QAction::triggered, this, [this] {
        RebuildTree(true);
        FollowSelection();
    });
    return menu;
}
