#pragma once

#include <QIcon>

// The glyphs of the rich-text actions, drawn in code (no image files), by
// RichActions::Id.
namespace RichIcons {
QIcon icon(int actionId);
} // namespace RichIcons
