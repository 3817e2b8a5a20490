#include "RegisterEditorPages.h"

// Each editor's UI library declares its registration function here; one line each.
void RegisterCodeReviewEditorPages();
void RegisterParticipantEditorPages();
void RegisterRoadmapEditorPages();

void RegisterEditorPages()
{
    RegisterCodeReviewEditorPages();
    RegisterParticipantEditorPages();
    RegisterRoadmapEditorPages();
}
