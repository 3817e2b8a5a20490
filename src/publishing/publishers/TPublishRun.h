#pragma once

#include "TPublishRunState.h"

#include <QString>

class TMilestone;
class TProject;
class TPublishProfile;
class TPublishProgress;

// Publishes a project under one profile: one folder per milestone in the output
// folder, and in it the pages of every area the profile selects. Knows nothing of
// windows: the caller shows the progress and the closing message.
class TPublishRun
{
public:
    enum Result { rsPublished, rsMilestoneNotFound };

    TPublishRun(TProject &project, TPublishProfile &profile);

    // Raises AppError: an output folder that publishing would have to delete the
    // project for, a missing template, a damaged worklist, a file that cannot be
    // written. Files written so far stay.
    Result Execute(TPublishProgress *progress);

    // Milestones to publish times the items of the selected areas.
    static int CountSteps(const TProject &project, const TPublishProfile &profile);
    // The profile's folder (or the project's publish path) from the project root,
    // as an absolute clean path; "\" separators are taken as "/".
    static QString OutputFolder(const TProject &project, const TPublishProfile &profile);
    // Why folder must not be emptied (it is the project's root folder, contains it or
    // lies inside its store); empty when it may.
    static QString CheckOutputFolder(const TProject &project, const QString &folder);
    // The milestone of that uid among the top-level milestones and their sub-milestones.
    static const TMilestone *FindMilestone(const TProject &project, const QUuid &uid);

    static QString NotFoundText();
    static QString PublishedText();

private:
    void PublishMilestone(const QString &root, const TMilestone *milestone, bool single);
    void PublishAreas(const QString &folder, const QString &root, const TMilestone *milestone);

    TProject &m_project;
    TPublishProfile &m_profile;
    TPublishProgress *m_progress = nullptr;
    TPublishRunState m_state;
};
