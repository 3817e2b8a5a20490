/*
 * Keeps an item's cached milestone name in step with its uid by looking the uid up among the
 * project's milestones and sub-milestones.
 */
#include "TMilestoneRefItem.h"

#include "TMilestone.h"
#include "TProject.h"

void TMilestoneRefItem::SetMilestone(const QUuid &uid)
{
    MilestoneUid = uid;
    if (uid.isNull()) {
        MilestoneName.clear();
        return;
    }
    TProject *project = Project();
    if (!project)
        return;
    if (const auto *m = static_cast<const TMilestone *>(project->Milestones->FindByUid(uid)))
        MilestoneName = m->FullVersion();
}
