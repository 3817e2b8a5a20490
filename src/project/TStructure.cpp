/*
 * Holds the project's structure tree as a two-column Qt item model: column 0 shows a node's
 * caption and column 1 its side text. BuildTree resets the model and lays out the project root,
 * the collection nodes (four of them under the development node), then the folders and each
 * collection's items. Nodes own their children through unique_ptr and keep their parent and row.
 * Register and Unregister keep the lookups by data object and by item or folder uid in step with
 * every insertion and removal. While m_building is set, per-row model signals are held back and
 * one reset covers the whole build. The commands act on the focused node, and ".tree" files record
 * the expanded nodes by pre-order index.
 */
#include "TStructure.h"

#include "Painting.h"
#include "TBaseStructItem.h"
#include "TBaseStructItems.h"
#include "TFolders.h"
#include "TMilestone.h"
#include "TParticipant.h"
#include "TProject.h"
#include "TProjectHost.h"
#include "UserInteraction.h"
#include "XmlDocument.h"
#include "XmlValues.h"

#include <QFileInfo>
#include <QFont>

// Data is typed only by Kind: each accessor casts when Kind matches and otherwise returns nullptr,
// so callers can test a node's kind through these accessors.
TBaseStructItem *TStructNode::Item() const
{
    return Kind == nkItem ? static_cast<TBaseStructItem *>(Data) : nullptr;
}

TBaseStructItems *TStructNode::Collection() const
{
    return Kind == nkCollection ? static_cast<TBaseStructItems *>(Data) : nullptr;
}

TFolder *TStructNode::Folder() const
{
    return Kind == nkFolder ? static_cast<TFolder *>(Data) : nullptr;
}

TStructure::TStructure(TProject *project, QObject *parent)
    : QAbstractItemModel(parent)
    , m_project(project)
{
}

TStructure::~TStructure() = default;

// ---- building -------------------------------------------------------------

void TStructure::BuildTree()
{
    // The whole rebuild sits inside one model reset. m_building stops Insert, MoveNode and the
    // delete methods from emitting row signals partway through the reset.
    beginResetModel();
    m_building = true;
    // Destroys every node and clears every lookup, so any node pointers held from before are now
    // dangling.
    m_roots.clear();
    m_nodeOf.clear();
    m_itemNodeByUid.clear();
    m_folderNodeByUid.clear();
    m_focused = nullptr;

    TProject &p = *m_project;
    // The image stays -1. NodeImage shows image 1 for a project node that has no parent.
    TStructNode *root = AddNode(nkProject, p.Title, nullptr, nullptr, -1, QString());
    // System folders are dropped and then added again from the milestones collection before any
    // folder is placed in the tree.
    p.Folders->RemoveSystemFolders();
    p.Milestones->AddSystemFolders(*p.Folders);

    auto addCollection = [&](TBaseStructItems *c, TStructNode *parent) {
        return AddNode(nkCollection, c->GetCaption(), parent, c, c->ImageIndex(), QString());
    };
    // The order of these calls fixes each node's row and therefore the pre-order indexes that
    // ".tree" stores.
    TStructNode *participants = addCollection(p.Participants.get(), root);
    TStructNode *milestones = addCollection(p.Milestones.get(), root);
    TStructNode *roadmaps = addCollection(p.Roadmaps.get(), root);
    TStructNode *tasks = addCollection(p.TaskLists.get(), root);
    TStructNode *development = addCollection(p.Development.get(), root);
    TStructNode *specification = addCollection(p.Documents.get(), development);
    TStructNode *resources = addCollection(p.Resources.get(), development);
    TStructNode *reviews = addCollection(p.CodeReviews.get(), development);
    TStructNode *issues = addCollection(p.IssueLists.get(), development);
    TStructNode *documentation = addCollection(p.Documentation.get(), root);
    // Last, so the pre-order indexes ".tree" keeps for the nodes above stay valid.
    TStructNode *procedures = addCollection(p.Procedures.get(), root);
    TStructNode *packages = addCollection(p.Packages.get(), root);

    // Folders go in before any item. Because AddNode appends, a collection's folder nodes come
    // before the item nodes added after them.
    p.Folders->AddToTree(*this);

    p.Participants->AddToTree(participants, *this);
    p.Milestones->AddToTree(milestones, *this);
    p.Roadmaps->AddToTree(roadmaps, *this);
    p.TaskLists->AddToTree(tasks, *this);
    p.Development->AddToTree(development, *this);
    p.Documents->AddToTree(specification, *this);
    p.Resources->AddToTree(resources, *this);
    p.CodeReviews->AddToTree(reviews, *this);
    p.IssueLists->AddToTree(issues, *this);
    p.Documentation->AddToTree(documentation, *this);
    p.Procedures->AddToTree(procedures, *this);
    p.Packages->AddToTree(packages, *this);

    // m_focused now points to whichever node was focused last during the build (AddNode focuses
    // each node it adds). The view is told only after the reset has ended.
    m_building = false;
    endResetModel();
    if (m_focused)
        emit focusedNodeChanged(IndexOfNode(m_focused));
}

