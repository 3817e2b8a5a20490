#pragma once

#include <QList>

// Publishing sits below the project model: it knows a publishable collection only by
// its area id, the kind of settings it takes and an opaque pointer the project hands
// back to the publishers.
class TBaseStructItems;

enum class TPublishSettingsKind { pkNone, pkParticipants, pkMilestones, pkRoadmaps, pkDocuments };

struct TPublishArea
{
    int AreaId = 0;
    TPublishSettingsKind Kind = TPublishSettingsKind::pkNone;
    TBaseStructItems *Collection = nullptr;
};

using TPublishAreas = QList<TPublishArea>;
