/*
 * Advances a TTextScanner forward only and hands each requested line out as UTF-8: UTF-8 lines
 * stay as they are and Latin-1 lines with bytes beyond ASCII are converted.
 */
#include "TSequentialLines.h"

#include "HashUnit.h"

bool TSequentialLines::open(const QString &path, TTextEncoding encoding, QString *error)
{
    m_encoding = encoding;
    m_atEnd = false;
    return m_scanner.open(path, error);
}

QByteArray TSequentialLines::lineUtf8(qint64 index)
{
    while (!m_atEnd && m_scanner.lineIndex() < index) {
        if (!m_scanner.nextLine(m_current))
            m_atEnd = true;
    }
    if (m_atEnd || m_scanner.lineIndex() != index)
        return {};
    QByteArrayView bytes = m_current;
    if (m_encoding != TTextEncoding::Latin1)
        return QByteArray::fromRawData(bytes.data(), bytes.size());
    QByteArray text;
    if (index == 0 && m_scanner.startsWithBom())
        text = QByteArray("\xEF\xBB\xBF") + bytes.toByteArray();
    else
        text = bytes.toByteArray();
    if (IsAsciiBytes(text.constData(), text.size()))
        return text;
    return QString::fromLatin1(text).toUtf8();
}
