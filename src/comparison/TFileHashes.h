#pragma once

#include "TTextFile.h"

#include <QDateTime>
#include <QString>

#include <vector>

// The line hashes of a file computed by streaming it, plus what was learnt about
// its encoding. Non-ASCII lines are hashed as UTF-8 first; when the file turns out
// not to be UTF-8 those lines are hashed again as Latin-1 in a second pass.
struct TFileHashes
{
    std::vector<quint32> Hashes;
    TTextEncoding Encoding = TTextEncoding::Utf8;
    QDateTime LastModified;

    bool compute(const QString &path, bool ignoreCase, bool ignoreBlanks, QString *error = nullptr);
};
