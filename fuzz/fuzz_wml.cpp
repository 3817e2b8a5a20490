// Diagram documents (procedures, packages, the clipboard payload): any bytes read
// into a scratch engine end in an error or a diagram that draws, and what we write
// reads back and writes again to the same bytes.
#include "AppError.h"
#include "FuzzSupport.h"
#include "TWorkflowEngineCore.h"
#include "TWorkflowRenderer.h"
#include "WmlDocument.h"

#include <QGuiApplication>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TWorkflowEngineCore engine;
    try {
        WmlDocument::LoadDocument(*engine.RootWorkflow(), fuzzBytes(data, size), QStringLiteral("fuzz"));
    } catch (const AppError &) {
        return 0; // a failed read may leave half a diagram; the program reads into a scratch engine
    }
    // Hostile geometry, styles and text must draw without a crash or a huge allocation.
    TWorkflowPaintOptions options;
    const QImage picture = TWorkflowRenderer::RenderImage(engine, *engine.RootWorkflow(), {0, 0, 320, 240}, 0.5, options);
    FUZZ_CHECK(!picture.isNull());

    const QByteArray written = WmlDocument::SaveDocument(*engine.RootWorkflow());
    TWorkflowEngineCore again;
    try {
        WmlDocument::LoadDocument(*again.RootWorkflow(), written, QStringLiteral("again"));
    } catch (const AppError &error) {
        std::fprintf(stderr, "written document does not read back: %s\n", qPrintable(error.message()));
        FUZZ_CHECK(false);
    }
    FUZZ_CHECK(WmlDocument::SaveDocument(*again.RootWorkflow()) == written);
    return 0;
}