void TStructure::ClearTree()
{
    // Clears everything the way BuildTree does but adds no nodes, so the model has no rows
    // afterwards.
    beginResetModel();
    m_roots.clear();
    m_nodeOf.clear();
    m_itemNodeByUid.clear();
    m_folderNodeByUid.clear();
    m_focused = nullptr;
    endResetModel();
}

void TStructure::RefreshRootCaption()
{
    // Does something only when the first root is the project node. It copies the current Title
    // into that node's caption and repaints it.
    if (m_roots.empty() || m_roots.front()->Kind != nkProject)
        return;
    m_roots.front()->Caption = m_project->Title;
    const QModelIndex i = IndexOfNode(m_roots.front().get());
    emit dataChanged(i, i);
}

// ---- node bookkeeping -----------------------------------------------------

std::vector<std::unique_ptr<TStructNode>> &TStructure::SiblingsOf(TStructNode *parent)
{
    // A null parent stands for the top level, m_roots.
    return parent ? parent->Children : m_roots;
}

// Row must equal the node's position in its sibling list, because IndexOfNode, Detach and the
// model use it. For example, inserting at position 2 into five siblings renumbers positions 2 to
// 5.
void TStructure::Renumber(std::vector<std::unique_ptr<TStructNode>> &list, size_t from)
{
    for (size_t i = from; i < list.size(); ++i)
        list[i]->Row = int(i);
}

// Adds a node and its whole sub-tree to the lookups. The first node registered for a data object
// or uid keeps the entry, and any later node with the same key is left out.
void TStructure::Register(TStructNode *node)
{
    if (node->Data) {
        if (!m_nodeOf.contains(node->Data))
            m_nodeOf.insert(node->Data, node);
        if (TBaseStructItem *item = node->Item()) {
            if (!m_itemNodeByUid.contains(item->Uid()))
                m_itemNodeByUid.insert(item->Uid(), node);
        } else if (TFolder *folder = node->Folder()) {
            if (!m_folderNodeByUid.contains(folder->Uid))
                m_folderNodeByUid.insert(folder->Uid, node);
        }
    }
    for (const auto &c : node->Children)
        Register(c.get());
}

// Children are handled first. An entry is removed only when it points at this very node, so a
// duplicate node that never held the entry cannot remove another node's entry.
void TStructure::Unregister(TStructNode *node)
{
    for (const auto &c : node->Children)
        Unregister(c.get());
    if (!node->Data)
        return;
    if (m_nodeOf.value(node->Data) == node)
        m_nodeOf.remove(node->Data);
    if (TBaseStructItem *item = node->Item()) {
        if (m_itemNodeByUid.value(item->Uid()) == node)
            m_itemNodeByUid.remove(item->Uid());
    } else if (TFolder *folder = node->Folder()) {
        if (m_folderNodeByUid.value(folder->Uid) == node)
            m_folderNodeByUid.remove(folder->Uid);
    }
}

