#pragma once

#include "TFolderList.h"
#include "TContentCheck.h"

#include <QList>
#include <QMetaObject>
#include <QWidget>

#include <functional>

class QAction;
class QLabel;
class QTableView;
class QSplitter;
class TDirectoryWatch;
class TDuoscanCommands;
class TFolderListModel;

// Duoscan's folder comparison view: the entries of two folders side by side,
// aligned by name after Compare, with blank rows opposite entries that exist on
// one side only. Each side's folder is watched and reloaded when it changes.
class TFoldersFrame : public QWidget
{
    Q_OBJECT
public:
    explicit TFoldersFrame(TDuoscanCommands *commands, QWidget *parent = nullptr);
    ~TFoldersFrame() override;

    void ActivateFolderView();
    void DeactivateFolderView();
    bool IsActive() const { return m_active; }

    // Shows path on one side and starts watching it; false when it is no folder.
    bool SetFolder(const QString &path, bool left);
    void CompareFolders();
    // Opens the selected modified pair in the file view (through OnOpenFilePair),
    // or goes into the selected pair of folders.
    void OpenModifiedPair();
    // Shows the sub-folders of row (a folder on both sides) and compares them.
    bool DescendInto(int row);
    // Back to the folders shown before the last DescendInto, that row selected.
    bool ParentFolder();
    bool CanGoUp() const { return !m_descent.isEmpty(); }
    // The contents of pairs are still being compared in the background.
    bool Checking() const { return m_check->running(); }
    const TFolderCounts &Counts() const { return m_counts; }
    // The text shown in an empty grid while no folder was chosen.
    static QString HintText(bool left);

    bool Compared() const { return m_compared; }
    QString SummaryText() const { return m_summary; }
    QString FolderPath(bool left) const { return m_folder[left ? 0 : 1]; }
    const TFolderList &List(bool left) const { return m_list[left ? 0 : 1]; }
    QTableView *Grid(bool left) const { return m_grid[left ? 0 : 1]; }
    TFolderListModel *Model(bool left) const { return m_model[left ? 0 : 1]; }
    TDirectoryWatch *Watch(bool left) const { return m_watch[left ? 0 : 1]; }
    QString CaptionText(bool left) const;
    int SelectedRow() const;
    void SelectRow(int row);

    // Set by the window: switch to the file view and compare these two files.
    std::function<void(const QString &file1, const QString &file2)> OnOpenFilePair;

signals:
    // A side shows another folder (the window retitles itself).
    void FoldersChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void LoadFolder(const QString &path, bool left);
    void updateCommands();
    void gridClicked(bool left);
    void bind(QAction *action, std::function<void()> handler);
    void fitColumns();
    void contentChecked(int row, bool differs);
    void startContentCheck();
    bool isFolderPair(int row) const;
    void showSummary();

    TDuoscanCommands *m_commands;
    TFolderList m_list[2];
    QString m_folder[2];
    TFolderListModel *m_model[2];
    QTableView *m_grid[2];
    QLabel *m_caption[2];
    TDirectoryWatch *m_watch[2];
    QSplitter *m_splitter;
    QString m_summary;
    bool m_compared = false;
    bool m_active = false;
    bool m_syncing = false;
    QList<QMetaObject::Connection> m_bindings;
    TContentCheck *m_check;
    int m_nameWidth = 0;
    bool m_descending = false;
    TFolderCounts m_counts;
    struct Descent
    {
        QString Folder1, Folder2;
        int Row;
    };
    QList<Descent> m_descent;
};
