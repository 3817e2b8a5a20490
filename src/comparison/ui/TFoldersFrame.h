#pragma once

#include "TFolderScan.h"
#include "TFolderTree.h"

#include <QList>
#include <QMetaObject>
#include <QSet>
#include <QWidget>

#include <functional>

class QAction;
class QLabel;
class QModelIndex;
class QSplitter;
class QTimer;
class QTreeView;
class TDirectoryWatch;
class TDuoscanCommands;
class TFolderCompareJob;
class TFolderDiffFilter;
class TFolderTreeModel;

// Duoscan's folder comparison view: the whole trees of two folders side by side,
// one row per entry pair, aligned by name, folders expanding on both sides at once.
// Comparing starts as soon as both folders are chosen; the listing fills in while it
// is read and the contents of file pairs are compared behind it, with progress in
// the status line and Cancel. Each side is watched and compared again when it
// changes, what was expanded staying expanded.
class TFoldersFrame : public QWidget
{
    Q_OBJECT
public:
    explicit TFoldersFrame(TDuoscanCommands *commands, QWidget *parent = nullptr);
    ~TFoldersFrame() override;

    void ActivateFolderView();
    void DeactivateFolderView();
    bool IsActive() const { return m_active; }

    // Shows path on one side and starts watching it; compares at once when the
    // other side has a folder too. False when it is no folder.
    bool SetFolder(const QString &path, bool left);
    // Both sides at once, compared once.
    bool SetFolders(const QString &path1, const QString &path2);
    // Compares the two folders (again), keeping what was expanded and selected.
    void CompareFolders();
    void CancelCompare();
    // Opens the selected pair of files in the file view (through OnOpenFilePair); on
    // a folder, expands or collapses it.
    void OpenModifiedPair();
    // Expands every folder that holds differences.
    void ExpandAllDifferences();
    void SetOnlyDifferences(bool on);
    bool OnlyDifferences() const;

    bool Compared() const { return m_compared; }
    // The comparison is still listing or comparing contents.
    bool Checking() const;
    QString SummaryText() const { return m_summary; }
    QString FolderPath(bool left) const { return m_folder[left ? 0 : 1]; }
    QString CaptionText(bool left) const;
    const TFolderTree &Tree() const { return m_tree; }
    TFolderTreeModel *Model() const { return m_model; }
    TFolderDiffFilter *Filter() const { return m_filter; }
    QTreeView *View(bool left) const { return m_view[left ? 0 : 1]; }
    TDirectoryWatch *Watch(bool left) const { return m_watch[left ? 0 : 1]; }
    // The node of the selected row, 0 when none; selecting shows the row.
    int SelectedNode() const;
    void SelectNode(int node);
    // The node of a path below the compared folders ("sub/a.txt"), -1 when none.
    int NodeAt(const QString &relativePath) const;
    bool IsExpanded(int node) const;
    void Expand(int node, bool expanded = true);
    // Trees with more entries than this show only their differences, unless asked otherwise.
    static constexpr int LargeTree = 5000;

    // The text shown in an empty view while no folder was chosen.
    static QString HintText(bool left);

    // Set by the window: switch to the file view and compare these two files.
    std::function<void(const QString &file1, const QString &file2)> OnOpenFilePair;

signals:
    // A side shows another folder (the window retitles itself).
    void FoldersChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QModelIndex viewIndex(int node, int column = 0) const;
    void updateCommands();
    void bind(QAction *action, std::function<void()> handler);
    void showProgress();
    void finished();
    void restoreRows(int first, int count, int parent);
    void fitColumns();
    TFolderScanOptions options() const;
    void scheduleRescan();
    bool setSide(const QString &path, bool left);

    TDuoscanCommands *m_commands;
    TFolderTree m_tree;
    TFolderCompareJob *m_job;
    TFolderTreeModel *m_model;
    TFolderDiffFilter *m_filter;
    QString m_folder[2];
    QTreeView *m_view[2];
    QLabel *m_caption[2];
    TDirectoryWatch *m_watch[2];
    QSplitter *m_splitter;
    QTimer *m_progress;
    QTimer *m_rescan;
    QString m_summary;
    bool m_compared = false;
    bool m_cancelled = false;
    bool m_active = false;
    bool m_syncing = false;
    bool m_filterChosen = false;
    QList<QMetaObject::Connection> m_bindings;
    // What to expand and select again when a comparison is made anew.
    QSet<QString> m_keepExpanded;
    QString m_keepSelected;
};
