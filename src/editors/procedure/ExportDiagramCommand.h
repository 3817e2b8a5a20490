#pragma once

#include <QString>

class QTextStream;

// "tarnwell --export-diagram ROOT ITEM OUT": draws the diagram of a procedure or
// package of the project in ROOT (ITEM is its title or uid) to OUT as PNG, SVG or
// PDF by the extension, as the diagram page shows it at 100 % (DiagramExport's
// page picture). Reads the project and writes nothing but OUT, which may not lie
// in the project's store. Messages go to err. Returns 0 when written, 1 when the
// diagram cannot be read or OUT cannot be written (the message names which), 2
// for no project, no such item, an unknown extension or OUT in the store.
// Needs a QGuiApplication (fonts), no display.
int RunExportDiagramCommand(const QString &root, const QString &item, const QString &out, QTextStream &err);
