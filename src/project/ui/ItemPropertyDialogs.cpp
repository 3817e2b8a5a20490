/*
 * Routes an item to the property dialog of its concrete type by trying one dynamic_cast after
 * another and returning whatever that dialog's Execute reports.
 */
#include "ItemPropertyDialogs.h"

#include "TDevCodeReview.h"
#include "TDevProcedure.h"
#include "TDocument.h"
#include "TIssueList.h"
#include "TMilestone.h"
#include "TPackage.h"
#include "TParticipant.h"
#include "TRoadmap.h"
#include "TTaskList.h"
#include "TformEditor_CodeReview.h"
#include "TformEditor_Document.h"
#include "TformEditor_IssueList.h"
#include "TformEditor_Milestone.h"
#include "TformEditor_Package.h"
#include "TformEditor_Participant.h"
#include "TformEditor_Procedure.h"
#include "TformEditor_Roadmap.h"
#include "TformEditor_TaskList.h"

bool ItemPropertyDialogs::edit(QWidget *parent, TBaseStructItem *item)
{
    // The first matching cast wins, so the order only matters if one listed type derives from
    // another; a null item fails every cast and ends with false.
    if (auto *p = dynamic_cast<TParticipant *>(item))
        return TformEditor_Participant::Execute(parent, p);
    if (auto *m = dynamic_cast<TMilestone *>(item))
        return TformEditor_Milestone::Execute(parent, m);
    if (auto *r = dynamic_cast<TRoadmap *>(item))
        return TformEditor_Roadmap::Execute(parent, r);
    if (auto *k = dynamic_cast<TPackage *>(item))
        return TformEditor_Package::Execute(parent, k);
    if (auto *t = dynamic_cast<TTaskList *>(item))
        return TformEditor_TaskList::Execute(parent, t);
    if (auto *i = dynamic_cast<TIssueList *>(item))
        return TformEditor_IssueList::Execute(parent, i);
    if (auto *d = dynamic_cast<TDevProcedure *>(item))
        return TformEditor_Procedure::Execute(parent, d);
    if (auto *c = dynamic_cast<TDevCodeReview *>(item))
        return TformEditor_CodeReview::Execute(parent, c);
    if (auto *doc = dynamic_cast<TDocument *>(item))
        return TformEditor_Document::Execute(parent, doc);
    // Any other kind reports false, the same answer as a cancelled dialog.
    return false;
}
