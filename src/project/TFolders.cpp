/*
 * Owns the project's folders and keeps a uid index over them in which the first folder with a uid
 * is the one found. User folders are saved to a <folders> file with their collection id and parent
 * uid. System folders get a fresh uid each time and are never saved. AddToTree hangs each folder
 * under its parent folder's node, or under its collection's node when it has no parent.
 */
#include "TFolders.h"

#include "TBaseStructItems.h"
#include "TProject.h"
#include "TStructure.h"
#include "UserInteraction.h"
#include "AppError.h"
#include "XmlDocument.h"
#include "XmlValues.h"

#include <QFileInfo>

TFolders::TFolders(TProject *project)
    : m_project(project)
{
}

TFolder *TFolders::Append(std::unique_ptr<TFolder> folder)
{
    TFolder *raw = folder.get();
    m_items.push_back(std::move(folder));
    // A later folder with the same uid is kept in the list but is not indexed.
    if (!m_byUid.contains(raw->Uid))
        m_byUid.insert(raw->Uid, raw);
    return raw;
}

TFolder *TFolders::AddSystemFolder(int id, const QString &name, TBaseStructItems *collection)
{
    // The uid is the fresh one from TFolder's initializer, and there is no parent.
    auto f = std::make_unique<TFolder>();
    f->IsSystem = true;
    f->Name = name;
    f->SystemId = id;
    f->Collection = collection;
    return Append(std::move(f));
}

TFolder *TFolders::AddFolder(const QString &name, const QUuid &parentUid, TBaseStructItems *collection)
{
    auto f = std::make_unique<TFolder>();
    f->Name = name;
    f->ParentUid = parentUid;
    f->Collection = collection;
    return Append(std::move(f));
}

TFolder *TFolders::FindByUid(const QUuid &uid) const
{
    return m_byUid.value(uid, nullptr);
}

void TFolders::Remove(TFolder *folder)
{
    // The tree node is deleted first, even for a folder this list does not own.
    if (m_project)
        m_project->Structure->DeleteNode(m_project->Structure->FindNode(folder));
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        if (it->get() != folder)
            continue;
        // If this folder was the indexed one, the index moves to the next folder in order that
        // carries the same uid.
        if (m_byUid.value(folder->Uid) == folder) {
            m_byUid.remove(folder->Uid);
            for (const auto &other : m_items)
                if (other.get() != folder && other->Uid == folder->Uid) {
                    m_byUid.insert(folder->Uid, other.get());
                    break;
                }
        }
        m_items.erase(it);
        return;
    }
}

void TFolders::RemoveSystemFolders()
{
    // Collected first, because Remove erases from the list that is being iterated.
    std::vector<TFolder *> system;
    for (const auto &f : m_items)
        if (f->IsSystem)
            system.push_back(f.get());
    for (TFolder *f : system)
        Remove(f);
}

void TFolders::Clear()
{
    // Only the list and the index are cleared; the tree is not touched.
    m_byUid.clear();
    m_items.clear();
}

void TFolders::AddToTree(TStructure &structure)
{
    // A folder is placed only if its parent's node already exists, so a parent must come before
    // its subfolders in the list; a folder with no parent node found is left out of the tree.
    for (const auto &f : m_items) {
        TStructNode *parent = nullptr;
        if (f->Collection && f->ParentUid.isNull())
            parent = structure.FindNode(f->Collection);
        else if (!f->ParentUid.isNull())
            parent = structure.FindFolderNode(f->ParentUid);
        if (parent)
            structure.AddNode(nkFolder, f->Name, parent, f.get(), -1, QString());
    }
}

void TFolders::LoadFromFile(const QString &fileName)
{
    Clear();
    if (!QFileInfo::exists(fileName))
        return;
    const XmlDocument doc = LoadXmlDocument(fileName);
    // Read as empty, the next save would drop every folder: refuse it instead.
    if (doc.root()->name() != QLatin1String("folders"))
        throw AppError(QStringLiteral("%1: root element <%2> instead of <folders>").arg(fileName, doc.root()->name()));
    for (const XmlNode *e : doc.root()->elements(QStringLiteral("folder"))) {
        auto f = std::make_unique<TFolder>();
        f->Name = Xml::readText(e, QStringLiteral("name"));
        // The stored uid replaces the fresh default uid.
        f->Uid = Xml::readAttrGuid(e, QStringLiteral("guid"));
        // -1 when the attribute is missing, which is what a folder saved without a collection has.
        const int id = int(Xml::readAttrInt(e, QStringLiteral("collection"), -1));
        f->Collection = m_project ? m_project->CollectionById(id) : nullptr;
        f->ParentUid = Xml::readAttrGuid(e, QStringLiteral("parent"));
        Append(std::move(f));
    }
}

void TFolders::SaveToFile(const QString &fileName) const
{
    ToDocument().save(fileName);
}

XmlDocument TFolders::ToDocument() const
{
    XmlDocument doc = NewXmlDocument(QStringLiteral("folders"));
    for (const auto &f : m_items) {
        // System folders are rebuilt in memory and never written.
        if (f->IsSystem)
            continue;
        XmlNode *e = doc.root()->appendElement(QStringLiteral("folder"));
        Xml::writeAttrGuid(e, QStringLiteral("guid"), f->Uid);
        if (f->Collection)
            Xml::writeAttrInt(e, QStringLiteral("collection"), f->Collection->CollectionId());
        Xml::writeAttrGuid(e, QStringLiteral("parent"), f->ParentUid);
        Xml::writeText(e, QStringLiteral("name"), f->Name);
    }
    return doc;
}

bool TFolders::RenameFolder(TFolder *folder)
{
    // System folders and nullptr cannot be renamed.
    if (!folder || folder->IsSystem)
        return false;
    QString name = folder->Name;
    // The input box opens with the current name; a cancel changes nothing.
    if (!UserInteraction::current().inputBox(QStringLiteral("Rename Folder"), QStringLiteral("New name for folder:"), name))
        return false;
    // A blank or whitespace-only name is refused, but any other name is stored untrimmed.
    if (name.trimmed().isEmpty())
        return false;
    folder->Name = name;
    if (m_project)
        m_project->Structure->UpdateNode(folder, name, QString());
    return true;
}