void TStructure::Insert(std::unique_ptr<TStructNode> node, TStructNode *parent, size_t position)
{
    auto &list = SiblingsOf(parent);
    // Outside a build, the insertion is wrapped in beginInsertRows and endInsertRows for that one
    // row under the parent's index.
    if (!m_building)
        beginInsertRows(IndexOfNode(parent), int(position), int(position));
    node->Parent = parent;
    TStructNode *raw = node.get();
    list.insert(list.begin() + qsizetype(position), std::move(node));
    Renumber(list, position);
    Register(raw);
    if (!m_building)
        endInsertRows();
}

// Creates a node and places it among the parent's children, usually last. Source folder and source
// file nodes keep text as Path, carry no Data and get ordered positions. Every new node becomes
// the focused one.
TStructNode *TStructure::AddNode(TStructNodeKind kind, const QString &caption, TStructNode *parent, TStructObject *data,
                                 int imageIndex, const QString &text)
{
    auto node = std::make_unique<TStructNode>();
    node->Kind = kind;
    node->Caption = caption;
    auto &list = SiblingsOf(parent);
    size_t position = list.size();
    // Example: with children [folder A, folder B, file x], a new file or folder goes to position
    // 2, ahead of x. With children [file x], it goes to position 0.
    if (kind == nkSourceFolder || kind == nkSourceFile) {
        node->Path = text;
        // Sub-folders first in listing order; each new file goes in front of the
        // files added before it.
        if (!list.empty()) {
            if (list.front()->Kind != nkSourceFolder) {
                position = 0;
            } else {
                for (size_t i = 0; i < list.size(); ++i)
                    if (list[i]->Kind != nkSourceFolder) {
                        position = i;
                        break;
                    }
            }
        }
    } else {
        node->Text = text;
        node->Data = data;
        // An image index of -1 asks an item or collection for its own image. Folders and project
        // nodes keep -1, which NodeImage replaces.
        if (imageIndex == -1) {
            if (kind == nkItem && data)
                imageIndex = static_cast<TBaseStructItem *>(data)->ImageIndex();
            else if (kind == nkCollection && data)
                imageIndex = static_cast<TBaseStructItems *>(data)->ImageIndex();
        }
    }
    node->ImageIndex = imageIndex;
    TStructNode *raw = node.get();
    Insert(std::move(node), parent, position);
    // Focus moves to the new node during builds too. There the signal is withheld and BuildTree
    // sends one at the end.
    SetFocusedNode(raw);
    return raw;
}

// Takes the node out of its sibling list without any model signal or lookup change; the callers
// handle those. The detached node still holds its old Parent and Row.
std::unique_ptr<TStructNode> TStructure::Detach(TStructNode *node)
{
    auto &list = SiblingsOf(node->Parent);
    const size_t row = size_t(node->Row);
    std::unique_ptr<TStructNode> owned = std::move(list[row]);
    list.erase(list.begin() + qsizetype(row));
    Renumber(list, row);
    return owned;
}

// Moves the node and its sub-tree to the end of parent's children. The lookups stay valid because
// the node objects themselves do not change.
void TStructure::MoveNode(TStructNode *node, TStructNode *parent)
{
    if (!node)
        return;
    for (const TStructNode *p = parent; p; p = p->Parent)
        if (p == node)
            return; // never into its own sub-tree
    auto &target = SiblingsOf(parent);
    // The node is already last under the same parent. beginMoveRows would refuse a move to the row
    // just after itself.
    if (node->Parent == parent && size_t(node->Row) + 1 == target.size())
        return;
    // The destination is counted before Detach, which is how Qt expects it. When the node moves
    // within the same parent it still ends up last after Detach.
    const int destRow = int(target.size());
    if (!m_building && !beginMoveRows(IndexOfNode(node->Parent), node->Row, node->Row, IndexOfNode(parent), destRow))
        return;
    std::unique_ptr<TStructNode> owned = Detach(node);
    owned->Parent = parent;
    owned->Row = int(target.size());
    target.push_back(std::move(owned));
    if (!m_building)
        endMoveRows();
}

