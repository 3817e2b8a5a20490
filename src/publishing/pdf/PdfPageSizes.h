#pragma once

#include <QPageSize>
#include <QString>

// The named paper sizes a document can be published on, by their stored index
// (0 "Letter", 1 "A4", ... 18 "Envelope #11").

constexpr int PdfPageSizeCount = 19;
constexpr int PdfDefaultPageSize = 1; // A4

// The name shown for index, "" when index is out of range.
QString PdfPageSizeName(int index);
// The paper of index; an index out of range gives the default A4, so that a damaged
// stored value still publishes.
QPageSize PdfPageSize(int index);
