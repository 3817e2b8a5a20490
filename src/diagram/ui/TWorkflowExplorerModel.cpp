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
    if (m_root->Children.empty())
        return;
    m_pendingRoot.reset();
    m_pendingObjects.clear();
    beginResetModel();
    m_root = std::make_unique<Node>();
    m_objects.clear();
    endResetModel();
}

void TWorkflowExplorerModel::Rebuild(const TWorkflowEngineCore *core)
{
    Prepare(core);
    Commit();
}

bool TWorkflowExplorerModel::sameTree(const Node &a, const Node &b)
{
    if (a.Text != b.Text || a.Data.Kind != b.Data.Kind || a.Data.Id != b.Data.Id
        || a.Data.WorkflowOwner != b.Data.WorkflowOwner || a.Data.StyleName != b.Data.StyleName
        || a.Data.TextureIndex != b.Data.TextureIndex || a.Children.size() != b.Children.size())
        return false;
    for (size_t i = 0; i < a.Children.size(); ++i)
        if (!sameTree(*a.Children[i], *b.Children[i]))
            return false;
    return true;
}

void TWorkflowExplorerModel::Commit()
{
    if (!m_pendingRoot)
        return;
    beginResetModel();
    m_root = std::move(m_pendingRoot);
    m_objects = std::move(m_pendingObjects);
    m_pendingObjects.clear();
    endResetModel();
}

bool TWorkflowExplorerModel::Prepare(const TWorkflowEngineCore *core)
{
    m_pendingRoot = std::make_unique<Node>();
    m_pendingObjects.clear();
    Node *const root = m_pendingRoot.get();
    QHash<QUuid, Node *> &objects = m_pendingObjects;
    if (core) {
        Node *drawing = root->add(nkDrawing, tr("Drawing"));
        std::function<void(Node *, const TWorkflowObject *, const QUuid &)> addObject;
        std::function<void(Node *, const TWorkflow *, const QUuid &)> addWorkflow =
            [&](Node *parent, const TWorkflow *workflow, const QUuid &owner) {
                Node *node = parent->add(nkWorkflow, tr("Workflow"));
                node->Data.Id = owner;
                const TWorkflowLayerCollection *layers = workflow->Layers();
                for (int i = 0; i < layers->Count(); ++i) {
                    const TWorkflowLayer *layer = layers->Item(i);
                    Node *layerNode = node->add(nkLayer, layer->Name().isEmpty() ? tr("Layer") : layer->Name());
                    layerNode->Data.Id = layer->Id();
                    layerNode->Data.WorkflowOwner = owner;
                    for (const auto &object : layer->Objects())
                        addObject(layerNode, object.get(), owner);
                }
            };
        addObject = [&](Node *parent, const TWorkflowObject *object, const QUuid &owner) {
            const auto *group = dynamic_cast<const TWorkflowGroup *>(object);
            const QString name = object->Info().Name;
            Node *node = parent->add(group ? nkGroup : nkShape,
                                     !name.isEmpty() ? name : group ? tr("Group") : tr("Shape"));
            node->Data.Id = object->Id();
            node->Data.WorkflowOwner = owner;
            if (!objects.contains(object->Id()))
                objects.insert(object->Id(), node);
            if (group) {
                for (const auto &child : group->Children())
                    addObject(node, child.get(), owner);
            } else if (const auto *shape = dynamic_cast<const TWorkflowShape *>(object);
                       shape && shape->HasSubworkflow()) {
                addWorkflow(node, shape->Subworkflow(), shape->Id());
            }
        };
        addWorkflow(drawing, core->RootWorkflow(), QUuid());
        Node *styles = drawing->add(nkStyles, tr("Styles"));
        for (const TWorkflowStyle *style : core->Styles()->Styles()->Items())
            if (!style->Owner()) {
                Node *node = styles->add(nkStyle, style->Name());
                node->Data.StyleName = style->Name();
            }
        Node *textures = drawing->add(nkTextures, tr("Textures"));
        for (int i = 0; i < core->Styles()->TextureCount(); ++i)
            textures->add(nkTexture, tr("Texture"))->Data.TextureIndex = i;
    }
    if (sameTree(*root, *m_root)) {
        m_pendingRoot.reset();
        m_pendingObjects.clear();
        return false;
    }
    return true;
}

TWorkflowExplorerModel::Node *TWorkflowExplorerModel::nodeOf(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<Node *>(index.internalPointer()) : m_root.get();
}

QModelIndex TWorkflowExplorerModel::indexOfNode(const Node *node) const
{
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
    return indexOfNode(m_objects.value(id, nullptr));
}

QModelIndex TWorkflowExplorerModel::index(int row, int column, const QModelIndex &parent) const
{
    const Node *p = nodeOf(parent);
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
    for (const QModelIndex &index : indexes)
        if (const TExplorerData *d = Data(index); d && d->Kind == nkStyle) {
            auto *data = new QMimeData;
            data->setData(mimeTypes().first(), d->StyleName.toUtf8());
            return data;
        }
    return nullptr;
}

namespace {

TWorkflowObject *findDeep(const TWorkflow *workflow, const QUuid &id, int depth = 0)
{
    if (!workflow || depth > 64)
        return nullptr;
    if (TWorkflowObject *found = workflow->FindObjectById(id))
        return found;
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
    if (ownerShape.isNull())
        return core.RootWorkflow();
    auto *shape = dynamic_cast<TWorkflowShape *>(findDeep(core.RootWorkflow(), ownerShape));
    return shape && shape->HasSubworkflow() ? shape->Subworkflow() : nullptr;
}

TWorkflowLayer *TWorkflowExplorerModel::ResolveLayer(const TWorkflowEngineCore &core, const TExplorerData &data)
{
    TWorkflow *workflow = ResolveWorkflow(core, data.WorkflowOwner);
    return workflow ? workflow->Layers()->FindById(data.Id) : nullptr;
}

TWorkflowObject *TWorkflowExplorerModel::ResolveObject(const TWorkflowEngineCore &core, const TExplorerData &data)
{
    TWorkflow *workflow = ResolveWorkflow(core, data.WorkflowOwner);
    return workflow ? workflow->FindObjectById(data.Id) : nullptr;
}
