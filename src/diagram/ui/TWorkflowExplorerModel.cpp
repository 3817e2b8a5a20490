/*
 * Presents an engine core's drawing as a one-column tree model for Qt views: the drawing, its
 * workflows (nested through shapes' sub-workflows), their layers, groups and shapes, then the
 * styles without owner and the textures. A single walker, walkDrawing, drives two visitors:
 * Comparer checks the shown tree against the drawing, and Builder makes a fresh tree. Prepare runs
 * the comparer and builds a pending tree only on a difference; Commit swaps that tree in under a
 * model reset. Nodes know their parent and row, so index and parent need no search, and m_objects
 * maps object ids to nodes for IndexOfObject. The Resolve functions turn node data back into live
 * workflows, layers and objects by id.
 */
#include "TWorkflowExplorerModel.h"

#include "TWorkflow.h"
#include "TWorkflowEngineCore.h"
#include "TWorkflowGroup.h"
#include "TWorkflowLayer.h"
#include "TWorkflowLayerCollection.h"
#include "TWorkflowShape.h"
#include "TWorkflowStyle.h"
#include "TWorkflowStyleManager.h"
#include "WorkflowIcons.h"

#include <QMimeData>
#include <functional>

// A tree node owns its children. Row is its position under Parent, fixed when add appends it; the
// shown code never reorders or removes children and replaces whole trees instead.
struct TWorkflowExplorerModel::Node
{
    TExplorerData Data;
    QString Text;
    Node *Parent = nullptr;
    int Row = 0;
    std::vector<std::unique_ptr<Node>> Children;

    Node *add(TExplorerNodeKind kind, const QString &text)
    {
        auto node = std::make_unique<Node>();
        node->Data.Kind = kind;
        node->Text = text;
        node->Parent = this;
        // The row is the child count before the push: the third child added gets Row 2.
        node->Row = int(Children.size());
        Children.push_back(std::move(node));
        return Children.back().get();
    }
};

TWorkflowExplorerModel::TWorkflowExplorerModel(QObject *parent)
    : QAbstractItemModel(parent), m_root(std::make_unique<Node>())
{
}

TWorkflowExplorerModel::~TWorkflowExplorerModel() = default;

void TWorkflowExplorerModel::Clear()
{
    // An already empty tree returns without a reset, which also leaves any prepared tree in place.
    if (m_root->Children.empty())
        return;
    // Drops a prepared tree so that a later Commit cannot bring back the old drawing.
    m_pendingRoot.reset();
    m_pendingObjects.clear();
    beginResetModel();
    m_root = std::make_unique<Node>();
    m_objects.clear();
    endResetModel();
}

void TWorkflowExplorerModel::Rebuild(const TWorkflowEngineCore *core)
{
    // When nothing differs, Prepare leaves no pending tree and Commit returns at once, so views
    // keep their expansion and selection.
    Prepare(core);
    Commit();
}

