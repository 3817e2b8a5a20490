#pragma once

#include "TStructObject.h"

#include <QString>
#include <QUuid>

class TBaseStructItems;
class TProject;
class TStructure;
struct TStructNode;
class XmlNode;

// An item of a collection: identity, folder membership and the operations the
// structure tree and the property dialogs call.
class TBaseStructItem : public TStructObject
{
public:
    explicit TBaseStructItem(TBaseStructItems *collection);
    ~TBaseStructItem() override;

    TBaseStructItems *Collection() const { return m_collection; }
    TProject *Project() const;
    // Position in the collection (a linear search).
    int Index() const;

    const QUuid &Uid() const { return m_uid; }
    int FolderId() const { return m_folderId; }
    const QUuid &FolderUid() const { return m_folderUid; }
    // Store the value and move the item's node when it changed.
    void SetFolderId(int id);
    void SetFolderUid(const QUuid &uid);
    bool InFolder() const { return m_folderId != 0 || !m_folderUid.isNull(); }

    virtual int ImageIndex() const = 0;
    virtual QString GetCaption() const = 0;
    virtual QString GetColumnText() const { return QString(); }
    virtual QString GetHint() const = 0;
    // Key of the editor page class ("TfrmTaskList"); empty: the property dialog opens.
    virtual QString EditorClass() const { return QString(); }
    // Text drawn after the caption in the tree.
    virtual QString GetStaticText() const { return QString(); }
    // Whether the tree draws the caption in the grey text colour.
    virtual bool IsGreyed() const { return false; }

    void SetNodeCaption(const QString &text);
    void SetNodeColumnText(const QString &text);
    // The item's property dialog through the user-interaction seam.
    virtual bool EditProperties();
    virtual TStructNode *AddToTree(TStructNode *parent, TStructure &structure);
    virtual void SaveToXml(XmlNode *element) const;
    // Raises AppError when "uid" is missing or no GUID.
    virtual void LoadFromXml(const XmlNode *element);

    // The node the item belongs under; def when it is in no folder with a node.
    TStructNode *ParentNode(TStructNode *def) const;
    // The item's file in "Files" of the store, named by its uid.
    QString ContentFile() const;
    void OpenEditor(const QString &file);

protected:
    void SetUid(const QUuid &uid);
    void MoveToParentNode();

private:
    TBaseStructItems *m_collection;
    QUuid m_uid;
    int m_folderId = 0;
    QUuid m_folderUid;
};
