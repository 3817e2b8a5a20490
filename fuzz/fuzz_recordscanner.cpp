// The record scanner: the fast scanner of files in the program's own layout and the
// general XML reader must give the same records and refuse the same files.
#include "FuzzSupport.h"
#include "RecordScanner.h"

#include <QStringList>

namespace {

QStringList scan(const QByteArray &bytes, RecordScanner::Mode mode, RecordScanner::Result &result)
{
    QStringList records;
    result = RecordScanner::scan(
        bytes,
        [&records](int record, const QList<RecordScanner::Field> &fields) {
            FUZZ_CHECK(record == records.size() + 1);
            QString text;
            for (const RecordScanner::Field &f : fields)
                text += f.name + QLatin1Char('=') + f.text + QLatin1Char('\n');
            records.append(text);
        },
        [&records] { records.clear(); }, mode);
    return records;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    RecordScanner::Result fast, general;
    const QStringList a = scan(bytes, RecordScanner::Auto, fast);
    const QStringList b = scan(bytes, RecordScanner::GeneralReaderOnly, general);
    FUZZ_CHECK(fast.status == general.status);
    FUZZ_CHECK(fast.error == general.error);
    FUZZ_CHECK(a == b);
    return 0;
}
