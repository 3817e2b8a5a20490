#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class QTextStream;
class TBaseStructItem;
class TBaseStructItems;
class TProject;
class XmlDocument;

// Reads a project without a window and reports what a version-control merge can
// break: files that cannot be read or are not well-formed, wrong root elements,
// references (milestone, author, folder, profile selections) that are no GUIDs or
// resolve to nothing, duplicate uids, "styles.ini", ".editors", the content files
// (topic tables and diagrams included) and content files no item owns. Changes
// nothing on disk.
class ProjectChecker
{
public:
    enum Result { Sound = 0, ProblemsFound = 1, NoProject = 2 };

    explicit ProjectChecker(QString rootFolder);

    Result Run();
    // Run() and print the report (with verbose, the contents too) and the problems
    // to out, one line each, with control characters escaped; "no project" goes to err.
    int Run(QTextStream &out, QTextStream &err, bool verbose = false);

    // One line per collection file: how many items were read.
    const QStringList &Report() const { return m_report; }
    // One line per content file read, in store order: the collection file, the
    // item's title in double quotes and what the file holds
    // (documentation.xml: "User Guide": 3 books, 12 topics).
    const QStringList &Contents() const { return m_contents; }
    const QStringList &Problems() const { return m_problems; }

private:
    void checkGuidAttributes(const QString &fileName, const XmlDocument &doc);
    void checkStyles(const QString &fileName);
    void checkContentFiles(const TProject &project, const QSet<const TBaseStructItems *> &readCollections);
    void checkEditorsList(const QString &fileName, const TProject &project, const QList<TBaseStructItem *> &items);

    QString m_root;
    QStringList m_report;
    QStringList m_contents;
    QStringList m_problems;
};
