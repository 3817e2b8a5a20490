#include "TTextFile.h"

#include "HashUnit.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstring>

namespace {

bool isValidUtf8(const unsigned char *p, qsizetype n)
{
    return QByteArrayView(reinterpret_cast<const char *>(p), n).isValidUtf8();
}

QByteArray lineBreakBytes(TLineBreak lineBreak)
{
    switch (lineBreak) {
    case TLineBreak::CRLF:
        return QByteArrayLiteral("\r\n");
    case TLineBreak::CR:
        return QByteArrayLiteral("\r");
    case TLineBreak::LF:
        break;
    }
    return QByteArrayLiteral("\n");
}

} // namespace

void TTextFile::clear()
{
    m_fileName.clear();
    m_lastModified = {};
    m_data.clear();
    m_starts.assign(1, 0);
    m_encoding = TTextEncoding::Utf8;
    m_lineBreak = TLineBreak::LF;
    m_finalBreak = false;
    m_mixed = false;
    m_textStart = 0;
}

bool TTextFile::load(const QString &path, QString *error)
{
    clear();
    QFileInfo info(path);
    if (info.isDir()) {
        if (error)
            *error = QStringLiteral("\"%1\" is a folder, not a file").arg(path);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    if (file.size() > MaxFileSize) {
        if (error)
            *error = QStringLiteral("\"%1\" is too large to compare").arg(path);
        return false;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("cannot read \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    if (!setBytes(std::move(bytes), error))
        return false;
    m_fileName = path;
    m_lastModified = info.lastModified();
    return true;
}

bool TTextFile::setBytes(QByteArray bytes, QString *error)
{
    const QString keepName = m_fileName;
    clear();
    if (bytes.size() > MaxFileSize) {
        if (error)
            *error = QStringLiteral("the file is too large to compare");
        return false;
    }
    m_data = std::move(bytes);
    const auto *p = reinterpret_cast<const unsigned char *>(m_data.constData());
    const quint32 n = quint32(m_data.size());

    const bool bom = n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF;
    if (bom && isValidUtf8(p + 3, n - 3)) {
        m_encoding = TTextEncoding::Utf8Bom;
        m_textStart = 3;
    } else if (isValidUtf8(p, n)) {
        m_encoding = TTextEncoding::Utf8;
    } else {
        m_encoding = TTextEncoding::Latin1;
    }

    m_starts.clear();
    quint64 lf = 0, crlf = 0, cr = 0;
    quint32 i = m_textStart;
    if (i < n)
        m_starts.push_back(i);
    if (!std::memchr(p + i, '\r', n - i)) {
        // The common case: LF only, found with memchr.
        while (i < n) {
            const void *hit = std::memchr(p + i, '\n', n - i);
            if (!hit)
                break;
            i = quint32(static_cast<const unsigned char *>(hit) - p) + 1;
            ++lf;
            if (i < n)
                m_starts.push_back(i);
        }
    } else {
        while (i < n) {
            const unsigned char c = p[i];
            if (c == '\n' || c == '\r') {
                if (c == '\r' && i + 1 < n && p[i + 1] == '\n') {
                    ++crlf;
                    ++i;
                } else if (c == '\r') {
                    ++cr;
                } else {
                    ++lf;
                }
                if (i + 1 < n)
                    m_starts.push_back(i + 1);
            }
            ++i;
        }
    }
    m_starts.push_back(n);
    m_finalBreak = n > m_textStart && (p[n - 1] == '\n' || p[n - 1] == '\r');
    m_mixed = (lf != 0) + (crlf != 0) + (cr != 0) > 1;
    if (crlf >= lf && crlf >= cr && crlf > 0)
        m_lineBreak = TLineBreak::CRLF;
    else if (cr > lf)
        m_lineBreak = TLineBreak::CR;
    else
        m_lineBreak = TLineBreak::LF;
    m_fileName = keepName;
    return true;
}

QByteArrayView TTextFile::lineBytes(qsizetype i) const
{
    const quint32 start = m_starts[size_t(i)];
    quint32 end = m_starts[size_t(i) + 1];
    const char *d = m_data.constData();
    // Strip the line break that ends the line (the last line may have none).
    if (end > start && (d[end - 1] == '\n' || d[end - 1] == '\r')) {
        if (d[end - 1] == '\n' && end - 1 > start && d[end - 2] == '\r')
            end -= 2;
        else
            end -= 1;
    }
    return QByteArrayView(d + start, qsizetype(end - start));
}

QString TTextFile::lineText(qsizetype i) const
{
    const QByteArrayView bytes = lineBytes(i);
    return m_encoding == TTextEncoding::Latin1 ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes);
}

QByteArray TTextFile::lineUtf8(qsizetype i) const
{
    const QByteArrayView bytes = lineBytes(i);
    if (m_encoding != TTextEncoding::Latin1 || IsAsciiBytes(bytes.data(), bytes.size()))
        return bytes.toByteArray();
    return QString::fromLatin1(bytes).toUtf8();
}

QStringList TTextFile::lines() const
{
    QStringList result;
    result.reserve(lineCount());
    for (qsizetype i = 0; i < lineCount(); ++i)
        result.append(lineText(i));
    return result;
}

std::vector<quint32> TTextFile::hashLines(bool ignoreCase, bool ignoreBlanks) const
{
    std::vector<quint32> hashes(static_cast<size_t>(lineCount()));
    const bool latin1 = m_encoding == TTextEncoding::Latin1;
    for (qsizetype i = 0; i < lineCount(); ++i) {
        const QByteArrayView bytes = lineBytes(i);
        hashes[size_t(i)] = HashLineBytes(bytes.data(), bytes.size(), latin1, ignoreCase, ignoreBlanks);
    }
    return hashes;
}

bool TTextFile::save(const QString &path, const QStringList &lines, QString *error) const
{
    return save(path, lines, m_encoding, m_lineBreak, m_finalBreak, error);
}

bool TTextFile::save(const QString &path, const QStringList &lines, TTextEncoding encoding,
                     TLineBreak lineBreak, bool finalLineBreak, QString *error)
{
    const QByteArray eol = lineBreakBytes(lineBreak);
    QByteArray out;
    if (encoding == TTextEncoding::Utf8Bom)
        out.append("\xEF\xBB\xBF");
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (encoding == TTextEncoding::Latin1) {
            for (QChar c : line) {
                if (c.unicode() > 0xFF) {
                    if (error)
                        *error = QStringLiteral("line %1 holds characters that cannot be saved in %2")
                                     .arg(i + 1)
                                     .arg(encodingName(encoding));
                    return false;
                }
            }
            out.append(line.toLatin1());
        } else {
            out.append(line.toUtf8());
        }
        if (i + 1 < lines.size() || finalLineBreak)
            out.append(eol);
    }

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("cannot write \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

QString TTextFile::encodingName(TTextEncoding encoding)
{
    switch (encoding) {
    case TTextEncoding::Utf8Bom:
        return QStringLiteral("UTF-8 with BOM");
    case TTextEncoding::Latin1:
        return QStringLiteral("Latin-1");
    case TTextEncoding::Utf8:
        break;
    }
    return QStringLiteral("UTF-8");
}