namespace {

// Walks what the tree shows, in tree order: a visitor's open() is called for each
// node (children follow unless it answers false) and close() after its children.
template <typename Visitor>
void walkDrawing(const TWorkflowEngineCore *core, Visitor &v)
{
    if (!core)
        return;
    // Fallback labels are translated once per walk rather than once per node.
    const QString workflowText = TWorkflowExplorerModel::tr("Workflow");
    const QString layerText = TWorkflowExplorerModel::tr("Layer");
    const QString groupText = TWorkflowExplorerModel::tr("Group");
    const QString shapeText = TWorkflowExplorerModel::tr("Shape");
    const QString textureText = TWorkflowExplorerModel::tr("Texture");
    if (!v.open(nkDrawing, TWorkflowExplorerModel::tr("Drawing"), {}, {}, {}, -1))
        return;
    // object and workflow call each other, so object is declared first and assigned after workflow
    // captures it by reference.
    std::function<void(const TWorkflowObject *, const QUuid &)> object;
    std::function<void(const TWorkflow *, const QUuid &)> workflow = [&](const TWorkflow *w, const QUuid &owner) {
        if (!v.open(nkWorkflow, workflowText, owner, {}, {}, -1))
            return;
        const TWorkflowLayerCollection *layers = w->Layers();
        for (int i = 0; i < layers->Count(); ++i) {
            const TWorkflowLayer *layer = layers->Item(i);
            // A layer the visitor refuses is skipped without close, keeping open and close paired.
            if (!v.open(nkLayer, layer->Name().isEmpty() ? layerText : layer->Name(), layer->Id(), owner, {}, -1))
                continue;
            for (const auto &child : layer->Objects())
                object(child.get(), owner);
            v.close();
        }
        v.close();
    };
    object = [&](const TWorkflowObject *o, const QUuid &owner) {
        const auto *group = dynamic_cast<const TWorkflowGroup *>(o);
        const QString &name = o->Info().Name;
        // The label is the object's name, else "Group" or "Shape" by its type.
        if (!v.open(group ? nkGroup : nkShape, !name.isEmpty() ? name : group ? groupText : shapeText, o->Id(), owner, {}, -1))
            return;
        if (group) {
            for (const auto &child : group->Children())
                object(child.get(), owner);
        } else if (const auto *shape = dynamic_cast<const TWorkflowShape *>(o); shape && shape->HasSubworkflow()) {
            // A sub-workflow's nodes carry the owning shape's id as WorkflowOwner, which
            // ResolveWorkflow later uses to find it again.
            workflow(shape->Subworkflow(), shape->Id());
        }
        v.close();
    };
    // The root workflow's owner is the null id.
    workflow(core->RootWorkflow(), QUuid());
    if (v.open(nkStyles, TWorkflowExplorerModel::tr("Styles"), {}, {}, {}, -1)) {
        // Only styles with no owner are listed; a node identifies its style by name.
        for (const TWorkflowStyle *style : core->Styles()->Styles()->Items())
            if (!style->Owner() && v.open(nkStyle, style->Name(), {}, {}, style->Name(), -1))
                v.close();
        v.close();
    }
    if (v.open(nkTextures, TWorkflowExplorerModel::tr("Textures"), {}, {}, {}, -1)) {
        for (int i = 0; i < core->Styles()->TextureCount(); ++i)
            if (v.open(nkTexture, textureText, {}, {}, {}, i))
                v.close();
        v.close();
    }
    v.close();
}

} // namespace

struct TWorkflowExplorerModel::Builder
{
    std::vector<Node *> stack;
    QHash<QUuid, Node *> *objects;
    bool open(TExplorerNodeKind kind, const QString &text, const QUuid &id, const QUuid &owner, const QString &styleName,
              int textureIndex)
    {
        // open always returns true, so the builder visits the whole drawing.
        Node *node = stack.back()->add(kind, text);
        node->Data.Id = id;
        node->Data.WorkflowOwner = owner;
        node->Data.StyleName = styleName;
        node->Data.TextureIndex = textureIndex;
        // The first node seen for an id wins, so a repeated id keeps pointing at the earlier node.
        if ((kind == nkGroup || kind == nkShape) && !objects->contains(id))
            objects->insert(id, node);
        stack.push_back(node);
        return true;
    }
    void close() { stack.pop_back(); }
};

// Walks the drawing against the tree shown; stops at the first difference.
struct TWorkflowExplorerModel::Comparer
{
    // Each entry pairs a shown node with the index of its next child still to match.
    std::vector<std::pair<const Node *, size_t>> stack;
    bool same = true;
    bool open(TExplorerNodeKind kind, const QString &text, const QUuid &id, const QUuid &owner, const QString &styleName,
              int textureIndex)
    {
        if (!same)
            return false;
        auto &[parent, next] = stack.back();
        // The drawing has more children here than the shown tree.
        if (next >= parent->Children.size()) {
            same = false;
            return false;
        }
        const Node *node = parent->Children[next++].get();
        const TExplorerData &d = node->Data;
        if (d.Kind != kind || node->Text != text || d.Id != id || d.WorkflowOwner != owner || d.StyleName != styleName
            || d.TextureIndex != textureIndex) {
            same = false;
            return false;
        }
        stack.push_back({node, 0});
        return true;
    }
    void close()
    {
        // After a difference the stack is left unbalanced; Prepare checks its depth for that
        // reason.
        if (!same)
            return;
        const auto [node, next] = stack.back();
        // Unmatched shown children remain, so the drawing has fewer here.
        if (next != node->Children.size())
            same = false;
        stack.pop_back();
    }
};

