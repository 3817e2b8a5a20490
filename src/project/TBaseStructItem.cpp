/*
 * Gives every collection item its shared behaviour: a uid, folder membership, and its place in the
 * project's structure tree. A new item gets a random uid, which LoadFromXml replaces with the
 * stored one. Each uid change is passed to the collection with the old value. Folder membership,
 * by system folder id or by folder uid, decides which tree node the item sits under. Tree and
 * editor calls go through the project reached via the collection, and do nothing when there is no
 * collection or project.
 */
#include "TBaseStructItem.h"

#include "AppError.h"
#include "PathUtils.h"
#include "TBaseStructItems.h"
#include "TProject.h"
#include "TProjectHost.h"
#include "TStructure.h"
#include "UserInteraction.h"
#include "XmlNode.h"
#include "XmlValues.h"

#include <QCoreApplication>

TBaseStructItem::TBaseStructItem(TBaseStructItems *collection)
    : m_collection(collection)
    , m_uid(QUuid::createUuid())
{
}

TBaseStructItem::~TBaseStructItem() = default;

TProject *TBaseStructItem::Project() const
{
    return m_collection ? m_collection->Project() : nullptr;
}

int TBaseStructItem::Index() const
{
    return m_collection ? m_collection->IndexOf(this) : -1;
}

// The old uid goes to the collection so it can update its records for this item. An unchanged uid
// sends nothing.
void TBaseStructItem::SetUid(const QUuid &uid)
{
    if (uid == m_uid)
        return;
    const QUuid old = m_uid;
    m_uid = uid;
    if (m_collection)
        m_collection->UidChanged(this, old);
}

// An unchanged value skips the tree move.
void TBaseStructItem::SetFolderId(int id)
{
    if (id == m_folderId)
        return;
    m_folderId = id;
    MoveToParentNode();
}

void TBaseStructItem::SetFolderUid(const QUuid &uid)
{
    if (uid == m_folderUid)
        return;
    m_folderUid = uid;
    MoveToParentNode();
}

// Moves only an item that already has a node, and only when the target differs. The current parent
// is passed as the default, so an item whose folder has no node stays where it is.
void TBaseStructItem::MoveToParentNode()
{
    TProject *project = Project();
    if (!project)
        return;
    TStructure &s = *project->Structure;
    TStructNode *node = s.FindNode(this);
    if (!node)
        return;
    TStructNode *parent = ParentNode(node->Parent);
    if (parent != node->Parent)
        s.MoveNode(node, parent);
}

void TBaseStructItem::SetNodeCaption(const QString &text)
{
    if (TProject *p = Project())
        p->Structure->UpdateNode(this, text, GetColumnText());
}

void TBaseStructItem::SetNodeColumnText(const QString &text)
{
    if (TProject *p = Project())
        p->Structure->UpdateNode(this, GetCaption(), text);
}

bool TBaseStructItem::EditProperties()
{
    return UserInteraction::current().editItemProperties(this);
}

TStructNode *TBaseStructItem::AddToTree(TStructNode *parent, TStructure &structure)
{
    return structure.AddNode(nkItem, GetCaption(), ParentNode(parent), this, ImageIndex(), GetColumnText());
}

// Default values are left out: a folder-id of 0 and a null folder-guid are not written, and
// LoadFromXml reads their absence back as 0 and null.
void TBaseStructItem::SaveToXml(XmlNode *element) const
{
    Xml::writeAttrGuid(element, QStringLiteral("uid"), m_uid);
    if (m_folderId != 0)
        Xml::writeAttrInt(element, QStringLiteral("folder-id"), m_folderId);
    if (!m_folderUid.isNull())
        Xml::writeAttrGuid(element, QStringLiteral("folder-guid"), m_folderUid);
}

void TBaseStructItem::LoadFromXml(const XmlNode *element)
{
    const QString text = element->attribute(QStringLiteral("uid"));
    const QUuid uid = Xml::parseGuid(text);
    // The uid is checked before anything is assigned, so a throw leaves the item unchanged.
    if (uid.isNull())
        throw AppError(QCoreApplication::translate("Project", "<%1> element without a valid \"uid\" ('%2')")
                           .arg(element->name(), text));
    SetUid(uid);
    // The folder fields are set directly, not through the setters, so loading moves no tree node.
    m_folderId = int(Xml::readAttrInt(element, QStringLiteral("folder-id"), 0));
    m_folderUid = Xml::readAttrGuid(element, QStringLiteral("folder-guid"));
}

TStructNode *TBaseStructItem::ParentNode(TStructNode *def) const
{
    if (!InFolder())
        return def;
    TProject *project = Project();
    if (!project)
        return def;
    TStructure &s = *project->Structure;
    TStructNode *found = nullptr;
    // A nonzero system folder id wins over a folder uid when both are set.
    if (m_folderId != 0)
        found = s.FindSystemFolderNode(m_collection, m_folderId);
    else
        found = s.FindFolderNode(m_folderUid);
    return found ? found : def;
}

QString TBaseStructItem::ContentFile() const
{
    TProject *project = Project();
    // Without a project the store part of the path is empty.
    const QString store = project ? project->StoreFolder : QString();
    return JoinPath(JoinPath(store, QStringLiteral("Files")), Xml::formatGuid(m_uid));
}

void TBaseStructItem::OpenEditor(const QString &file)
{
    TProject *project = Project();
    if (project && project->Host())
        project->Host()->OpenEditor(this, file);
}
