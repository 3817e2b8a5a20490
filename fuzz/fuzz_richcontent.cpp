// The stored form of rich-text pages: a page that is no page is an error, and a
// page that decodes encodes to bytes that decode to the same items.
#include "AppError.h"
#include "FuzzSupport.h"
#include "RichContentCodec.h"

#include "SamplePage.h"

#include <QFile>
#include <QGuiApplication>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    // tools/fuzz asks for a seed: the test suite's page with every kind of content.
    const QString seedDir = qEnvironmentVariable("TW_FUZZ_WRITE_SEED");
    if (!seedDir.isEmpty()) {
        QFile seed(seedDir + QStringLiteral("/sample-page"));
        const bool ok = seed.open(QIODevice::WriteOnly) && seed.write(EncodeRichItems(SamplePage::items())) > 0
                        && seed.flush();
        seed.close(); // exit() destroys no local object
        std::exit(ok ? 0 : 1);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        const RichItemList items = DecodeRichItems(fuzzBytes(data, size));
        const QByteArray written = EncodeRichItems(items);
        FUZZ_CHECK(EncodeRichItems(DecodeRichItems(written)) == written);
    } catch (const AppError &) {
    }
    return 0;
}