void TWorkflowExplorerModel::Commit()
{
    if (!m_pendingRoot)
        return;
    beginResetModel();
    m_root = std::move(m_pendingRoot);
    m_objects = std::move(m_pendingObjects);
    // Leaves the pending map empty whatever the move left behind in it.
    m_pendingObjects.clear();
    endResetModel();
}

bool TWorkflowExplorerModel::Prepare(const TWorkflowEngineCore *core)
{
    m_pendingRoot.reset();
    m_pendingObjects.clear();
    // Most steps change nothing shown here: comparing first spares building the tree.
    Comparer comparer;
    comparer.stack.push_back({m_root.get(), 0});
    walkDrawing(core, comparer);
    // Equal only with no difference, the stack back at the root and every root child matched. With
    // a null core nothing is walked, so this holds only when the shown tree is empty. Returns true
    // when a built tree awaits Commit.
    if (comparer.same && comparer.stack.size() == 1 && comparer.stack.back().second == m_root->Children.size())
        return false;
    m_pendingRoot = std::make_unique<Node>();
    Builder builder;
    builder.stack.push_back(m_pendingRoot.get());
    builder.objects = &m_pendingObjects;
    walkDrawing(core, builder);
    return true;
}

TWorkflowExplorerModel::Node *TWorkflowExplorerModel::nodeOf(const QModelIndex &index) const
{
    // An invalid index stands for the hidden root node.
    return index.isValid() ? static_cast<Node *>(index.internalPointer()) : m_root.get();
}

QModelIndex TWorkflowExplorerModel::indexOfNode(const Node *node) const
{
    // The root and a null node both map to the invalid index, which Qt uses for top-level parents.
    if (!node || node == m_root.get())
        return QModelIndex();
    return createIndex(node->Row, 0, const_cast<Node *>(node));
}

const TExplorerData *TWorkflowExplorerModel::Data(const QModelIndex &index) const
{
    return index.isValid() ? &nodeOf(index)->Data : nullptr;
}

QModelIndex TWorkflowExplorerModel::IndexOfObject(const QUuid &id) const
{
    // An unknown id yields null and thus an invalid index.
    return indexOfNode(m_objects.value(id, nullptr));
}

QModelIndex TWorkflowExplorerModel::index(int row, int column, const QModelIndex &parent) const
{
    const Node *p = nodeOf(parent);
    // Rows exist only in column 0 and within the parent's child count.
    if (column != 0 || row < 0 || row >= int(p->Children.size()))
        return QModelIndex();
    return createIndex(row, 0, p->Children[size_t(row)].get());
}

QModelIndex TWorkflowExplorerModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return QModelIndex();
    return indexOfNode(nodeOf(child)->Parent);
}

int TWorkflowExplorerModel::rowCount(const QModelIndex &parent) const
{
    // Only column 0 items have children.
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return int(nodeOf(parent)->Children.size());
}

int TWorkflowExplorerModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant TWorkflowExplorerModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const Node *node = nodeOf(index);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: return node->Text;
    case Qt::DecorationRole: {
        // Indexed by the node kind's value, so the entries must follow the declaration order of
        // TExplorerNodeKind.
        static const WorkflowIcons::NodeImage images[] = {
            WorkflowIcons::niDrawing, WorkflowIcons::niFolder, WorkflowIcons::niFolder,
            WorkflowIcons::niStyle,   WorkflowIcons::niTexture, WorkflowIcons::niWorkflow,
            WorkflowIcons::niLayer,   WorkflowIcons::niGroup, WorkflowIcons::niShape};
        return WorkflowIcons::nodeIcon(images[node->Data.Kind]);
    }
    default: return QVariant();
    }
}

