/*
 * Implements milestones and their collections. A top-level milestone owns a sub-collection of
 * sub-milestones, and both are written inside the top-level element under <sub-milestones>, one
 * level deep. The public flag decides the system folder, 100 "Public" or 101 "Internal" as
 * AddSystemFolders registers them, and SetPublic keeps flag and folder in step. A top-level
 * collection also answers uid lookups for sub-milestones through a lazily rebuilt index; Changed
 * marks that index stale, including when any sub-collection changes.
 */
#include "TMilestone.h"

#include "DateTimeUtils.h"
#include "ItemStatus.h"
#include "TFolders.h"
#include "TStructure.h"
#include "XmlNode.h"
#include "XmlValues.h"

#include <QLocale>
#include <cmath>

TMilestone::TMilestone(TBaseStructItems *collection)
    : TBaseStructItem(collection)
    , PlanDate(DateTimeUtils::today())
    , EffectDate(DateTimeUtils::today())
    , SubMilestones(std::make_unique<TMilestones>(collection ? collection->Project() : nullptr, true, this))
{
    // The folder follows the public flag from the start, as reading a file sets it:
    // a new milestone saves the same bytes before and after a reload.
    SetFolderId(IsPublic ? 100 : 101);
}

TMilestone::~TMilestone() = default;

TMilestones *TMilestone::Milestones() const
{
    return static_cast<TMilestones *>(Collection());
}

bool TMilestone::IsSubMilestone() const
{
    // A milestone counts as a sub-milestone only when its collection was built as a
    // sub-collection; no collection gives false.
    return Milestones() && Milestones()->IsSubCollection;
}

void TMilestone::SetPublic(bool value)
{
    IsPublic = value;
    SetFolderId(value ? 100 : 101);
}

QString TMilestone::FullVersion() const
{
    const TMilestones *c = Milestones();
    // The owner's divider joins the versions: owner "2.0" with divider "." and sub version "1"
    // gives "2.0.1"; the recursion stops at a top-level collection.
    if (c && c->IsSubCollection && c->Owner)
        return c->Owner->FullVersion() + c->Owner->Divider + Version;
    return Version;
}

QString TMilestone::DaysLeftTextAt(double now) const
{
    // No text once now reaches either date. Example: PlanDate 10.25 and now 7.5 give trunc(2.75)+1
    // = 3, "3 Days"; now 9.5 gives trunc(0.75)+1 = 1, "1 Day".
    if (now >= PlanDate || now >= EffectDate)
        return QString();
    const qint64 n = qint64(std::trunc(PlanDate - now)) + 1;
    return QString::number(n) + (n == 1 ? QLatin1String(" Day") : QLatin1String(" Days"));
}

QString TMilestone::DaysLeftText() const
{
    return DaysLeftTextAt(DateTimeUtils::now());
}

bool TMilestone::IsGreyed() const
{
    // Greyed as soon as the effect date lies before the current date-time, whatever PlanDate says.
    return EffectDate < DateTimeUtils::now();
}

QString TMilestone::GetColumnText() const
{
    return StatusNameOf(Status);
}

QString TMilestone::GetHint() const
{
    // Both dates are shown in the default locale's short date format.
    const QLocale locale;
    return QStringLiteral("Version: %1\nCodename: %2\nStatus: %3\nPlan Date: %4\nEffect Date: %5\nComment:\n%6")
        .arg(Version, Codename, StatusNameOf(Status),
             locale.toString(DateTimeUtils::toDate(PlanDate), QLocale::ShortFormat),
             locale.toString(DateTimeUtils::toDate(EffectDate), QLocale::ShortFormat), Comment);
}

void TMilestone::Assign(const TMilestone &o)
{
    Version = o.Version;
    Comment = o.Comment;
    Status = o.Status;
    Codename = o.Codename;
    PlanDate = o.PlanDate;
    EffectDate = o.EffectDate;
    IsPublic = o.IsPublic;
    Divider = o.Divider;
    // Cleared first so the copy replaces the sub-milestones rather than adding to them; each copy
    // takes the source's uid and folder before its fields are copied recursively.
    SubMilestones->Clear();
    for (int i = 0; i < o.SubMilestones->Count(); ++i) {
        const TMilestone *src = o.SubMilestones->Milestone(i);
        auto *dst = static_cast<TMilestone *>(SubMilestones->Add());
        // References from task lists and roadmaps point at sub-milestones by uid.
        dst->SetUid(src->Uid());
        dst->SetFolderId(src->FolderId());
        dst->SetFolderUid(src->FolderUid());
        dst->Assign(*src);
    }
}

TStructNode *TMilestone::AddToTree(TStructNode *parent, TStructure &structure)
{
    // The base adds the milestone's node; RebuildSubNodes then finds that node again in the
    // structure and fills its children.
    TStructNode *node = TBaseStructItem::AddToTree(parent, structure);
    RebuildSubNodes(structure);
    return node;
}

