#pragma once

#include "TIssueData.h"
#include <QByteArray>
#include <QString>

#include <vector>

// The "issues" content file of an issue list: one "issue" element per issue.
class IssueListContent
{
public:
    // Raises AppError (naming the file and line) when the file cannot be read or parsed.
    static std::vector<TIssueData> load(const QString &fileName);
    static std::vector<TIssueData> parse(const QByteArray &bytes, const QString &sourceName);
    static QByteArray toBytes(const std::vector<TIssueData> &issues);
    // Writes atomically; raises AppError on failure.
    static void save(const std::vector<TIssueData> &issues, const QString &fileName);
};
