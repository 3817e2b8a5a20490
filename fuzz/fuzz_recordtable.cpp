// The record table (worklists, roadmaps, documents): a damaged file is an error
// with a message, and a table that loads saves to bytes that load to the same table.
#include "AppError.h"
#include "FuzzSupport.h"
#include "RecordTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        const RecordTable table = RecordTable::fromBytes(fuzzBytes(data, size), QStringLiteral("fuzz"));
        const QByteArray written = table.toBytes();
        const RecordTable again = RecordTable::fromBytes(written, QStringLiteral("again"));
        FUZZ_CHECK(again.toBytes() == written);
    } catch (const AppError &) {
    }
    return 0;
}
