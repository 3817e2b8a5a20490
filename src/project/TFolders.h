#pragma once

#include "TFolder.h"
#include "XmlDocument.h"

#include <QHash>
#include <memory>
#include <vector>

class TProject;
class TStructure;

// The folders of a project ("folders.xml" holds the user folders).
class TFolders
{
public:
    explicit TFolders(TProject *project);

    TProject *Project() const { return m_project; }
    int Count() const { return int(m_items.size()); }
    TFolder *Item(int index) const { return m_items.at(size_t(index)).get(); }

    TFolder *AddSystemFolder(int id, const QString &name, TBaseStructItems *collection);
    TFolder *AddFolder(const QString &name, const QUuid &parentUid, TBaseStructItems *collection);
    TFolder *AddTopFolder(const QString &name, TBaseStructItems *collection) { return AddFolder(name, QUuid(), collection); }
    TFolder *FindByUid(const QUuid &uid) const;
    void Remove(TFolder *folder);
    void RemoveSystemFolders();
    void Clear();

    void AddToTree(TStructure &structure);
    // A missing file or another root element leaves no folders.
    void LoadFromFile(const QString &fileName);
    void SaveToFile(const QString &fileName) const;
    // The "folders.xml" document SaveToFile writes.
    XmlDocument ToDocument() const;
    // Renames a user folder through a prompt; false for system folders or a cancel.
    bool RenameFolder(TFolder *folder);

private:
    TFolder *Append(std::unique_ptr<TFolder> folder);

    TProject *m_project;
    std::vector<std::unique_ptr<TFolder>> m_items;
    QHash<QUuid, TFolder *> m_byUid;
};
