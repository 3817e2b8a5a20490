#include "WmlDocument.h"

#include "AppError.h"
#include "TWorkflow.h"
#include "TWorkflowEngineCore.h"
#include "TWorkflowLayer.h"
#include "TWorkflowLayerCollection.h"
#include "TWorkflowStyleManager.h"
#include "WmlDom.h"
#include "WmlReadContext.h"
#include "WmlWriter.h"
#include "XmlDocument.h"

#include <QCoreApplication>
#include <QMimeData>
#include <atomic>

namespace WmlDocument {

QString MimeType()
{
    return QStringLiteral("application/x-tarnwell-wml");
}

QString ClipboardDescription()
{
    return QStringLiteral("WML FORMAT");
}

QString NamedClipboardFormat()
{
    return QStringLiteral("application/x-qt-windows-mime;value=\"%1\"").arg(ClipboardDescription());
}

QByteArray SaveDocument(const TWorkflow &workflow)
{
    // Documents of one diagram tend to keep their size; starting with room for the
    // last one saves growing the buffer step by step.
    static std::atomic<qsizetype> lastSize{0};
    WmlWriter w(lastSize.load(std::memory_order_relaxed) + 4096);
    w.StartElement("wml");
    w.AttributeRaw("wmlversion", QStringLiteral("1.0"));
    if (const TWorkflowEngineCore *engine = workflow.Engine())
        engine->Styles()->SaveToXml(w);
    workflow.SaveToXml(w);
    w.EndElement();
    QByteArray bytes = w.Take();
    lastSize.store(bytes.size(), std::memory_order_relaxed);
    return bytes;
}

void SaveDocumentToFile(const TWorkflow &workflow, const QString &fileName)
{
    WriteFileAtomically(fileName, SaveDocument(workflow));
}

QStringList LoadDocument(TWorkflow &workflow, const QByteArray &bytes, const QString &sourceName, StyleMode styles)
{
    const WmlDom dom = WmlDom::Parse(bytes, sourceName.isEmpty() ? QStringLiteral("WML") : sourceName);
    const WmlElement root = dom.Root();
    if (!root.nameIs("wml"))
        throw AppError(QCoreApplication::translate("Workflow", "%1 is not a diagram document.")
                           .arg(sourceName.isEmpty() ? QStringLiteral("WML") : sourceName));
    WmlReadContext context;
    try {
        // Objects inherit from the named styles and fill with the textures, so those come first.
        if (TWorkflowEngineCore *engine = workflow.Engine())
            engine->Styles()->LoadFromXml(root, styles == KeepNamedStyles    ? TWorkflowStyleManager::smKeepExisting
                                                : styles == ExactNamedStyles ? TWorkflowStyleManager::smExact
                                                                             : TWorkflowStyleManager::smReplace);
        workflow.LoadFromXml(root, context);
    } catch (...) {
        // What was read stays; the workflow still needs a layer to work on.
        TWorkflowLayerCollection *layers = workflow.Layers();
        if (layers->Count() == 0)
            layers->AddLayer()->SetName(QStringLiteral("Background"));
        if (!workflow.ActiveLayer())
            workflow.SetActiveLayer(layers->Item(0));
        throw;
    }
    return context.warnings;
}

QStringList LoadDocumentFromFile(TWorkflow &workflow, const QString &fileName)
{
    // Only a regular file of bounded size is read: a device or FIFO in a project
    // folder must neither block nor flood the reader.
    const QByteArray bytes = ReadXmlFile(fileName);
    // Texture file names are relative to the document they belong to.
    TWorkflowEngineCore *engine = workflow.Engine();
    if (engine && engine->RootWorkflow() == &workflow)
        engine->SetDocumentFileName(fileName);
    return LoadDocument(workflow, bytes, fileName);
}

QMimeData *CreateMimeData(const TWorkflow &workflow)
{
    auto *data = new QMimeData;
    SetPayload(*data, SaveDocument(workflow));
    return data;
}

void SetPayload(QMimeData &data, const QByteArray &document)
{
    data.setData(MimeType(), document);
    data.setData(NamedClipboardFormat(), document);
}

bool HasDocument(const QMimeData *data)
{
    return data && (data->hasFormat(MimeType()) || data->hasFormat(NamedClipboardFormat()));
}

QByteArray DocumentBytes(const QMimeData *data)
{
    if (!data)
        return QByteArray();
    if (data->hasFormat(MimeType()))
        return data->data(MimeType());
    return data->hasFormat(NamedClipboardFormat()) ? data->data(NamedClipboardFormat()) : QByteArray();
}

} // namespace WmlDocument
