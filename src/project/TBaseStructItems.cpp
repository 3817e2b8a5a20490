/*
 * Owns a collection's items and keeps a uid index over them in which, for a uid carried by several
 * items, the item first in collection order is the one found. Items come only from CreateItem
 * through Add. Remove and Clear delete the items' nodes from the project's structure tree before
 * freeing them, and each change to the set of items or to a uid ends in the Changed hook. Saving
 * writes one element named by GetItemElement per item under a root named by GetRootElement.
 * Loading clears the collection, checks that root, then adds and reads one item per matching
 * element.
 */
#include "TBaseStructItems.h"

#include "AppError.h"
#include "PathUtils.h"
#include "TBaseStructItem.h"
#include "TFolders.h"
#include "TProject.h"
#include "TStructure.h"
#include "XmlDocument.h"

#include <QFileInfo>

TBaseStructItems::TBaseStructItems(TProject *project)
    : m_project(project)
{
}

TBaseStructItems::~TBaseStructItems() = default;

// Linear search by pointer; -1 for an item this collection does not own, including nullptr.
int TBaseStructItems::IndexOf(const TBaseStructItem *item) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].get() == item)
            return int(i);
    return -1;
}

TBaseStructItem *TBaseStructItems::Add()
{
    // CreateItem returns nullptr in collections without items; then nothing is added and Changed
    // is not called.
    std::unique_ptr<TBaseStructItem> item = CreateItem();
    if (!item)
        return nullptr;
    TBaseStructItem *raw = item.get();
    m_items.push_back(std::move(item));
    // The new item is last in order, so it is indexed only when no earlier item already carries
    // its uid.
    if (!m_byUid.contains(raw->Uid()))
        m_byUid.insert(raw->Uid(), raw);
    Changed();
    return raw;
}

// Does nothing unless the index entry points at this very item. It must run while the item is
// still in the list and alive, since it reads the item's uid.
void TBaseStructItems::Unindex(TBaseStructItem *item)
{
    const auto it = m_byUid.constFind(item->Uid());
    if (it == m_byUid.cend() || it.value() != item)
        return;
    m_byUid.erase(it);
    // A duplicate uid (after a merge) now resolves to the next item that carries it.
    for (const auto &other : m_items)
        if (other.get() != item && other->Uid() == item->Uid()) {
            m_byUid.insert(item->Uid(), other.get());
            break;
        }
}

void TBaseStructItems::Remove(TBaseStructItem *item)
{
    // Items this collection does not own are ignored.
    const int i = IndexOf(item);
    if (i < 0)
        return;
    // The tree must never point at a freed item.
    if (m_project)
        m_project->Structure->DeleteNode(m_project->Structure->FindNode(item));
    // Unindex runs before the erase because the erase frees the item whose uid Unindex reads.
    Unindex(item);
    m_items.erase(m_items.begin() + i);
    Changed();
}

// Each item's tree node is deleted before the items are freed; Changed fires even when the
// collection was already empty.
void TBaseStructItems::Clear()
{
    if (m_project)
        for (const auto &item : m_items)
            m_project->Structure->DeleteNode(m_project->Structure->FindNode(item.get()));
    m_byUid.clear();
    m_items.clear();
    Changed();
}

// Called by TBaseStructItem after an item's uid changed from oldUid; the old entry is dropped only
// when it pointed at this item.
void TBaseStructItems::UidChanged(TBaseStructItem *item, const QUuid &oldUid)
{
    const auto it = m_byUid.constFind(oldUid);
    if (it != m_byUid.cend() && it.value() == item)
        m_byUid.erase(it);
    // Keep the first item in collection order for a uid that is already taken.
    const auto taken = m_byUid.constFind(item->Uid());
    // Example: when the new uid is indexed for the item at position 3, a change made by the item
    // at position 1 takes the entry over, since 3 > 1; a change made by the item at position 5
    // leaves the entry as it is.
    if (taken == m_byUid.cend() || IndexOf(taken.value()) > IndexOf(item))
        m_byUid.insert(item->Uid(), item);
    Changed();
}

QString TBaseStructItems::FileName() const
{
    // Empty in the base class: the collection has no file of its own.
    return QString();
}

