#pragma once

#include "TIssueData.h"
#include "XmlDocument.h"

#include <vector>

// The "issues" content file of an issue list: one "issue" element per issue.
class IssueListContent
{
public:
    // Raises AppError (naming the file and line) when the file cannot be read or parsed.
    static std::vector<TIssueData> load(const QString &fileName);
    static std::vector<TIssueData> fromDocument(const XmlDocument &doc);
    static XmlDocument toDocument(const std::vector<TIssueData> &issues);
    // Writes atomically; raises AppError on failure.
    static void save(const std::vector<TIssueData> &issues, const QString &fileName);
};
