#pragma once

#include "TBaseStructItem.h"

// An item that refers to a milestone (roadmaps, task lists, issue lists, procedures,
// packages). MilestoneName is not stored: it follows the milestone's full version.
class TMilestoneRefItem : public TBaseStructItem
{
public:
    using TBaseStructItem::TBaseStructItem;

    QUuid MilestoneUid;
    QString MilestoneName;

    // Stores the uid; a null uid empties the name, a uid of no milestone keeps it.
    void SetMilestone(const QUuid &uid);
};
