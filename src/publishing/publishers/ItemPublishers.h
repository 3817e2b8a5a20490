#pragma once

#include "TPublishContext.h"

#include <QDate>
#include <QString>
#include <QVariant>

class TMilestone;
class TParticipant;
class TPublishTemplate;
class TRoadmap;

// The pages one item writes for one milestone: a participant's worklist page, the
// milestone's index page and a roadmap's page, each filled from its collection's
// template. User text is HTML-escaped before it goes into a template.
namespace ItemPublishers {
void PublishParticipant(const TParticipant *participant, const TPublishContext &context);
// Writes the index page of context.Milestone (the item only says that the milestone
// collection is published).
void PublishMilestone(const TPublishContext &context);
void PublishRoadmap(const TRoadmap *roadmap, const TPublishContext &context);

// "VERSION", "STATUS", "CODE", "PLANNED", "EFFECTIVE" and "COMMENT" of a milestone;
// with link, "VERSION" links to the milestone's sibling folder.
void SetMilestoneParams(TPublishTemplate &tpl, const TMilestone *milestone, bool link);
// The links (or names) of the profile's other areas, joined by "<br/>"; "&nbsp;" when none.
QString References(const TPublishContext &context, bool links);
// The milestone's folder name below the output folder.
QString MilestoneFolderName(const TMilestone *milestone);
// The roadmap type name of a stored "Type" value ("OTHER" for none).
QString RoadmapTypeName(const QVariant &type);
// A date in the user's short date format.
QString ShortDate(const QDate &date);
} // namespace ItemPublishers
