/*
 * Maps collection ids to functions that publish a collection's items, and runs the matching one.
 * PublishItems looks up the collection's id in a shared hash. The hash starts with participant,
 * milestone, roadmap and document entries, and Register can add more. Each function reports every
 * item to the current progress before it publishes that item. A collection whose id has no entry
 * only has its items reported, so the progress step counts stay the same.
 */
#include "CollectionPublishers.h"

#include "DocumentPublisher.h"
#include "ItemPublishers.h"
#include "TProject.h"
#include "TPublishProgress.h"
#include "TPublishRunState.h"

#include <QHash>

namespace {

void PublishParticipants(TBaseStructItems *collection, const TPublishContext &context)
{
    // The static_cast relies on this function being registered only for a participants collection;
    // PublishRoadmaps relies on the same pairing for roadmaps.
    auto *participants = static_cast<TParticipants *>(collection);
    for (int i = 0; i < participants->Count(); ++i) {
        const TParticipant *p = participants->Participant(i);
        CollectionPublishers::ReportItem(p->Fullname);
        ItemPublishers::PublishParticipant(p, context);
    }
}

void PublishMilestones(TBaseStructItems *collection, const TPublishContext &context)
{
    // Every item writes the same page (the published milestone's index), so it is
    // written once; the progress still counts every item.
    for (int i = 0; i < collection->Count(); ++i) {
        CollectionPublishers::ReportItem(CollectionPublishers::DisplayName(collection->Item(i)));
        if (i == 0)
            ItemPublishers::PublishMilestone(context);
    }
}

void PublishRoadmaps(TBaseStructItems *collection, const TPublishContext &context)
{
    auto *roadmaps = static_cast<TRoadmaps *>(collection);
    for (int i = 0; i < roadmaps->Count(); ++i) {
        const TRoadmap *r = roadmaps->Roadmap(i);
        CollectionPublishers::ReportItem(r->Title);
        ItemPublishers::PublishRoadmap(r, context);
    }
}

// A function-local static, so the hash is built on the first call to Register, Has or
// PublishItems; two ids share the document publisher.
QHash<int, CollectionPublishers::PublishItemsFn> &registry()
{
    static QHash<int, CollectionPublishers::PublishItemsFn> map{
        {100, PublishParticipants},
        {101, PublishMilestones},
        {102, PublishRoadmaps},
        {104, DocumentPublisher::PublishDocuments},
        {108, DocumentPublisher::PublishDocuments},
    };
    return map;
}

} // namespace

namespace CollectionPublishers {

void Register(int areaId, PublishItemsFn publishItems)
{
    // QHash::insert replaces an existing entry, so registering a built-in id overrides it.
    registry().insert(areaId, std::move(publishItems));
}

bool Has(int areaId)
{
    return registry().contains(areaId);
}

QString DisplayName(const TBaseStructItem *item)
{
    if (auto *p = dynamic_cast<const TParticipant *>(item))
        return p->Fullname;
    if (auto *m = dynamic_cast<const TMilestone *>(item))
        return m->Version;
    if (auto *r = dynamic_cast<const TRoadmap *>(item))
        return r->Title;
    if (auto *d = dynamic_cast<const TDocument *>(item))
        return d->Title;
    return item->GetCaption();
}

void ReportItem(const QString &name)
{
    if (TPublishProgress *progress = TPublishProgress::Current())
        progress->SetItem(name, true);
}

void PublishItems(TBaseStructItems *collection, const TPublishContext &context)
{
    // When the caller gives no run state, the copy points at this local one, which lives only
    // until PublishItems returns.
    TPublishRunState local;
    TPublishContext c = context;
    if (!c.Run)
        c.Run = &local;
    const auto fn = registry().value(collection->CollectionId());
    if (fn) {
        fn(collection, c);
        return;
    }
    for (int i = 0; i < collection->Count(); ++i)
        ReportItem(DisplayName(collection->Item(i)));
}

} // namespace CollectionPublishers
