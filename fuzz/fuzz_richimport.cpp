// Foreign rich text pasted or dropped into a page (RTF, HTML): any bytes give an
// error or items that the page format stores and reads back unchanged.
#include "AppError.h"
#include "FuzzSupport.h"
#include "RichContentCodec.h"
#include "RichImport.h"
#include "RichStyleSheet.h"

#include <QGuiApplication>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the reader, so one corpus serves both.
    const QByteArray bytes = fuzzBytes(data + 1, size - 1);
    RichStyleSheet sheet;
    RichItemList items;
    try {
        if (data[0] & 1)
            items = RichImport::fromHtml(QString::fromUtf8(bytes), sheet, 0, 0);
        else
            items = RichImport::fromRtf(bytes, sheet, 0, 0);
    } catch (const AppError &) {
        return 0;
    }
    const QByteArray written = EncodeRichItems(items);
    try {
        FUZZ_CHECK(EncodeRichItems(DecodeRichItems(written)) == written);
    } catch (const AppError &error) {
        std::fprintf(stderr, "imported items do not read back: %s\n", qPrintable(error.message()));
        FUZZ_CHECK(false);
    }
    return 0;
}
