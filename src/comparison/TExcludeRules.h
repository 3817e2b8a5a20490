#pragma once

#include <QString>
#include <QStringList>

// Names and paths a folder comparison leaves out, written as in a .gitignore file:
// a pattern without a slash matches a name at any depth ("*.o", ".git"); a pattern
// with a slash matches the path below the compared folders ("/build", "docs/*.tmp",
// "**/cache"); a trailing slash matches folders only. "*" and "?" stop at a slash,
// "**" does not, "[abc]" and "[!a-z]" match one character of a set.
class TExcludeRules
{
public:
    // The folders of version control: ".git", ".svn", ".hg".
    static QStringList defaultPatterns();
    static TExcludeRules defaults();

    void add(const QString &pattern);
    bool isEmpty() const { return m_rules.isEmpty(); }
    QStringList patterns() const;

    // relativePath: the entry's path below the compared folders, "/"-separated.
    bool excludes(const QString &relativePath, bool isFolder) const;

    // Glob matching as described above, on the whole of text.
    static bool match(QStringView pattern, QStringView text);

private:
    struct Rule
    {
        QString Pattern;
        QString Written;
        bool Anchored = false;
        bool FoldersOnly = false;
    };
    QList<Rule> m_rules;
};
