#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QMimeData;
class TWorkflow;

// Whole diagram documents: a "wml" root around one workflow.
namespace WmlDocument {

// The clipboard's MIME type and its description.
QString MimeType();
QString ClipboardDescription(); // "WML FORMAT"
// The payload once more under a format named by the description, where the
// platform's clipboard knows formats by name (Qt registers it on Windows).
QString NamedClipboardFormat();

// The workflow's engine's named styles and textures go with it.
QByteArray SaveDocument(const TWorkflow &workflow);
// Written atomically; raises AppError when the file cannot be written.
void SaveDocumentToFile(const TWorkflow &workflow, const QString &fileName);

// Reads a document into the workflow. Unreadable markup raises AppError before
// anything changes; a failure inside the diagram (a style named by "inherit"
// that does not exist, nesting too deep) raises AppError too, and what was read
// up to it stays, with at least one layer, one of them active. Returns the notes
// about skipped content (unknown object classes).
// The document's named styles and textures are read into the workflow's style
// manager first; a named style the manager already has takes the document's
// definition, or with KeepNamedStyles stays as it is. With ExactNamedStyles the
// document's named styles and textures are all the diagram keeps (a whole
// document shown anew: loading into the control, undo and redo).
enum StyleMode { ReplaceNamedStyles, KeepNamedStyles, ExactNamedStyles };
QStringList LoadDocument(TWorkflow &workflow, const QByteArray &bytes, const QString &sourceName = QString(),
                         StyleMode styles = ReplaceNamedStyles);
QStringList LoadDocumentFromFile(TWorkflow &workflow, const QString &fileName);

// The clipboard payload, and reading one back (false when data holds none).
QMimeData *CreateMimeData(const TWorkflow &workflow);
// Puts a document on mime data under both formats.
void SetPayload(QMimeData &data, const QByteArray &document);
bool HasDocument(const QMimeData *data);
QByteArray DocumentBytes(const QMimeData *data);

} // namespace WmlDocument
