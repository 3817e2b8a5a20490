#pragma once

#include <QString>

class TBasePublishSettings;
class TMilestone;
class TProject;
class TPublishProfile;
class TPublishRunState;

// What a collection and its items are handed when they publish for one milestone.
struct TPublishContext
{
    QString RootFolder;   // the run's output folder
    QString TargetFolder; // the collection's folder below the milestone's, existing
    TBasePublishSettings *Settings = nullptr;
    TPublishProfile *Profile = nullptr;
    TProject *Project = nullptr;
    const TMilestone *Milestone = nullptr; // the milestone being published
    TPublishRunState *Run = nullptr;       // shared by one run; nullptr outside a run
};
