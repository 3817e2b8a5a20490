/*
 * Keeps the fixed list of task status names, and counts the tasks under a task tree node.
 */
#include "TTaskData.h"

const QStringList &TaskStatusNames()
{
    static const QStringList names{QStringLiteral("Not started"), QStringLiteral("Started"),
                                   QStringLiteral("In progress"), QStringLiteral("Completed"),
                                   QStringLiteral("Bug report")};
    return names;
}

int TTaskNode::count() const
{
    int n = 0;
    // Each child adds itself plus all of its descendants. For example, two children, one of which
    // has three sub-tasks, give 5.
    for (const auto &c : children)
        n += 1 + c->count();
    return n;
}
