#pragma once

#include "TBaseStructItem.h"
#include "TBaseStructItems.h"

class TMilestones;

// A version with plan and effect dates; top-level milestones own sub-milestones and
// sit in the system folder "Public" or "Internal".
class TMilestone : public TBaseStructItem
{
public:
    explicit TMilestone(TBaseStructItems *collection);
    ~TMilestone() override;

    QString Version;
    QString Comment;
    int Status = 0;
    QString Codename;
    double PlanDate = 0;
    double EffectDate = 0;
    bool IsPublic = false;
    QString Divider = QStringLiteral(".");
    std::unique_ptr<TMilestones> SubMilestones;

    TMilestones *Milestones() const;
    bool IsSubMilestone() const;
    void SetPublic(bool value);
    QString FullVersion() const;
    QString DaysLeftText() const;
    // Copies every field after the base, sub-milestones included (with their identity).
    void Assign(const TMilestone &other);

    int ImageIndex() const override { return IsSubMilestone() ? 6 : 5; }
    QString GetCaption() const override { return Version; }
    QString GetColumnText() const override;
    QString GetHint() const override;
    QString GetStaticText() const override { return DaysLeftText(); }
    bool IsGreyed() const override;
    TStructNode *AddToTree(TStructNode *parent, TStructure &structure) override;
    // Replaces the child nodes of the milestone's node by one per sub-milestone (after
    // its property dialog changed them).
    void RebuildSubNodes(TStructure &structure);
    void SaveToXml(XmlNode *element) const override;
    void LoadFromXml(const XmlNode *element) override;

    // Days-left text for a given "now" (stored date-time).
    QString DaysLeftTextAt(double now) const;
};

class TMilestones : public TBaseStructItems
{
public:
    TMilestones(TProject *project, bool isSubCollection = false, TMilestone *owner = nullptr);

    const bool IsSubCollection;
    TMilestone *const Owner;

    TMilestone *Milestone(int index) const { return static_cast<TMilestone *>(Item(index)); }
    int TotalCount() const;

    int ImageIndex() const override { return 4; }
    QString GetCaption() const override { return QStringLiteral("Milestones"); }
    QString GetRootElement() const override { return QStringLiteral("milestones"); }
    QString GetItemElement() const override { return QStringLiteral("milestone"); }
    int CollectionId() const override { return 101; }
    QString PublishSheetClass() const override { return QStringLiteral("TshtMilestones"); }
    TPublishSettingsKind PublishSettingsClass() const override { return TPublishSettingsKind::pkMilestones; }
    QString FileName() const override { return QStringLiteral("milestones.xml"); }
    void AddSystemFolders(TFolders &folders) override;
    TBaseStructItem *FindByUid(const QUuid &uid) const override;
    void FillStrings(TStringItems &list, bool withPath) const override;

protected:
    std::unique_ptr<TBaseStructItem> CreateItem() override { return std::make_unique<TMilestone>(this); }
    void Changed() override;

private:
    void InvalidateSubIndex() { m_subIndexValid = false; }
    mutable QHash<QUuid, TBaseStructItem *> m_subIndex;
    mutable bool m_subIndexValid = false;
};
