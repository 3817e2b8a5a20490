#pragma once

#include <QByteArray>
#include <QString>

// Files whose writers lay them out in their own way come out of a merge through
// those writers, so the merged file holds what Tarnwell itself would save.

// A diagram document as the diagram pages save it: read into a scratch diagram and
// written again. documentPath places texture file names that are relative.
// Raises AppError when the document does not read as a diagram.
QByteArray CanonicalDiagram(const QByteArray &document, const QString &documentPath);

// Whether an INI text holds document styles (keys "TS..." and "PS...").
bool IsStylesIni(const QString &text);
// The document styles of an INI text as the project saves "styles.ini". Raises
// AppError when no scratch file can be written.
QByteArray CanonicalStyles(const QString &text);

// A code review's content file as the code review page saves it (the snapshot's
// lines end with CR LF there, which reading XML turns into LF).
QByteArray CanonicalReviews(const QByteArray &document);
