/*
 * Declares the task list item, which shows its title as caption, its milestone name in column 1
 * and its comment as hint, and the collection that holds task lists, allows folders and stores
 * them in "tasks.xml" under "tasks" and "tasklist" elements.
 */
#pragma once

#include "TBaseStructItems.h"
#include "TMilestoneRefItem.h"

class TTaskList : public TMilestoneRefItem
{
public:
    using TMilestoneRefItem::TMilestoneRefItem;

    QString Title;
    QString Comment;

    int ImageIndex() const override { return 21; }
    QString GetCaption() const override { return Title; }
    QString GetColumnText() const override { return MilestoneName; }
    QString GetHint() const override { return Comment; }
    QString EditorClass() const override { return QStringLiteral("TfrmTaskList"); }
    void SaveToXml(XmlNode *element) const override;
    void LoadFromXml(const XmlNode *element) override;
};

class TTaskLists : public TBaseStructItems
{
public:
    using TBaseStructItems::TBaseStructItems;

    int ImageIndex() const override { return 20; }
    QString GetCaption() const override { return QStringLiteral("Tasks & Jobs"); }
    QString GetRootElement() const override { return QStringLiteral("tasks"); }
    QString GetItemElement() const override { return QStringLiteral("tasklist"); }
    bool AllowsFolders() const override { return true; }
    int CollectionId() const override { return 110; }
    QString FileName() const override { return QStringLiteral("tasks.xml"); }

protected:
    /* The factory for new items: a TTaskList built with this collection as its argument, handed
       over as a unique_ptr. */
    std::unique_ptr<TBaseStructItem> CreateItem() override { return std::make_unique<TTaskList>(this); }
};