void TMilestone::RebuildSubNodes(TStructure &structure)
{
    TStructNode *node = structure.FindNode(this);
    // A milestone with no node yet in the tree has nothing to rebuild.
    if (!node)
        return;
    structure.DeleteChildren(node);
    for (int i = 0; i < SubMilestones->Count(); ++i) {
        TMilestone *sub = SubMilestones->Milestone(i);
        // Sub-milestone nodes are added as leaves; their own sub-collections get no nodes.
        structure.AddNode(nkItem, sub->GetCaption(), node, sub, sub->ImageIndex(), sub->GetColumnText());
    }
}

void TMilestone::SaveToXml(XmlNode *e) const
{
    TBaseStructItem::SaveToXml(e);
    Xml::writeAttr(e, QStringLiteral("version"), Version);
    Xml::writeCData(e, QStringLiteral("comment"), Comment);
    Xml::writeAttr(e, QStringLiteral("status"), StatusKeyOf(Status));
    Xml::writeAttr(e, QStringLiteral("codename"), Codename);
    Xml::writeAttrReal(e, QStringLiteral("plan-date"), PlanDate);
    Xml::writeAttrReal(e, QStringLiteral("effect-date"), EffectDate);
    Xml::writeAttrBool(e, QStringLiteral("public"), IsPublic);
    Xml::writeAttr(e, QStringLiteral("divider"), Divider);
    // Only top-level milestones write a <sub-milestones> element, so a sub-milestone's own
    // sub-collection never reaches the file.
    if (!IsSubMilestone())
        SubMilestones->SaveToElement(e->appendElement(QStringLiteral("sub-milestones")));
}

void TMilestone::LoadFromXml(const XmlNode *e)
{
    TBaseStructItem::LoadFromXml(e);
    Version = Xml::readAttr(e, QStringLiteral("version"));
    Comment = Xml::readCData(e, QStringLiteral("comment"));
    Status = StatusFromKey(Xml::readAttr(e, QStringLiteral("status")));
    Codename = Xml::readAttr(e, QStringLiteral("codename"));
    // Missing dates read as 0, not as the constructor's default of today.
    PlanDate = Xml::readAttrReal(e, QStringLiteral("plan-date"), 0);
    EffectDate = Xml::readAttrReal(e, QStringLiteral("effect-date"), 0);
    // SetPublic rather than a plain assignment, so the folder id is set from the stored flag after
    // the base has read the item's fields.
    SetPublic(Xml::readAttrBool(e, QStringLiteral("public"), false));
    Divider = Xml::readAttr(e, QStringLiteral("divider"));
    // Cleared for every milestone, so loading into an existing item never keeps earlier
    // sub-milestones.
    SubMilestones->Clear();
    if (!IsSubMilestone())
        if (const XmlNode *subs = e->firstElement(QStringLiteral("sub-milestones")))
            SubMilestones->LoadFromElement(subs);
}

// ---- TMilestones --------------------------------------------------------------

TMilestones::TMilestones(TProject *project, bool isSubCollection, TMilestone *owner)
    : TBaseStructItems(project)
    , IsSubCollection(isSubCollection)
    , Owner(owner)
{
}

void TMilestones::Changed()
{
    // Any change marks this collection's sub-milestone index stale; a sub-collection also marks
    // its owner's collection, which is where FindByUid keeps the index.
    m_subIndexValid = false;
    if (IsSubCollection && Owner && Owner->Milestones())
        Owner->Milestones()->InvalidateSubIndex();
}

int TMilestones::TotalCount() const
{
    int n = Count();
    // Top-level milestones plus the direct sub-milestones of each.
    for (int i = 0; i < Count(); ++i)
        n += Milestone(i)->SubMilestones->Count();
    return n;
}

void TMilestones::AddSystemFolders(TFolders &folders)
{
    // Sub-collections register no system folders; only the top-level collection has "Public" and
    // "Internal".
    if (IsSubCollection)
        return;
    folders.AddSystemFolder(100, QStringLiteral("Public"), this);
    folders.AddSystemFolder(101, QStringLiteral("Internal"), this);
}

TBaseStructItem *TMilestones::FindByUid(const QUuid &uid) const
{
    // Own items are searched first; only then the sub-milestones of each top-level item, through
    // the index rebuilt only after Changed invalidated it.
    if (TBaseStructItem *own = TBaseStructItems::FindByUid(uid))
        return own;
    if (!m_subIndexValid) {
        m_subIndex.clear();
        for (int i = 0; i < Count(); ++i) {
            const TMilestones *subs = Milestone(i)->SubMilestones.get();
            for (int j = 0; j < subs->Count(); ++j)
                if (!m_subIndex.contains(subs->Item(j)->Uid()))
                    m_subIndex.insert(subs->Item(j)->Uid(), subs->Item(j));
        }
        m_subIndexValid = true;
    }
    // An unknown uid gives null.
    return m_subIndex.value(uid, nullptr);
}

void TMilestones::FillStrings(TStringItems &list, bool) const
{
    // Refilled in tree order, each top-level milestone followed by its sub-milestones, all by full
    // version, such as "2.0" then "2.0.1"; withPath is ignored.
    list.clear();
    for (int i = 0; i < Count(); ++i) {
        TMilestone *m = Milestone(i);
        list.append({m->FullVersion(), m});
        for (int j = 0; j < m->SubMilestones->Count(); ++j) {
            TMilestone *s = m->SubMilestones->Milestone(j);
            list.append({s->FullVersion(), s});
        }
    }
}
