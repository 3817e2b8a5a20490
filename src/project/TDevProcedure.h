/*
 * Declares the procedure item, which takes its milestone link from TMilestoneRefItem and shows the
 * milestone's name as its column text. It also declares its collection, kept in procedures.xml
 * under a <procedures> root with one <procedure> element per item, folders allowed, and id 105.
 */
#pragma once

#include "TBaseStructItems.h"
#include "TMilestoneRefItem.h"

// A workflow procedure; its diagram is not stored.
class TDevProcedure : public TMilestoneRefItem
{
public:
    using TMilestoneRefItem::TMilestoneRefItem;

    QString Title;

    int ImageIndex() const override { return 13; }
    QString GetCaption() const override { return Title; }
    QString GetColumnText() const override { return MilestoneName; }
    // The hint is the title on one line and the milestone name on the next.
    QString GetHint() const override { return Title + QLatin1String("\nMilestone: ") + MilestoneName; }
    QString EditorClass() const override { return QStringLiteral("TfrmProcedure"); }
    void SaveToXml(XmlNode *element) const override;
    void LoadFromXml(const XmlNode *element) override;
};

class TDevProcedures : public TBaseStructItems
{
public:
    using TBaseStructItems::TBaseStructItems;

    int ImageIndex() const override { return 12; }
    QString GetCaption() const override { return QStringLiteral("Procedures"); }
    QString GetRootElement() const override { return QStringLiteral("procedures"); }
    QString GetItemElement() const override { return QStringLiteral("procedure"); }
    bool AllowsFolders() const override { return true; }
    int CollectionId() const override { return 105; }
    QString FileName() const override { return QStringLiteral("procedures.xml"); }

protected:
    // Each new item is a TDevProcedure, so Add never returns nullptr here.
    std::unique_ptr<TBaseStructItem> CreateItem() override { return std::make_unique<TDevProcedure>(this); }
};
