// The merge driver: three versions of a project file (split at NUL bytes: base,
// ours, theirs) merged by their kind. Whatever the versions hold, the merge ends,
// and a result it gives for XML versions is well-formed XML again.
#include "AppError.h"
#include "FuzzSupport.h"
#include "ProjectFileMerge.h"
#include "XmlDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = fuzzBytes(data, size).split('\0');
    const QByteArray base = parts.value(0), ours = parts.value(1), theirs = parts.value(2);
    const FileMergeResult r = MergeProjectFile(base, ours, theirs);
    if (r.status == FileMergeResult::Unreadable) {
        FUZZ_CHECK(r.bytes.isEmpty() && !r.error.isEmpty());
        return 0;
    }
    FUZZ_CHECK(r.status == (r.conflicts.isEmpty() ? FileMergeResult::Clean : FileMergeResult::Conflicts));
    // A merge that had to read both sides as XML writes XML that reads again.
    if (ours != theirs && base != ours && base != theirs && ours.trimmed().startsWith('<') && theirs.trimmed().startsWith('<')
        && r.bytes != ours) {
        try {
            XmlDocument::parse(r.bytes, QStringLiteral("merged"));
        } catch (const AppError &) {
            FUZZ_CHECK(!"the merged file does not read as XML");
        }
    }
    return 0;
}
