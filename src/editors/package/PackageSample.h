#pragma once

class TWorkflowEngineCore;
class TWorkflowRectangle;

// The sample a package page starts with: on the shown workflow a 2500 x 2500
// page and a new layer holding three rectangles (a greeting, "Harhar" and
// "Texture!!"); the layer becomes active and the last shape the primary selected
// object. Each call adds another layer; nothing is removed. Returns the last shape.
TWorkflowRectangle *AddPackageSample(TWorkflowEngineCore &core);
