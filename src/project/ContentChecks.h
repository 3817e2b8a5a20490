#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <functional>

// Reads one item's content file the way its editor page would and says what it
// holds ("3 books, 12 topics") and what is wrong inside it. Used by the project
// checker; changes nothing.
namespace ContentChecks {

struct Findings
{
    // What the file holds, short: "4 tasks", "2 layers, 14 objects"; "empty" for a file of no bytes.
    QString summary;
    // Problems inside a file that could be read, one line each, without the file's name.
    QStringList problems;
};

// Which GUID references resolve. An empty function means the collection could
// not be read: its references are checked for form only.
struct References
{
    std::function<bool(const QUuid &)> isMilestone;
    std::function<bool(const QUuid &)> isParticipant;
};

// Whether the checker reads the content of items with this editor class.
bool Knows(const QString &editorClass);

// Reads bytes as the content of an item with that editor class. Raises AppError
// when the file is not well-formed, is of another kind or its reading fails.
Findings Check(const QString &editorClass, const QByteArray &bytes, const QString &sourceName,
               const References &references);

} // namespace ContentChecks
