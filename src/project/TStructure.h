#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QUuid>
#include <memory>
#include <vector>

class TBaseStructItem;
class TBaseStructItems;
class TFolder;
class TProject;
class TStructObject;

enum TStructNodeKind : quint8 { nkProject, nkCollection, nkFolder, nkItem, nkSourceFolder, nkSourceFile };

// The record of one node of the structure tree.
struct TStructNode
{
    TStructNodeKind Kind = nkProject;
    QString Caption;
    QString Text;
    int ImageIndex = -1;
    TStructObject *Data = nullptr;
    QString Path;

    TStructNode *Parent = nullptr; // nullptr for root-level nodes
    std::vector<std::unique_ptr<TStructNode>> Children;
    int Row = 0;
    bool Expanded = false;

    TBaseStructItem *Item() const;
    TBaseStructItems *Collection() const;
    TFolder *Folder() const;
    bool IsSourceNode() const { return Kind == nkSourceFolder || Kind == nkSourceFile; }
};

// The controller of the structure tree and the model a tree view shows: column 0 the
// caption, column 1 the column text. It holds no project data; BuildTree makes the
// nodes from the collections and folders.
class TStructure : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum Roles {
        NodeKindRole = Qt::UserRole + 1,
        StaticTextRole,       // drawn after the caption (column 0)
        ImageIndexRole,       // index into the structure images; -1 none
        BoldRole,             // the root node
        GreyTextRole,         // a milestone whose effect date has passed
        ParticipantColorRole, // column 1 of a participant: the swatch colour (QColor)
        ExpandedRole,         // whether the node is expanded (a view syncs after a reset)
    };

    explicit TStructure(TProject *project, QObject *parent = nullptr);
    ~TStructure() override;

    TProject *Project() const { return m_project; }

    void BuildTree();
    void ClearTree();
    void RefreshRootCaption();

    TStructNode *AddNode(TStructNodeKind kind, const QString &caption, TStructNode *parent, TStructObject *data,
                         int imageIndex, const QString &text);
    TStructNode *FindNode(const TStructObject *object) const;
    TStructNode *FindFolderNode(const QUuid &uid) const;
    TStructNode *FindSystemFolderNode(const TBaseStructItems *collection, int id) const;
    TBaseStructItem *FindItemByUid(const QUuid &uid) const;
    void UpdateNode(const TStructObject *object, const QString &caption, const QString &text);
    void MoveNode(TStructNode *node, TStructNode *parent);
    void DeleteChildren(TStructNode *node);
    // Removes node and everything below it (the objects stay).
    void DeleteNode(TStructNode *node);
    TBaseStructItems *CollectionOfNode(const TStructNode *node) const;

    // Root-level nodes.
    int RootCount() const { return int(m_roots.size()); }
    TStructNode *RootNode(int index) const { return m_roots.at(size_t(index)).get(); }
    int NodeCount() const;

    TStructNode *FocusedNode() const { return m_focused; }
    void SetFocusedNode(TStructNode *node);
    TStructObject *FocusedObject() const;
    void SetExpanded(TStructNode *node, bool expanded);

    // Commands on the focused node and their enabling rules.
    bool AddItem();
    bool CreateFolder();
    bool EditFocused();
    bool DeleteFocused();
    void OpenFocused();
    bool CanAdd() const;
    bool CanCreateFolder() const;
    bool CanEdit() const;

    // Tree callbacks.
    QString NodeText(const TStructNode *node, int column) const;
    QString NodeStaticText(const TStructNode *node) const;
    QString NodeHint(const TStructNode *node) const;
    int NodeImage(const TStructNode *node) const;

    // ".tree": the pre-order indexes of expanded nodes.
    void SaveExpanded(const QString &fileName) const;
    void LoadExpanded(const QString &fileName);

    // Model interface.
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    TStructNode *NodeFromIndex(const QModelIndex &index) const;
    QModelIndex IndexOfNode(const TStructNode *node, int column = 0) const;

signals:
    // The view follows these: the node to focus and select, and expansion changes.
    void focusedNodeChanged(const QModelIndex &index);
    void expandedChanged(const QModelIndex &index, bool expanded);

private:
    std::vector<std::unique_ptr<TStructNode>> &SiblingsOf(TStructNode *parent);
    void Renumber(std::vector<std::unique_ptr<TStructNode>> &list, size_t from);
    void Register(TStructNode *node);
    void Unregister(TStructNode *node);
    std::unique_ptr<TStructNode> Detach(TStructNode *node);
    void Insert(std::unique_ptr<TStructNode> node, TStructNode *parent, size_t position);
    void PreOrder(std::vector<TStructNode *> &out) const;
    bool FocusInside(const TStructNode *node) const;

    TProject *m_project;
    std::vector<std::unique_ptr<TStructNode>> m_roots;
    QHash<const TStructObject *, TStructNode *> m_nodeOf;
    QHash<QUuid, TStructNode *> m_itemNodeByUid;
    QHash<QUuid, TStructNode *> m_folderNodeByUid;
    TStructNode *m_focused = nullptr;
    bool m_building = false;
};
