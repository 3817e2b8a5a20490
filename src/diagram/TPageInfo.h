#pragma once

#include "WorkflowTypes.h"

class WmlWriter;
class WmlElement;

// Page settings of a workflow.
class TPageInfo
{
public:
    float Zoom = 1.0f;
    TColor BgColor = 0xFFFFFF;
    int PageWidth = 600;
    int PageHeight = 800;

    void SaveToXml(WmlWriter &w) const;
    // Reads "pageinfo" of the workflow element; a missing zoom reads as 1.
    void LoadFromXml(const WmlElement &workflowElement);
};
