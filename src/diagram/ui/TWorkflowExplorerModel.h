#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QUuid>
#include <memory>
#include <vector>

class TWorkflowEngineCore;
class TWorkflow;
class TWorkflowLayer;
class TWorkflowObject;

enum TExplorerNodeKind { nkDrawing, nkStyles, nkTextures, nkStyle, nkTexture, nkWorkflow, nkLayer, nkGroup, nkShape };

// What an explorer node stands for. Model objects are named by Id (the owner shape's
// Id names a nested workflow, the null Id the root), styles by name, textures by
// index, so a node never points at something the diagram has freed.
struct TExplorerData
{
    TExplorerNodeKind Kind = nkDrawing;
    QUuid Id;            // layer, group or shape; for a workflow node its owner shape
    QUuid WorkflowOwner; // the owner shape of the workflow holding a layer or object
    QString StyleName;
    int TextureIndex = -1;
};

// The tree of everything a drawing holds: "Drawing" › "Workflow" › layers ›
// objects (groups with their members, nested workflows under their shapes), then
// "Styles" (named styles) and "Textures". Rebuilt on demand; read-only.
class TWorkflowExplorerModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit TWorkflowExplorerModel(QObject *parent = nullptr);
    ~TWorkflowExplorerModel() override;

    // Builds the tree from the engine (none: an empty tree).
    void Rebuild(const TWorkflowEngineCore *core);
    // Builds the tree aside and tells whether it differs from the one shown (most
    // edits change styles or positions, which the tree does not show); Commit then
    // shows it (one model reset).
    bool Prepare(const TWorkflowEngineCore *core);
    void Commit();
    // Drops every node at once (the diagram is about to free what they name).
    void Clear();

    const TExplorerData *Data(const QModelIndex &index) const;
    // The first group or shape node of that object, or an invalid index.
    QModelIndex IndexOfObject(const QUuid &id) const;
    // Resolving node data against the engine's diagram (none when gone).
    static TWorkflow *ResolveWorkflow(const TWorkflowEngineCore &core, const QUuid &ownerShape);
    static TWorkflowLayer *ResolveLayer(const TWorkflowEngineCore &core, const TExplorerData &data);
    static TWorkflowObject *ResolveObject(const TWorkflowEngineCore &core, const TExplorerData &data);

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

private:
    struct Node;
    Node *nodeOf(const QModelIndex &index) const;
    QModelIndex indexOfNode(const Node *node) const;
    struct Builder;
    struct Comparer;
    std::unique_ptr<Node> m_root; // an invisible root above "Drawing"
    QHash<QUuid, Node *> m_objects;
    std::unique_ptr<Node> m_pendingRoot;
    QHash<QUuid, Node *> m_pendingObjects;
};