Qt::ItemFlags TWorkflowExplorerModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only style nodes can be dragged, matching mimeData, which packs style names only.
    if (nodeOf(index)->Data.Kind == nkStyle)
        f |= Qt::ItemIsDragEnabled;
    return f;
}

QStringList TWorkflowExplorerModel::mimeTypes() const
{
    return {QStringLiteral("application/x-tarnwell-wml-style")};
}

QMimeData *TWorkflowExplorerModel::mimeData(const QModelIndexList &indexes) const
{
    // The first style node among the indexes wins; without one no MIME data is made and no drag
    // starts.
    for (const QModelIndex &index : indexes)
        if (const TExplorerData *d = Data(index); d && d->Kind == nkStyle) {
            auto *data = new QMimeData;
            // The style name is sent as UTF-8 under the model's single MIME type.
            data->setData(mimeTypes().first(), d->StyleName.toUtf8());
            return data;
        }
    return nullptr;
}

namespace {

TWorkflowObject *findDeep(const TWorkflow *workflow, const QUuid &id, int depth = 0)
{
    // Each level into a sub-workflow adds one to depth; past 64 the search gives up instead of
    // recursing further.
    if (!workflow || depth > 64)
        return nullptr;
    if (TWorkflowObject *found = workflow->FindObjectById(id))
        return found;
    // Group children are searched within the same workflow without raising the depth; only a
    // shape's sub-workflow raises it.
    std::function<TWorkflowObject *(const TWorkflowObject *)> inObject = [&](const TWorkflowObject *o) -> TWorkflowObject * {
        if (const auto *group = dynamic_cast<const TWorkflowGroup *>(o)) {
            for (const auto &child : group->Children())
                if (TWorkflowObject *found = inObject(child.get()))
                    return found;
        } else if (const auto *shape = dynamic_cast<const TWorkflowShape *>(o); shape && shape->HasSubworkflow()) {
            return findDeep(shape->Subworkflow(), id, depth + 1);
        }
        return nullptr;
    };
    for (int i = 0; i < workflow->Layers()->Count(); ++i)
        for (const auto &object : workflow->Layers()->Item(i)->Objects())
            if (TWorkflowObject *found = inObject(object.get()))
                return found;
    return nullptr;
}

} // namespace

TWorkflow *TWorkflowExplorerModel::ResolveWorkflow(const TWorkflowEngineCore &core, const QUuid &ownerShape)
{
    // A null owner means the root workflow.
    if (ownerShape.isNull())
        return core.RootWorkflow();
    auto *shape = dynamic_cast<TWorkflowShape *>(findDeep(core.RootWorkflow(), ownerShape));
    // Null when the owner shape is gone or no longer has a sub-workflow, so stale explorer data
    // resolves to nothing.
    return shape && shape->HasSubworkflow() ? shape->Subworkflow() : nullptr;
}

TWorkflowLayer *TWorkflowExplorerModel::ResolveLayer(const TWorkflowEngineCore &core, const TExplorerData &data)
{
    TWorkflow *workflow = ResolveWorkflow(core, data.WorkflowOwner);
    // Null when the workflow or the layer id no longer exists.
    return workflow ? workflow->Layers()->FindById(data.Id) : nullptr;
}

TWorkflowObject *TWorkflowExplorerModel::ResolveObject(const TWorkflowEngineCore &core, const TExplorerData &data)
{
    TWorkflow *workflow = ResolveWorkflow(core, data.WorkflowOwner);
    // Looked up only in the owning workflow's own FindObjectById, not through findDeep.
    return workflow ? workflow->FindObjectById(data.Id) : nullptr;
}