void TBaseStructItems::AddToTree(TStructNode *node, TStructure &structure)
{
    for (const auto &item : m_items)
        item->AddToTree(node, structure);
}

bool TBaseStructItems::AddNewItem(TFolder *folder)
{
    // The item is appended before its dialog opens; a cancelled dialog removes and frees it again,
    // so Changed fires twice.
    TBaseStructItem *item = Add();
    if (!item)
        return false;
    if (!item->EditProperties()) {
        Remove(item);
        return false;
    }
    // Needs a project here: the structure tree is reached through it.
    TStructure &s = *m_project->Structure;
    // Without a folder, the item goes directly under the collection's own node.
    TStructNode *parent = folder ? s.FindNode(folder) : s.FindNode(this);
    item->AddToTree(parent, s);
    // System folders get new uids at every build and are never saved: a reference to
    // one could never resolve. Items sit in them through their folder id.
    if (folder && !folder->IsSystem)
        item->SetFolderUid(folder->Uid);
    return true;
}

void TBaseStructItems::SaveToElement(XmlNode *element) const
{
    const QString name = GetItemElement();
    for (const auto &item : m_items)
        item->SaveToXml(element->appendElement(name));
}

void TBaseStructItems::LoadFromElement(const XmlNode *element)
{
    const QString name = GetItemElement();
    // Children that are not elements, or that have another name, are skipped.
    for (const auto &child : element->children()) {
        if (!child->isElement() || child->name() != name)
            continue;
        TBaseStructItem *item = Add();
        // An itemless collection stops at its first matching element.
        if (!item)
            return;
        item->LoadFromXml(child.get());
    }
}

void TBaseStructItems::SaveToFile(const QString &fileName) const
{
    ToDocument().save(fileName);
}

XmlDocument TBaseStructItems::ToDocument() const
{
    XmlDocument doc = NewXmlDocument(GetRootElement());
    SaveToElement(doc.root());
    return doc;
}

void TBaseStructItems::LoadFromFile(const QString &fileName)
{
    // Cleared first, so a missing file yields an empty collection.
    Clear();
    if (!QFileInfo::exists(fileName))
        return;
    const XmlDocument doc = LoadXmlDocument(fileName);
    // Read as empty, the next save would write the collection away (a bad merge, a
    // file of another kind copied over it): refuse it instead.
    if (doc.root()->name() != GetRootElement())
        throw AppError(QStringLiteral("%1: root element <%2> instead of <%3>")
                           .arg(fileName, doc.root()->name(), GetRootElement()));
    // Errors raised while reading items are rethrown with the file name in front.
    try {
        LoadFromElement(doc.root());
    } catch (const AppError &e) {
        throw AppError(fileName + QLatin1String(": ") + e.message());
    }
}

TBaseStructItem *TBaseStructItems::FindByUid(const QUuid &uid) const
{
    // nullptr for an unknown uid; for a duplicated uid, the indexed item.
    return m_byUid.value(uid, nullptr);
}

void TBaseStructItems::FillStrings(TStringItems &list, bool withPath) const
{
    list.clear();
    for (const auto &item : m_items) {
        // With withPath, the caption is prefixed by its folder path, for example "A/B/Title".
        const QString prefix = withPath ? FolderPath(item.get(), QStringLiteral("/")) : QString();
        list.append({prefix + item->GetCaption(), item.get()});
    }
}

QString TBaseStructItems::FolderPath(const TBaseStructItem *item, const QString &separator) const
{
    if (item->FolderUid().isNull() || !m_project)
        return QString();
    QString path;
    QUuid uid = item->FolderUid();
    // Bounds the walk to one step per folder plus one, so a cycle of ParentUid links still ends.
    int guard = m_project->Folders->Count() + 1;
    while (!uid.isNull() && guard-- > 0) {
        const TFolder *folder = m_project->Folders->FindByUid(uid);
        if (!folder)
            break;
        // Prepending builds the path from the top down: for folder B under folder A with "/", "B/"
        // becomes "A/B/". The walk stops at a null parent uid or at a uid that no folder has.
        path.prepend(folder->Name + separator);
        uid = folder->ParentUid;
    }
    return path;
}