// Walks up from the focused node. It returns true when that node is node itself or one of its
// descendants.
bool TStructure::FocusInside(const TStructNode *node) const
{
    for (const TStructNode *n = m_focused; n; n = n->Parent)
        if (n == node)
            return true;
    return false;
}

// Unregisters the whole sub-tree before detaching it. The detached pointer is thrown away, so the
// sub-tree is destroyed here. If the focus was inside it, the focus moves to the parent, which is
// nullptr for a root.
void TStructure::DeleteNode(TStructNode *node)
{
    if (!node)
        return;
    TStructNode *parent = node->Parent;
    const bool focusLost = FocusInside(node);
    if (!m_building)
        beginRemoveRows(IndexOfNode(parent), node->Row, node->Row);
    Unregister(node);
    Detach(node);
    if (!m_building)
        endRemoveRows();
    if (focusLost)
        SetFocusedNode(parent);
}

void TStructure::DeleteChildren(TStructNode *node)
{
    if (!node || node->Children.empty())
        return;
    // Focus on node itself stays where it is. Focus on any descendant moves up to node once its
    // children are gone.
    const bool focusLost = m_focused != node && FocusInside(node);
    if (!m_building)
        beginRemoveRows(IndexOfNode(node), 0, int(node->Children.size()) - 1);
    for (const auto &c : node->Children)
        Unregister(c.get());
    node->Children.clear();
    if (!m_building)
        endRemoveRows();
    if (focusLost)
        SetFocusedNode(node);
}

// ---- look-ups ---------------------------------------------------------------

TStructNode *TStructure::FindNode(const TStructObject *object) const
{
    // A null object gives nullptr. Otherwise the result is the first node registered for the
    // object, or nullptr if there is none.
    return object ? m_nodeOf.value(object, nullptr) : nullptr;
}

TStructNode *TStructure::FindFolderNode(const QUuid &uid) const
{
    return m_folderNodeByUid.value(uid, nullptr);
}

TStructNode *TStructure::FindSystemFolderNode(const TBaseStructItems *collection, int id) const
{
    // Searches depth first, in row order, below the collection's node for a folder whose SystemId
    // equals id. It returns nullptr when the collection has no node.
    const TStructNode *start = FindNode(collection);
    if (!start)
        return nullptr;
    std::vector<const TStructNode *> stack;
    for (auto it = start->Children.rbegin(); it != start->Children.rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        const TStructNode *n = stack.back();
        stack.pop_back();
        if (const TFolder *f = n->Folder(); f && f->SystemId == id)
            return const_cast<TStructNode *>(n);
        // Folders hang only below collections and folders: item sub-trees hold none.
        if (n->Kind != nkFolder)
            continue;
        for (auto it = n->Children.rbegin(); it != n->Children.rend(); ++it)
            stack.push_back(it->get());
    }
    return nullptr;
}

TBaseStructItem *TStructure::FindItemByUid(const QUuid &uid) const
{
    // Returns nullptr when no node was registered for the uid or the registered node is not an
    // item.
    const TStructNode *n = m_itemNodeByUid.value(uid, nullptr);
    return n ? n->Item() : nullptr;
}

void TStructure::UpdateNode(const TStructObject *object, const QString &caption, const QString &text)
{
    // Rewrites both columns of the object's node and repaints them. An object without a node is
    // ignored.
    TStructNode *n = FindNode(object);
    if (!n)
        return;
    n->Caption = caption;
    n->Text = text;
    if (!m_building)
        emit dataChanged(IndexOfNode(n, 0), IndexOfNode(n, 1));
}

TBaseStructItems *TStructure::CollectionOfNode(const TStructNode *node) const
{
    // Finds the nearest collection at or above node, so an item or folder gives the collection it
    // sits under.
    for (const TStructNode *n = node; n; n = n->Parent)
        if (TBaseStructItems *c = n->Collection())
            return c;
    return nullptr;
}

