#pragma once

#include <QString>

#include "PdfOptions.h"

// Writes a two-page sample document (headings, a framed paragraph, a table, a
// picture, a web link and a link to the second page) with its outline to fileName.
// extraPages copies of the first page follow (to try large files). Raises AppError
// when the file cannot be written.
void WriteSamplePdf(const QString &fileName, const PdfOptions &options, int extraPages = 0);

// The options the sample uses unless told otherwise.
PdfOptions SamplePdfOptions();
