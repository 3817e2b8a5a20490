#pragma once

#include "TPublishArea.h"
#include "TStructObject.h"
#include "XmlDocument.h"

#include <QHash>
#include <QUuid>
#include <memory>
#include <vector>

class TBaseStructItem;
class TFolder;
class TFolders;
class TProject;
class TStructure;
struct TStructNode;
class XmlNode;

// A collection of items with its own XML file. Items are owned; lookups by uid are
// indexed.
class TBaseStructItems : public TStructObject
{
public:
    explicit TBaseStructItems(TProject *project);
    ~TBaseStructItems() override;

    TProject *Project() const { return m_project; }
    int Count() const { return int(m_items.size()); }
    TBaseStructItem *Item(int index) const { return m_items.at(size_t(index)).get(); }
    int IndexOf(const TBaseStructItem *item) const;

    // A new item with a fresh uid, appended; nullptr for collections without items.
    TBaseStructItem *Add();
    // Frees the item.
    void Remove(TBaseStructItem *item);
    void Clear();

    virtual int ImageIndex() const = 0;
    virtual QString GetCaption() const = 0;
    virtual QString GetRootElement() const = 0;
    virtual QString GetItemElement() const = 0;
    virtual bool AllowsFolders() const { return false; }
    virtual int CollectionId() const = 0;
    // Key of the settings sheet of the publish dialog; empty when none.
    virtual QString PublishSheetClass() const { return QString(); }
    virtual TPublishSettingsKind PublishSettingsClass() const { return TPublishSettingsKind::pkNone; }
    virtual QString PublishFolder() const { return QString(); }
    // The collection's file name in the store ("" when it has none).
    virtual QString FileName() const;

    virtual void AddSystemFolders(TFolders &folders) {}
    virtual void AddToTree(TStructNode *node, TStructure &structure);
    // "Add...": a new item through its property dialog; false when cancelled.
    virtual bool AddNewItem(TFolder *folder);
    virtual void SaveToFile(const QString &fileName) const;
    // The collection file's document.
    XmlDocument ToDocument() const;
    // A missing file or another root element leaves the collection empty; a file
    // that cannot be parsed raises AppError naming the file.
    virtual void LoadFromFile(const QString &fileName);
    virtual void SaveToElement(XmlNode *element) const;
    virtual void LoadFromElement(const XmlNode *element);
    virtual TBaseStructItem *FindByUid(const QUuid &uid) const;
    virtual void FillStrings(TStringItems &list, bool withPath) const;

    // Names of the item's user folder and those above it, each followed by separator.
    QString FolderPath(const TBaseStructItem *item, const QString &separator) const;

protected:
    virtual std::unique_ptr<TBaseStructItem> CreateItem() = 0;
    // Called after items were added or removed.
    virtual void Changed() {}

private:
    friend class TBaseStructItem;
    void UidChanged(TBaseStructItem *item, const QUuid &oldUid);
    void Unindex(TBaseStructItem *item);

    TProject *m_project;
    std::vector<std::unique_ptr<TBaseStructItem>> m_items;
    QHash<QUuid, TBaseStructItem *> m_byUid;
};