int TStructure::NodeCount() const
{
    std::vector<TStructNode *> all;
    // Counts the nodes by building the full pre-order list.
    PreOrder(all);
    return int(all.size());
}

void TStructure::PreOrder(std::vector<TStructNode *> &out) const
{
    // Children are pushed in reverse so they pop in row order. Example: root R with children A
    // (holding A1) and B gives R, A, A1, B as indexes 0 to 3, the numbering ".tree" uses.
    std::vector<TStructNode *> stack;
    for (auto it = m_roots.rbegin(); it != m_roots.rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        TStructNode *n = stack.back();
        stack.pop_back();
        out.push_back(n);
        for (auto it = n->Children.rbegin(); it != n->Children.rend(); ++it)
            stack.push_back(it->get());
    }
}

void TStructure::SetFocusedNode(TStructNode *node)
{
    // nullptr clears the focus, and the signal then carries an invalid index.
    m_focused = node;
    if (!m_building)
        emit focusedNodeChanged(IndexOfNode(node));
}

TStructObject *TStructure::FocusedObject() const
{
    return m_focused ? m_focused->Data : nullptr;
}

void TStructure::SetExpanded(TStructNode *node, bool expanded)
{
    // A null node or an unchanged state does nothing, so no redundant signal is sent.
    if (!node || node->Expanded == expanded)
        return;
    node->Expanded = expanded;
    if (!m_building)
        emit expandedChanged(IndexOfNode(node), expanded);
}

// ---- commands ---------------------------------------------------------------

bool TStructure::AddItem()
{
    // A folder node adds through its collection into that folder. A collection node adds at the
    // top level with a null folder. Any other node adds nothing.
    if (!m_focused)
        return false;
    if (TFolder *folder = m_focused->Folder())
        return folder->Collection ? folder->Collection->AddNewItem(folder) : false;
    if (TBaseStructItems *c = m_focused->Collection())
        return c->AddNewItem(nullptr);
    return false;
}

bool TStructure::CreateFolder()
{
    // Taken before the dialog so the folder goes under the node that was focused when the command
    // started.
    TStructNode *focused = m_focused;
    if (!CanCreateFolder())
        return false;
    QString name;
    if (!UserInteraction::current().inputBox(QStringLiteral("New Folder"), QStringLiteral("Name of new folder:"), name))
        return false;
    if (name.trimmed().isEmpty())
        return false;
    TFolder *folder = nullptr;
    // CanCreateFolder guarantees the focus is a collection or a non-system folder. A collection
    // gets a top folder; a folder gets a sub-folder linked by the parent's uid and the collection
    // found above it.
    if (TBaseStructItems *c = focused->Collection())
        folder = m_project->Folders->AddTopFolder(name, c);
    else
        folder = m_project->Folders->AddFolder(name, focused->Folder()->Uid, CollectionOfNode(focused));
    // The new folder node becomes the focused node.
    AddNode(nkFolder, name, focused, folder, -1, QString());
    return true;
}

bool TStructure::EditFocused()
{
    if (!m_focused)
        return false;
    // System folders are never renamed. Items open their properties dialog, and any other node
    // does nothing.
    if (TFolder *f = m_focused->Folder())
        return !f->IsSystem && m_project->Folders->RenameFolder(f);
    if (TBaseStructItem *item = m_focused->Item())
        return item->EditProperties();
    return false;
}

