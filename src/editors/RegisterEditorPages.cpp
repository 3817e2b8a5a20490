/*
 * Calls each editor library's page registration in turn, with the functions declared right here
 * instead of in headers.
 */
#include "RegisterEditorPages.h"

// Each editor's UI library declares its registration function here; one line each.
void RegisterCodeReviewEditorPages();
void RegisterDocumentEditorPages();
void RegisterIssueListEditorPages();
void RegisterPackageEditorPages();
void RegisterParticipantEditorPages();
void RegisterProcedureEditorPages();
void RegisterRoadmapEditorPages();
void RegisterTaskListEditorPages();

// A new editor needs one declaration above and one call here.
void RegisterEditorPages()
{
    RegisterCodeReviewEditorPages();
    RegisterDocumentEditorPages();
    RegisterIssueListEditorPages();
    RegisterPackageEditorPages();
    RegisterParticipantEditorPages();
    RegisterProcedureEditorPages();
    RegisterRoadmapEditorPages();
    RegisterTaskListEditorPages();
}
