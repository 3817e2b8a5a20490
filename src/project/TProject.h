#pragma once

#include "TDevCodeReview.h"
#include "TDevProcedure.h"
#include "TDevResources.h"
#include "TDevelopment.h"
#include "TDocStyles.h"
#include "TDocument.h"
#include "TFolders.h"
#include "TIssueList.h"
#include "TMilestone.h"
#include "TPackage.h"
#include "TParticipant.h"
#include "TPublishProfiles.h"
#include "TRoadmap.h"
#include "TStructure.h"
#include "TTaskList.h"
#include "FileStamp.h"
#include "XmlDocument.h"

#include <QMap>
#include <QStringList>
#include <memory>

class TProjectHost;

// The one open project: its collections, folders, profiles, styles and structure
// tree, and where they live on disk (RootFolder/.tws).
class TProject
{
public:
    TProject();
    ~TProject();
    TProject(const TProject &) = delete;
    TProject &operator=(const TProject &) = delete;

    QString RootFolder;
    QString StoreFolder;
    QString Title;
    QString Author;
    QString Comment;
    QString SourcePath;
    QString PublishPath;
    QStringList Categories;
    std::unique_ptr<TDocStyles> Styles;
    std::unique_ptr<TPublishProfiles> Profiles;
    std::unique_ptr<TStructure> Structure;
    std::unique_ptr<TFolders> Folders;
    std::unique_ptr<TParticipants> Participants;
    std::unique_ptr<TMilestones> Milestones;
    std::unique_ptr<TRoadmaps> Roadmaps;
    std::unique_ptr<TDevelopment> Development;
    std::unique_ptr<TDocuments> Documents;
    std::unique_ptr<TDevProcedures> Procedures;
    std::unique_ptr<TDevResources> Resources;
    std::unique_ptr<TDevCodeReviews> CodeReviews;
    std::unique_ptr<TIssueLists> IssueLists;
    std::unique_ptr<TDocumentation> Documentation;
    std::unique_ptr<TPackages> Packages;
    std::unique_ptr<TTaskLists> TaskLists;

    // The main window's side; nullptr (the default) when there is none.
    TProjectHost *Host() const { return m_host; }
    void SetHost(TProjectHost *host) { m_host = host; }

    void ClearProject(bool withMeta);
    void SetRootFolder(const QString &folder);
    void EnsureFolders();
    void SetTitle(const QString &text);
    void SetSourcePath(const QString &text);
    // RootFolder joined with SourcePath.
    QString SourceFolder() const;
    QString DocumentStylesFile() const;
    QString FilesFolder() const;

    // Writes ".project" and "publish.xml"; with full also "folders.xml", every
    // collection file, ".tree" and ".editors", and removes content files no item
    // owns. Does nothing while no project is open. Raises AppError on write errors.
    // When a file it would write was changed on disk since it was read, asks
    // Overwrite / Reload / Cancel first; false when nothing was written.
    bool SaveProject(bool full);
    void SaveStyles();
    // Returns false (and reports the problem to the user) when the folder holds no
    // project or a file cannot be read; the project is then closed.
    bool OpenProject(const QString &folder);
    void InitProject(const QString &folder);
    bool NewProject();
    bool OpenProjectPrompt();
    bool EditProjectProperties();
    bool IsOpen() const { return !RootFolder.trimmed().isEmpty(); }

    QList<TBaseStructItems *> PublishableCollections() const;
    TPublishAreas PublishAreas() const;
    TBaseStructItems *CollectionById(int id) const;
    // Every collection that has a file, in load and save order.
    QList<TBaseStructItems *> FileCollections() const;
    // The collections whose items keep a content file.
    QList<TBaseStructItems *> ContentCollections() const;
    // Deletes every file in "Files" named like a content file that no item owns.
    void CleanContentFiles();

    // The ".project" document and its reader.
    XmlDocument ProjectDocument() const;
    void ReadProjectDocument(const XmlDocument &doc);
    // The loading steps after ".project" up to the tree; raise AppError.
    void LoadStore();

    // The bytes a full save would write, by file name in the store (".project",
    // "publish.xml", "folders.xml" and the collection files; not the view state).
    QMap<QString, QByteArray> StoreFileBytes() const;
    // Whether the project files hold changes that are not saved.
    bool IsModified() const;
    // The store files (those above and "styles.ini") whose bytes on disk differ
    // from what was last read or written.
    QStringList StoreFilesChangedOnDisk() const;
    // Reads the project's files again, keeping the open pages (by item uid) and the
    // expanded nodes. Refuses (false, with the reason in why) when the files cannot
    // be read or an item whose page holds unsaved changes is gone from them; the
    // project then stays as it was.
    bool ReloadStore(QString *why = nullptr);
    // Remembers the project files as they are now in memory and on disk.
    void RecordStoreState();

    // Plain list files: lines end with CR LF or LF when read; written with LF.
    static QStringList ReadLines(const QString &fileName);
    static void WriteLines(const QString &fileName, const QStringList &lines);

    static QString ProjectFileName() { return QStringLiteral(".project"); }

private:
    void ReopenEditors();
    QStringList TrackedStoreFiles() const;
    TProjectHost *m_host = nullptr;
    QMap<QString, QByteArray> m_savedBytes;
    QMap<QString, FileStamp> m_diskStamps;
};
