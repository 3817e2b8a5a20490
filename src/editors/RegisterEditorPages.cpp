#include "RegisterEditorPages.h"

// Each editor's UI library declares its registration function here; one line each.
void RegisterTaskListEditorPages();
void RegisterIssueListEditorPages();

void RegisterEditorPages()
{
    RegisterTaskListEditorPages();
    RegisterIssueListEditorPages();
}
