/*
 * Declares a package, an item that refers to a milestone and shows that milestone's name as static
 * text, and its collection, which creates packages, stores them in "packages.xml" as <package>
 * elements under <packages> and allows user folders.
 */
#pragma once

#include "TBaseStructItems.h"
#include "TMilestoneRefItem.h"

class TPackage : public TMilestoneRefItem
{
public:
    using TMilestoneRefItem::TMilestoneRefItem;

    int Status = 0;
    QString Title;
    QString Comment;

    int ImageIndex() const override { return 19; }
    QString GetCaption() const override { return Title; }
    QString GetColumnText() const override;
    QString GetHint() const override { return Comment; }
    /* The static text is whatever SetMilestone last set, so a package on a sub-milestone shows a
       full version such as "2.0.1". */
    QString GetStaticText() const override { return MilestoneName; }
    QString EditorClass() const override { return QStringLiteral("TfrmPackage"); }
    void SaveToXml(XmlNode *element) const override;
    void LoadFromXml(const XmlNode *element) override;
};

class TPackages : public TBaseStructItems
{
public:
    using TBaseStructItems::TBaseStructItems;

    int ImageIndex() const override { return 18; }
    QString GetCaption() const override { return QStringLiteral("Packages"); }
    QString GetRootElement() const override { return QStringLiteral("packages"); }
    QString GetItemElement() const override { return QStringLiteral("package"); }
    bool AllowsFolders() const override { return true; }
    /* 109 is the id TProject::CollectionById maps back to Packages. */
    int CollectionId() const override { return 109; }
    QString FileName() const override { return QStringLiteral("packages.xml"); }

protected:
    std::unique_ptr<TBaseStructItem> CreateItem() override { return std::make_unique<TPackage>(this); }
};