bool TStructure::DeleteFocused()
{
    if (!CanEdit())
        return false;
    TStructNode *node = m_focused;
    // Children before parents: a milestone frees its sub-milestones itself.
    std::vector<TStructNode *> post;
    // A post-order walk using a visited flag: each node is pushed back once it is marked and is
    // listed after all its children.
    std::vector<std::pair<TStructNode *, bool>> stack{{node, false}};
    while (!stack.empty()) {
        auto [n, visited] = stack.back();
        stack.pop_back();
        if (visited) {
            post.push_back(n);
            continue;
        }
        stack.push_back({n, true});
        // Sub-nodes are gathered only when the deleted node is a folder. For an item, only the
        // item itself is listed.
        if (node->Folder())
            for (auto it = n->Children.rbegin(); it != n->Children.rend(); ++it)
                stack.push_back({it->get(), false});
    }
    std::vector<TFolder *> folders;
    std::vector<TBaseStructItem *> items;
    for (TStructNode *n : post) {
        if (TFolder *f = n->Folder())
            folders.push_back(f);
        else if (TBaseStructItem *i = n->Item())
            items.push_back(i);
    }
    // The tree nodes are removed first. Then each item's page closes and the item leaves its
    // collection, children before parents, and the folders are removed last.
    DeleteNode(node);
    TProjectHost *host = m_project->Host();
    for (TBaseStructItem *item : items) {
        if (host)
            host->CloseEditor(item);
        item->Collection()->Remove(item);
    }
    for (TFolder *f : folders)
        m_project->Folders->Remove(f);
    return true;
}

void TStructure::OpenFocused()
{
    if (!m_focused)
        return;
    // A node with children only toggles its expansion. A childless item opens its editor on its
    // content file when it names an editor class, and otherwise opens its properties dialog.
    if (!m_focused->Children.empty()) {
        SetExpanded(m_focused, !m_focused->Expanded);
        return;
    }
    TBaseStructItem *item = m_focused->Item();
    if (!item)
        return;
    if (!item->EditorClass().isEmpty())
        item->OpenEditor(item->ContentFile());
    else
        item->EditProperties();
}

bool TStructure::CanAdd() const
{
    // Adding needs a collection node or a folder that belongs to a collection.
    if (!m_focused)
        return false;
    if (const TFolder *f = m_focused->Folder())
        return f->Collection != nullptr;
    return m_focused->Collection() != nullptr;
}

bool TStructure::CanCreateFolder() const
{
    // A collection allows folders only when AllowsFolders says so. Under a folder, any non-system
    // folder accepts new ones.
    if (!m_focused)
        return false;
    if (const TBaseStructItems *c = m_focused->Collection())
        return c->AllowsFolders();
    if (const TFolder *f = m_focused->Folder())
        return !f->IsSystem;
    return false;
}

bool TStructure::CanEdit() const
{
    // Covers non-system folders and items; DeleteFocused requires it.
    if (!m_focused)
        return false;
    if (const TFolder *f = m_focused->Folder())
        return !f->IsSystem;
    return m_focused->Item() != nullptr;
}

// ---- tree callbacks ---------------------------------------------------------

QString TStructure::NodeText(const TStructNode *node, int column) const
{
    return column == 0 ? node->Caption : node->Text;
}

QString TStructure::NodeStaticText(const TStructNode *node) const
{
    const TBaseStructItem *item = node->Item();
    return item ? item->GetStaticText() : QString();
}

QString TStructure::NodeHint(const TStructNode *node) const
{
    const TBaseStructItem *item = node->Item();
    return item ? item->GetHint() : QString();
}

int TStructure::NodeImage(const TStructNode *node) const
{
    switch (node->Kind) {
    // The top project node always shows image 1, folders show 0 and source nodes show none.
    case nkProject: return node->Parent ? node->ImageIndex : 1;
    case nkFolder: return 0;
    case nkSourceFolder:
    case nkSourceFile: return -1;
    default: return node->ImageIndex;
    }
}

// ---- ".tree" ----------------------------------------------------------------

void TStructure::SaveExpanded(const QString &fileName) const
{
    // Each expanded node is written as an "item" element holding its pre-order index. Source nodes
    // are never written but still take an index in the numbering.
    XmlDocument doc = NewXmlDocument(QStringLiteral("tree"));
    std::vector<TStructNode *> all;
    PreOrder(all);
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i]->Expanded && !all[i]->IsSourceNode())
            Xml::writeAttrReal(doc.root()->appendElement(QStringLiteral("item")), QStringLiteral("index"), double(i));
    doc.save(fileName);
}

