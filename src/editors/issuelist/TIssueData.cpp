/*
 * Supplies the fixed display names behind an issue's numeric type, status and closure fields, plus
 * a lookup into them that stays in bounds.
 */
#include "TIssueData.h"

const QStringList &IssueTypeNames()
{
    // Built once on first call and then shared. Stored numbers are positions in this list, so
    // inserting or reordering entries changes what saved issues mean.
    static const QStringList names{
        QStringLiteral("Bug report"), QStringLiteral("Feature request"), QStringLiteral("Enhancement"),
        QStringLiteral("Task"), QStringLiteral("Work request"), QStringLiteral("Information request"),
        QStringLiteral("Change request"), QStringLiteral("Requirement"), QStringLiteral("Idea")};
    return names;
}

const QStringList &IssueStatusNames()
{
    static const QStringList names{QStringLiteral("New"), QStringLiteral("On hold"), QStringLiteral("Implemented"),
                                   QStringLiteral("QA"), QStringLiteral("Completed"), QStringLiteral("Verified")};
    return names;
}

const QStringList &IssueClosureNames()
{
    static const QStringList names{
        QStringLiteral("None"), QStringLiteral("Could not duplicate"), QStringLiteral("Documentation problem"),
        QStringLiteral("Existing problem"), QStringLiteral("Fixed"), QStringLiteral("New problem"),
        QStringLiteral("Not relevant"), QStringLiteral("Query"), QStringLiteral("User problem"),
        QStringLiteral("Will not be fixed"), QString()};
    return names;
}

QString IssueName(const QStringList &names, int index)
{
    // An index out of range yields an empty string; for example, closure 10 gives the final empty
    // entry, and 11 gives an empty string too.
    return index >= 0 && index < names.size() ? names.at(index) : QString();
}
