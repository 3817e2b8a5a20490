#include "DiagramContent.h"

#include "AppError.h"
#include "InputFile.h"
#include "TWorkflowEngineCore.h"
#include "WmlDocument.h"

#include <QCoreApplication>

namespace DiagramContent {

ReadResult Read(const QString &fileName)
{
    ReadResult result;
    QString reason;
    switch (ReadInputFile(fileName, result.bytes, &reason)) {
    case InputFileStatus::Missing: return result;
    case InputFileStatus::Failed:
        throw AppError(QCoreApplication::translate("Diagram", "%1 %2.").arg(fileName, reason));
    case InputFileStatus::Ok: break;
    }
    result.exists = true;
    // Any error of the document counts: a diagram read only in part would be
    // saved back without the rest.
    TWorkflowEngineCore scratch;
    scratch.SetDocumentFileName(fileName);
    WmlDocument::LoadDocument(*scratch.RootWorkflow(), result.bytes, fileName);
    return result;
}

} // namespace DiagramContent