void TStructure::LoadExpanded(const QString &fileName)
{
    if (QFileInfo::exists(fileName)) {
        const XmlDocument doc = LoadXmlDocument(fileName);
        std::vector<TStructNode *> all;
        PreOrder(all);
        for (const XmlNode *e : doc.root()->elements(QStringLiteral("item"))) {
            bool ok = false;
            // Indexes that do not parse or fall outside the current tree are skipped. For example,
            // index 12 in a 10-node tree is ignored.
            const qint64 index = e->attribute(QStringLiteral("index")).trimmed().toLongLong(&ok);
            if (ok && index >= 0 && size_t(index) < all.size())
                SetExpanded(all[size_t(index)], true);
        }
    }
    // The first root is expanded whether or not the file exists.
    if (!m_roots.empty())
        SetExpanded(m_roots.front().get(), true);
}

// ---- model ------------------------------------------------------------------

TStructNode *TStructure::NodeFromIndex(const QModelIndex &index) const
{
    // Every valid index carries its node pointer, set by createIndex.
    return index.isValid() ? static_cast<TStructNode *>(index.internalPointer()) : nullptr;
}

QModelIndex TStructure::IndexOfNode(const TStructNode *node, int column) const
{
    if (!node)
        return QModelIndex();
    // The row comes from the node's Row field, which Renumber keeps equal to its list position.
    return createIndex(node->Row, column, const_cast<TStructNode *>(node));
}

QModelIndex TStructure::index(int row, int column, const QModelIndex &parent) const
{
    // Only columns 0 and 1 exist, and children hang only off column 0.
    if (column < 0 || column > 1 || row < 0)
        return QModelIndex();
    if (parent.isValid() && parent.column() != 0)
        return QModelIndex();
    const TStructNode *p = NodeFromIndex(parent);
    const auto &list = p ? p->Children : m_roots;
    if (size_t(row) >= list.size())
        return QModelIndex();
    return createIndex(row, column, list[size_t(row)].get());
}

QModelIndex TStructure::parent(const QModelIndex &child) const
{
    const TStructNode *n = NodeFromIndex(child);
    // Top-level nodes have a null Parent and so get the invalid root index.
    return n ? IndexOfNode(n->Parent) : QModelIndex();
}

int TStructure::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    const TStructNode *p = NodeFromIndex(parent);
    return int(p ? p->Children.size() : m_roots.size());
}

int TStructure::columnCount(const QModelIndex &) const
{
    return 2;
}

bool TStructure::hasChildren(const QModelIndex &parent) const
{
    return rowCount(parent) > 0;
}

Qt::ItemFlags TStructure::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QVariant TStructure::data(const QModelIndex &index, int role) const
{
    const TStructNode *n = NodeFromIndex(index);
    if (!n)
        return QVariant();
    const int column = index.column();
    // Only a project node at the top level counts as the root, which is shown bold in column 0.
    const bool isRoot = !n->Parent && n->Kind == nkProject;
    switch (role) {
    case Qt::DisplayRole: return NodeText(n, column);
    case Qt::ToolTipRole: {
        const QString hint = NodeHint(n);
        return hint.isEmpty() ? QVariant() : QVariant(hint);
    }
    case Qt::TextAlignmentRole:
        return column == 1 ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    case Qt::FontRole:
        if (column == 0 && isRoot) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return QVariant();
    case NodeKindRole: return int(n->Kind);
    case ExpandedRole: return n->Expanded;
    case StaticTextRole: return column == 0 ? NodeStaticText(n) : QString();
    case ImageIndexRole: return column == 0 ? NodeImage(n) : -1;
    case BoldRole: return column == 0 && isRoot;
    case GreyTextRole:
        // Column 1 is always grey. Column 0 is grey only when the item says so.
        if (column == 1)
            return true;
        return n->Item() ? n->Item()->IsGreyed() : false;
    case ParticipantColorRole:
        // Only participant items get a colour, in column 1, converted by ColorFromBgr from their
        // stored Color value.
        if (column == 1)
            if (const auto *p = dynamic_cast<const TParticipant *>(n->Item()))
                return ColorFromBgr(quint32(p->Color));
        return QVariant();
    default: return QVariant();
    }
}
