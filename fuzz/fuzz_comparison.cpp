// Duoscan's text loading and comparison: any two files load, compare and align,
// and the change list turns file 1 into file 2; read as a stream, in small pieces,
// a file gives the lines and hashes it gives loaded whole; the unified diff of the
// two is made. The input is "file 1, a split marker, file 2" (without the marker it
// is cut in the middle); its length picks the comparison options.
#include "FuzzSupport.h"
#include "TDiff.h"
#include "TDiffRows.h"
#include "TStreamedText.h"
#include "TTextFile.h"
#include "TUnifiedDiff.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace {

// The marker's own newlines go with it, so file 1 loses the newline before the marker and file 2
// starts on the line after it.
const QByteArray SplitMarker("\n=====FUZZ-SPLIT=====\n");

QString scratchFile(int n)
{
    // Built once per process. The process id keeps concurrent fuzzing processes apart, and
    // memory-backed /dev/shm is used when it exists.
    static const QString folder = [] {
        const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        const QString f = QStringLiteral("%1/tw-fuzz-comparison-%2").arg(base).arg(::getpid());
        QDir().mkpath(f);
        return f;
    }();
    return QStringLiteral("%1/file%2").arg(folder).arg(n);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // Truncate keeps a shorter input from leaving behind the tail of the previous run's file; a
    // short write counts as a failure.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    qsizetype split = bytes.indexOf(SplitMarker);
    // Without a marker the input is halved and the odd byte goes to file 2: 5 bytes give 2 and 3.
    const QByteArray one = split < 0 ? bytes.left(bytes.size() / 2) : bytes.left(split);
    const QByteArray two = split < 0 ? bytes.mid(bytes.size() / 2) : bytes.mid(split + SplitMarker.size());
    // The low two bits of the length pick the options: a length of 6 gives ignoreCase off and
    // ignoreBlanks on.
    const bool ignoreCase = size & 1, ignoreBlanks = size & 2;

    TTextFile file1, file2;
    // A scratch file that cannot be written says nothing about the code under test, so the input
    // is skipped.
    if (!writeFile(scratchFile(1), one) || !writeFile(scratchFile(2), two))
        return 0;
    QString error;
    FUZZ_CHECK(file1.load(scratchFile(1), &error));
    FUZZ_CHECK(file2.load(scratchFile(2), &error));
    for (qsizetype i = 0; i < file1.lineCount(); ++i)
        file1.lineText(i);
    const std::vector<quint32> h1 = file1.hashLines(ignoreCase, ignoreBlanks);
    const std::vector<quint32> h2 = file2.hashLines(ignoreCase, ignoreBlanks);
    FUZZ_CHECK(qsizetype(h1.size()) == file1.lineCount() && qsizetype(h2.size()) == file2.lineCount());

    for (int n = 1; n <= 2; ++n) {
        const TTextFile &whole = n == 1 ? file1 : file2;
        TTextLoadOptions options;
        options.Hash = true;
        options.IgnoreCase = ignoreCase;
        options.IgnoreBlanks = ignoreBlanks;
        // Both constructor values come from the length, so different inputs vary the piece sizes:
        // a length of 6 gives 7 and 2.
        TStreamedText streamed(1 + qsizetype(size % 7), 1 + qsizetype(size % 5));
        FUZZ_CHECK(streamed.scan(scratchFile(n), options, &error));
        if (!streamed.needsWholeFile()) {
            FUZZ_CHECK(streamed.hashes() == (n == 1 ? h1 : h2));
            TStreamedText::Reader reader(streamed);
            // Every third line is gathered from the reader's pieces and must equal the same line
            // of the whole-file load.
            for (qsizetype i = 0; i < whole.lineCount(); i += 3) {
                QByteArray utf8;
                FUZZ_CHECK(reader.utf8(i, [&](QByteArrayView piece) { utf8 += piece; }));
                FUZZ_CHECK(utf8 == whole.lineUtf8(i));
            }
        }
    }
    TUnifiedOptions unified;
    unified.Context = int(size % 4);
    unified.IgnoreCase = ignoreCase;
    unified.IgnoreBlanks = ignoreBlanks;
    const QByteArray patch = TUnifiedDiff::text({QStringLiteral("a/one"), {}, one, true}, {QStringLiteral("b/two"), {}, two, true}, unified);
    // Either ignore option can make different texts equal, so an empty patch is tied to equal
    // inputs only when both options are off.
    FUZZ_CHECK(patch.isEmpty() == (one == two) || ignoreCase || ignoreBlanks);

    TDiff diff;
    FUZZ_CHECK(diff.Compare(h1.data(), h2.data(), qint32(h1.size()), qint32(h2.size())));

    // Replaying the changes on file 1 gives file 2.
    std::vector<quint32> result;
    qint32 pos1 = 0;
    // Example: a,b,c against a,x,c gives a modify at Pos1 1, Pos2 1, count 1; the loop copies a,
    // adds x, skips b, and the tail copy adds c.
    for (const TDiffChange &c : diff.Changes()) {
        // Changes must come in file 1 order, must not overlap lines already consumed, and must
        // never be empty.
        FUZZ_CHECK(c.Pos1 >= pos1 && c.Count > 0);
        while (pos1 < c.Pos1)
            result.push_back(h1[size_t(pos1++)]);
        switch (c.Kind) {
        case dkAdd:
            for (qint32 k = 0; k < c.Count; ++k)
                result.push_back(h2.at(size_t(c.Pos2 + k)));
            break;
        case dkDelete:
            pos1 += c.Count;
            break;
        case dkModify:
            for (qint32 k = 0; k < c.Count; ++k)
                result.push_back(h2.at(size_t(c.Pos2 + k)));
            pos1 += c.Count;
            break;
        }
        FUZZ_CHECK(pos1 <= qint32(h1.size()));
    }
    while (pos1 < qint32(h1.size()))
        result.push_back(h1[size_t(pos1++)]);
    FUZZ_CHECK(result == h2);

    for (bool diffsOnly : {false, true}) {
        TDiffRows rows;
        rows.build(diff.Changes(), qint32(h1.size()), qint32(h2.size()), diffsOnly);
        qint64 left = 0, right = 0;
        for (const TDiffRow &r : rows.rows()) {
            left += r.hasLeft();
            right += r.hasRight();
            FUZZ_CHECK(!r.hasLeft() || r.Line1 < qint32(h1.size()));
            FUZZ_CHECK(!r.hasRight() || r.Line2 < qint32(h2.size()));
        }
        // Only the full view must show every line of both files; the diffs-only view may leave
        // equal lines out.
        if (!diffsOnly)
            FUZZ_CHECK(left == qint64(h1.size()) && right == qint64(h2.size()));
    }
    return 0;
}
