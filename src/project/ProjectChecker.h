#pragma once

#include <QString>
#include <QStringList>

class QTextStream;

// Reads a project without a window and reports what a version-control merge can
// break: files that are not well-formed, references (milestone, author, folder,
// profile selections) that resolve to nothing, duplicate uids and content files no
// item owns. Changes nothing on disk.
class ProjectChecker
{
public:
    enum Result { Sound = 0, ProblemsFound = 1, NoProject = 2 };

    explicit ProjectChecker(QString rootFolder);

    Result Run();
    // Run() and print the report and the problems, one line each.
    int Run(QTextStream &out);

    // One line per collection file: how many items were read.
    const QStringList &Report() const { return m_report; }
    const QStringList &Problems() const { return m_problems; }

private:
    QString m_root;
    QStringList m_report;
    QStringList m_problems;
};
