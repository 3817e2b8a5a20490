#pragma once

#include "RecentProjects.h"
#include "TBaseFrame.h"
#include "TProjectHost.h"

#include <QMainWindow>
#include <QPointer>
#include <memory>

class ProjectLock;
class QFileSystemWatcher;
class QLabel;
class QMenu;
class PublishMenu;
class QTabWidget;
class QTimer;
class QToolButton;
class QTreeView;
class TBaseStructItem;
class TProject;
class TmoduleMain;

// Tarnwell's main window: the structure tree of the open project on the left, the
// editor pages on the right, the "File" menu and tool bar with the commands.
// It owns the one TProject and answers the project's requests as its host.
class TformMain : public QMainWindow, public TProjectHost
{
    Q_OBJECT
public:
    explicit TformMain(TmoduleMain *module, QWidget *parent = nullptr);
    ~TformMain() override;

    TProject *Project() const { return m_project.get(); }
    TmoduleMain *Module() const { return m_module; }
    TBaseFrame *ActiveEditor() const { return m_activeEditor; }
    QTreeView *StructureTree() const { return m_tree; }
    QTabWidget *ContentPages() const { return m_pages; }
    QWidget *ContentPanel() const { return m_contentPanel; }
    RecentProjects &LastProjects() { return m_recent; }
    QMenu *LastProjectsMenu() const { return m_recentMenu; }

    // The project root given on the command line; opened on first show in place
    // of the most recent project.
    void setStartupProject(const QString &root) { m_startupProject = root; }

    // Editor pages.
    TBaseFrame *OpenEditorPage(TBaseStructItem *item, const QString &file);
    int FindEditorPage(const TBaseStructItem *item) const;
    TBaseFrame *EditorOfPage(int index) const;
    void CloseEditorPage(int index);
    void CloseEditorOf(TBaseStructItem *item);
    // SavePage of every page, from the last to the first; false when a page is not
    // clean afterwards.
    bool SaveAllEditors();
    void SetActiveEditor(TBaseFrame *frame);
    void CloseProjectEditors();
    // Asks Save / Discard / Cancel for every page with unsaved changes, then for
    // the project's own files; false on Cancel (or when a save did not happen).
    bool MaybeSaveEditors();
    bool MaybeSavePage(int index);
    bool MaybeSaveProject();

    // Looks for files of the open project that changed on disk: reloads what has no
    // unsaved changes and says so in the status bar. The store folder is watched,
    // so this runs by itself shortly after a change.
    void CheckFilesOnDisk();
    // Re-evaluates the window's modified mark ("*" in the title).
    void UpdateModifiedMark();

    // Opens a recent project; a folder that no longer exists leaves the list.
    void OpenRecent(const QString &folder);
    // Re-evaluates the commands' enabling rules.
    void UpdateActions();

    // TProjectHost
    void CloseAllEditors() override;
    void CloseEditor(TBaseStructItem *item) override;
    void OpenEditor(TBaseStructItem *item, const QString &contentFile) override;
    QList<QUuid> OpenEditorUids() const override;
    void AddRecentProject(const QString &folder) override;
    void RefreshProfileMenus() override;
    bool EditProjectProperties(TProject *project) override;
    bool MayOpenProject(const QString &folder) override;
    QList<QUuid> ModifiedEditorUids() const override;
    void ItemsReloaded() override;
    void RefreshDocumentEditors() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createWidgets();
    void createMenus();
    void connectActions();
    void rebuildRecentMenu();
    void pageChanged(int index);
    void updateEmptyHint();
    void pageModifiedChanged(TBaseFrame *frame);
    void updatePageCaption(int index);
    void treeContextMenu(const QPoint &pos);
    void refreshCaption();
    void newProject();
    void openProject();
    void saveAll();
    void showHelp();
    void afterCommand();
    void watchStore();

    std::unique_ptr<TProject> m_project;
    TmoduleMain *m_module;
    QTreeView *m_tree = nullptr;
    QTabWidget *m_pages = nullptr;
    QWidget *m_contentPanel = nullptr;
    QLabel *m_contentCaption = nullptr;
    QLabel *m_emptyHint = nullptr;
    QMenu *m_recentMenu = nullptr;
    PublishMenu *m_publishMenu = nullptr;
    QMenu *m_treeMenu = nullptr;
    QToolButton *m_pageListButton = nullptr;
    QTimer *m_idleTimer = nullptr;
    QFileSystemWatcher *m_watcher = nullptr;
    QTimer *m_diskTimer = nullptr;
    std::unique_ptr<ProjectLock> m_lock;
    QString m_lockedRoot;
    QPointer<TBaseFrame> m_activeEditor;
    RecentProjects m_recent;
    QString m_startupProject;
    bool m_firstShow = true;
    bool m_pageChangeEnabled = true;
};
