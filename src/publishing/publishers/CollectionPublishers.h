#pragma once

#include "TPublishContext.h"

#include <functional>

class TBaseStructItems;
class TBaseStructItem;

// The collections' PublishItems, by area id. Participants, milestones and roadmaps
// are built in; another publisher (documents) registers its own, and a collection
// without one is skipped (its progress steps still count).
namespace CollectionPublishers {
using PublishItemsFn = std::function<void(TBaseStructItems *collection, const TPublishContext &context)>;

void Register(int areaId, PublishItemsFn publishItems);
bool Has(int areaId);
// For each item in collection order: the progress shows its name and advances,
// then the item publishes.
void PublishItems(TBaseStructItems *collection, const TPublishContext &context);
// The name the progress shows for an item (full name, version or title).
QString DisplayName(const TBaseStructItem *item);
// Progress for one item: its name and one step.
void ReportItem(const QString &name);
} // namespace CollectionPublishers
