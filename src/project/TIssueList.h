/*
 * Declares an issue list, an item that refers to a milestone, and its collection, which creates
 * issue lists, stores them in "issues.xml" as <issue-list> elements under <issues> and lets them
 * sit in user folders.
 */
#pragma once

#include "TBaseStructItems.h"
#include "TMilestoneRefItem.h"

class TIssueList : public TMilestoneRefItem
{
public:
    using TMilestoneRefItem::TMilestoneRefItem;

    QString Title;
    QString Comment;

    int ImageIndex() const override { return 23; }
    QString GetCaption() const override { return Title; }
    /* The column shows MilestoneName, which SetMilestone fills from the milestone's full version,
       such as "2.0.1" for a sub-milestone. */
    QString GetColumnText() const override { return MilestoneName; }
    QString GetHint() const override { return Comment; }
    QString EditorClass() const override { return QStringLiteral("TfrmIssueList"); }
    void SaveToXml(XmlNode *element) const override;
    void LoadFromXml(const XmlNode *element) override;
};

class TIssueLists : public TBaseStructItems
{
public:
    using TBaseStructItems::TBaseStructItems;

    int ImageIndex() const override { return 22; }
    QString GetCaption() const override { return QStringLiteral("Issues"); }
    QString GetRootElement() const override { return QStringLiteral("issues"); }
    QString GetItemElement() const override { return QStringLiteral("issue-list"); }
    bool AllowsFolders() const override { return true; }
    /* 111 is the id TProject::CollectionById maps back to IssueLists. */
    int CollectionId() const override { return 111; }
    QString FileName() const override { return QStringLiteral("issues.xml"); }

protected:
    std::unique_ptr<TBaseStructItem> CreateItem() override { return std::make_unique<TIssueList>(this); }
};
