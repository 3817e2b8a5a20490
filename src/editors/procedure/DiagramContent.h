#pragma once

#include <QByteArray>
#include <QString>

// The content file of a procedure or package: one WML diagram document.
namespace DiagramContent {

struct ReadResult
{
    bool exists = false; // false: no content file yet (a new item)
    QByteArray bytes;    // a document that reads as a diagram
};

// Reads and checks a content file: it must be a regular file that reads as a
// diagram without error (a scratch diagram reads it, so this may run on any
// thread). Raises AppError naming the reason otherwise; a missing file is no error.
ReadResult Read(const QString &fileName);

} // namespace DiagramContent
