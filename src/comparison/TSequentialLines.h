#pragma once

#include "TTextFile.h"
#include "TTextScanner.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Hands out the lines of a file in increasing order as UTF-8, skipping the lines
// in between; used to write a report without loading the files.
class TSequentialLines
{
public:
    bool open(const QString &path, TTextEncoding encoding, QString *error = nullptr);
    // Line index as UTF-8; index must not go backwards. Empty past the end. The
    // result may share the reader's buffer: use it before the next call.
    QByteArray lineUtf8(qint64 index);
    bool failed() const { return m_scanner.failed(); }

private:
    TTextScanner m_scanner;
    TTextEncoding m_encoding = TTextEncoding::Utf8;
    QByteArrayView m_current;
    bool m_atEnd = false;
};
