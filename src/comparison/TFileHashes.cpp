#include "TFileHashes.h"

#include "HashUnit.h"
#include "TDiff.h"
#include "TTextScanner.h"

#include <QFileInfo>

#include <algorithm>

bool TFileHashes::compute(const QString &path, bool ignoreCase, bool ignoreBlanks, QString *error)
{
    Hashes.clear();
    Encoding = TTextEncoding::Utf8;
    TTextScanner scanner;
    if (!scanner.open(path, error))
        return false;
    const QFileInfo info(path);
    LastModified = info.lastModified();
    // A file never holds more lines than bytes + 1; the reserved but unused part of
    // this bound is never touched and costs no memory.
    Hashes.reserve(size_t(std::min<qint64>(info.size() + 1, qint64(TDiff::MaxDLimit) + 1)));

    bool utf8 = true;
    std::vector<qint32> nonAscii;
    QByteArrayView line;
    while (scanner.nextLine(line)) {
        // The limit is checked before the line is stored, so Hashes never grows past
        // TDiff::MaxDLimit entries.
        if (scanner.lineIndex() >= TDiff::MaxDLimit) {
            if (error)
                *error = QStringLiteral("\"%1\" holds too many lines to compare").arg(path);
            return false;
        }
        // Indexes are still recorded after UTF-8 has been ruled out, because the Latin-1 pass
        // needs every non-ASCII line.
        if (!IsAsciiBytes(line.data(), line.size())) {
            nonAscii.push_back(qint32(scanner.lineIndex()));
            if (utf8 && !line.isValidUtf8())
                utf8 = false;
        }
        // The third argument is false in this pass and true in the Latin-1 pass below.
        Hashes.push_back(HashLineBytes(line.data(), line.size(), false, ignoreCase, ignoreBlanks));
    }
    if (scanner.failed()) {
        if (error)
            *error = QStringLiteral("cannot read \"%1\": %2").arg(path, scanner.errorString());
        return false;
    }
    if (utf8) {
        Encoding = scanner.startsWithBom() ? TTextEncoding::Utf8Bom : TTextEncoding::Utf8;
        return true;
    }

    // Not UTF-8: read as Latin-1, the byte-order mark (if any) being plain text.
    Encoding = TTextEncoding::Latin1;
    const bool bom = scanner.startsWithBom();
    TTextScanner again;
    if (!again.open(path, error))
        return false;
    size_t next = 0;
    // Stops reading once every listed line has been rehashed, and the line-0 condition also makes
    // sure a file with a byte-order mark has its first line read.
    while (next < nonAscii.size() || (bom && again.lineIndex() < 0)) {
        if (!again.nextLine(line))
            break;
        const qint64 i = again.lineIndex();
        QByteArray withBom;
        QByteArrayView bytes = line;
        if (i == 0 && bom) {
            withBom = QByteArray("\xEF\xBB\xBF") + line.toByteArray();
            bytes = withBom;
        }
        const bool listed = next < nonAscii.size() && nonAscii[next] == i;
        if (listed)
            ++next;
        if (listed || (i == 0 && bom))
            Hashes[size_t(i)] = HashLineBytes(bytes.data(), bytes.size(), true, ignoreCase, ignoreBlanks);
    }
    if (again.failed()) {
        if (error)
            *error = QStringLiteral("cannot read \"%1\": %2").arg(path, again.errorString());
        return false;
    }
    return true;
}
