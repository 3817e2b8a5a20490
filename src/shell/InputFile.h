#pragma once

#include <QByteArray>
#include <QString>

// Reading a file that comes from outside: a project folder under version control
// may hold anything a bad merge or a hostile repository puts there. Only regular
// files are read (a symbolic link is followed to its target), never more than a
// limit, and a FIFO or device is refused without being read, so it can neither
// block nor flood the reader.
enum class InputFileStatus { Ok, Missing, Failed };

// The largest file the readers of project files accept.
constexpr qint64 MaxInputFileSize = qint64(256) << 20;

// Reads the whole of fileName into bytes. On anything but Ok, reason (when given)
// says why in a few words: "does not exist", "is a directory", "permission denied",
// "is not a regular file", "is larger than 256 MiB", ...
InputFileStatus ReadInputFile(const QString &fileName, QByteArray &bytes, QString *reason = nullptr,
                              qint64 limit = MaxInputFileSize);
