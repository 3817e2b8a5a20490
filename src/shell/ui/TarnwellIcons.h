#pragma once

#include <QIcon>

// The program's own icon set, drawn in code so it looks the same on every desktop
// and needs no image files: the structure images (tree nodes, page tabs) and the
// command glyphs.
namespace TarnwellIcons {

// Indexes of the structure images; item kinds refer to them by number.
enum StructureImage {
    Folder = 0, Root, Participants, Participant, Milestones, Milestone, SubMilestone, Roadmaps, Roadmap,
    Development, Specification, Document, Procedures, Procedure, CodeResources, CodeReviews, CodeReview,
    Documentation, Packages, Package, TaskLists, TaskList, IssueLists, IssueList, StructureImageCount
};

// Indexes of the command glyphs.
enum ActionImage {
    ActNew = 0, ActOpen, ActSaveAll, ActProperties, ActAdd, ActItemProperties, ActSave, ActCreateFolder,
    ActAbout, ActQuit, ActPublish, ActDelete, ActHelp, ActionImageCount
};

QIcon structureIcon(int index);
QIcon actionIcon(int index);
// The application icon (also used for the about box and the window).
QIcon applicationIcon();

} // namespace TarnwellIcons
