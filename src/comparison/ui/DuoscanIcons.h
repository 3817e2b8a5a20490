#pragma once

#include <QIcon>

// The tool-bar glyphs, drawn in code: 0 Open 1, 1 Open 2, 2 Save 1, 3 Save 2,
// 4 Rotate, 5 Compare, 6 Cancel, 7 Next, 8 Prev, 10 Find, 11 Replace,
// 12 folder view, 13 file view.
QIcon DuoscanGlyph(int index);
// The program's icon: two pages side by side with coloured rows.
QIcon DuoscanAppIcon();
