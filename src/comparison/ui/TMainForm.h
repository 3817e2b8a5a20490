#pragma once

#include "TDuoscanSettings.h"

#include <QMainWindow>
#include <QStringList>

class QLabel;
class QMenu;
class QStackedWidget;
class QToolBar;
class TDuoscanCommands;
class TFilesFrame;
class TFoldersFrame;

// Duoscan's main window: menus, tool bar and status bar around the file view and
// the folder view, of which one is visible. Options live in "Duoscan.ini".
class TMainForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TMainForm(const QString &settingsFile, QWidget *parent = nullptr);
    ~TMainForm() override;

    // Handles the program's parameters: two paths are compared at once (two
    // folders when the first one is a folder, else two files).
    void Start(const QStringList &parameters);
    // Opens a pair of files or folders and compares it.
    void ComparePaths(const QString &path1, const QString &path2);

    void mnuFolderClick();
    bool FolderViewShown() const;
    void LoadSettings();
    bool SaveSettings();
    void ShowAbout();

    TDuoscanCommands *Commands() const { return m_commands; }
    TFilesFrame *FilesFrame() const { return m_files; }
    TFoldersFrame *FoldersFrame() const { return m_folders; }
    const TDuoscanSettings &Settings() const { return m_settings; }
    QString SettingsFile() const { return m_settingsFile; }
    QString StatusText() const;
    // "a.txt ↔ b.txt - Duoscan" and the like.
    static QString TitleFor(const QString &path1, const QString &path2);
    QMenu *RecentMenu() const { return m_recentMenu; }

    // Seam for the colour dialog; tests replace it.
    std::function<QColor(const QColor &initial, const QString &title)> AskColor;

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    void chooseColor(QColor &color, const QString &title);
    void updateLegend();
    void rebuildRecentMenu();
    void rememberComparison(const QString &path1, const QString &path2);
    void openFilePair(const QString &file1, const QString &file2);
    void updateTitle();
    void offerFoldersOfFiles();

    QString m_settingsFile;
    TDuoscanSettings m_settings;
    TDuoscanCommands *m_commands;
    QStackedWidget *m_stack;
    TFilesFrame *m_files;
    TFoldersFrame *m_folders;
    QToolBar *m_toolBar;
    QLabel *m_legend[3];
    QLabel *m_status;
    QMenu *m_recentMenu = nullptr;
};
