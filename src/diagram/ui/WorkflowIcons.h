#pragma once

#include <QIcon>
#include <QPixmap>

// The diagram control's small pictures, drawn in code: command glyphs, the node
// images of the drawing explorer and the layer list's switches.
namespace WorkflowIcons {

// A glyph for a TWorkflowActions::Id (an empty icon where there is none).
QIcon actionIcon(int actionId);

enum NodeImage { niDrawing, niFolder, niStyle, niWorkflow, niLayer, niGroup, niShape, niTexture, NodeImageCount };
QIcon nodeIcon(NodeImage image);

enum LayerImage { liVisible, liEdit, liNone };
QPixmap layerPixmap(LayerImage image);

} // namespace WorkflowIcons
