#pragma once

#include <QIcon>

// The glyphs of the task and issue lists, drawn in code: the done marks (index 0
// not done, 1 done) and the five priorities (lowest .. highest).
namespace TaskListGlyphs {
QIcon doneIcon(bool done);
QIcon priorityIcon(int priority);
QIcon addIcon();
QIcon editIcon();
QIcon removeIcon();
QIcon filterIcon();
} // namespace TaskListGlyphs
