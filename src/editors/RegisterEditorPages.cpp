#include "RegisterEditorPages.h"

// Each editor's UI library declares its registration function here; one line each.
void RegisterCodeReviewEditorPages();
void RegisterIssueListEditorPages();
void RegisterParticipantEditorPages();
void RegisterRoadmapEditorPages();
void RegisterTaskListEditorPages();

void RegisterEditorPages()
{
    RegisterCodeReviewEditorPages();
    RegisterIssueListEditorPages();
    RegisterParticipantEditorPages();
    RegisterRoadmapEditorPages();
    RegisterTaskListEditorPages();
}
