/*
 * Declares a roadmap item, which links to a milestone through its base and adds a status, title
 * and comment, and the roadmaps collection, which allows folders, publishes into a "Roadmaps"
 * folder and keeps its items in "roadmaps.xml". The collection's CreateItem makes every item a
 * TRoadmap, and Roadmap() relies on that for its cast.
 */
#pragma once

#include "TBaseStructItems.h"
#include "TMilestoneRefItem.h"

class TRoadmap : public TMilestoneRefItem
{
public:
    using TMilestoneRefItem::TMilestoneRefItem;

    /* A numeric status; the ItemStatus helpers turn it into a display name for the side column and
       a key for XML. It is 0 until set or loaded. */
    int Status = 0;
    QString Title;
    QString Comment;

    int ImageIndex() const override { return 8; }
    QString GetCaption() const override { return Title; }
    QString GetColumnText() const override;
    QString GetHint() const override { return Comment; }
    /* The tree's static text is the linked milestone's name, kept by the TMilestoneRefItem base. */
    QString GetStaticText() const override { return MilestoneName; }
    QString EditorClass() const override { return QStringLiteral("TfrmRoadmap"); }
    void SaveToXml(XmlNode *element) const override;
    void LoadFromXml(const XmlNode *element) override;
};

class TRoadmaps : public TBaseStructItems
{
public:
    using TBaseStructItems::TBaseStructItems;
    /* The static_cast holds because CreateItem below produces only TRoadmap objects. */
    TRoadmap *Roadmap(int index) const { return static_cast<TRoadmap *>(Item(index)); }

    int ImageIndex() const override { return 7; }
    QString GetCaption() const override { return QStringLiteral("Roadmaps"); }
    QString GetRootElement() const override { return QStringLiteral("roadmaps"); }
    QString GetItemElement() const override { return QStringLiteral("roadmap"); }
    bool AllowsFolders() const override { return true; }
    /* The fixed id that identifies this collection among the project's collections. */
    int CollectionId() const override { return 102; }
    QString PublishSheetClass() const override { return QStringLiteral("TshtRoadmap"); }
    TPublishSettingsKind PublishSettingsClass() const override { return TPublishSettingsKind::pkRoadmaps; }
    QString PublishFolder() const override { return QStringLiteral("Roadmaps"); }
    QString FileName() const override { return QStringLiteral("roadmaps.xml"); }

protected:
    /* Always a TRoadmap owned by this collection, which makes Roadmap() safe for any index. */
    std::unique_ptr<TBaseStructItem> CreateItem() override { return std::make_unique<TRoadmap>(this); }
};
