#pragma once

#include "TTaskData.h"
#include <QByteArray>
#include <QString>

#include <memory>

// The "tasks" content file of a task list: one "task" element per task, sub-tasks
// nested inside their parent after its own fields.
class TaskListContent
{
public:
    // The tree under a fresh root node. Raises AppError (naming the file and line)
    // when the file cannot be read or parsed; a missing file is the caller's matter.
    static std::unique_ptr<TTaskNode> load(const QString &fileName);
    static std::unique_ptr<TTaskNode> parse(const QByteArray &bytes, const QString &sourceName);
    static QByteArray toBytes(const TTaskNode &root);
    // Writes atomically; raises AppError on failure.
    static void save(const TTaskNode &root, const QString &fileName);
};
