#pragma once

#include "WorkflowStyleParts.h"

class QWidget;
class TWorkflowEngineCore;

// Opens the diagram dialogs for the diagram control. The control only knows this
// interface; the dialog library implements it, and the editor pages hand an instance
// to their control, so the control library never depends on the dialogs.
class TWorkflowDialogProvider
{
public:
    virtual ~TWorkflowDialogProvider() = default;
    // Shows dialog `kind` (the numbers of the control's ShowDialog) for the shown
    // workflow of `core`. Returns false when this provider has no dialog of that kind.
    virtual bool ShowDialog(TWorkflowEngineCore &core, int kind, QWidget *parent) = 0;
    // Edits one part of the selected objects' own styles ("Fill...", "Line...", ...):
    // filled from the primary object, applied to every selected object as one step.
    // False when this provider has no such editor.
    virtual bool EditObjectStyle(TWorkflowEngineCore &, TWStylePart, QWidget *) { return false; }
};
