#pragma once

#include "TBaseSearch.h"
#include "TDiff.h"
#include "TDiffRows.h"
#include "TFindInfo.h"
#include "TLineObj.h"
#include "TTextFile.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QFileInfo;
class QLabel;
class QSplitter;
class TCodeEdit;
class TDuoscanCommands;
class TOverviewStrip;
class TLineSource;

// Duoscan's file comparison view: two code panes (side by side or one above the
// other) with caption bars and an overview strip. The two files are compared as
// they were loaded from disk; edits in the panes count only once saved.
class TFilesFrame : public QWidget
{
    Q_OBJECT
public:
    explicit TFilesFrame(TDuoscanCommands *commands, QWidget *parent = nullptr);
    ~TFilesFrame() override;

    // Binds the shared commands to this view; Deactivate releases them.
    void ActivateFileView();
    void DeactivateFileView();
    bool IsActive() const { return m_active; }

    // Loads a file into one side; false (and nothing changes) when it does not exist.
    bool LoadFile(const QString &fileName, bool left);
    // Loads file 1 and file 2 (an empty name leaves that side), both at once; false
    // when neither exists.
    bool LoadFiles(const QString &file1, const QString &file2);
    // Reloads every side whose file changed on disk (the application was activated).
    void CheckFilesChanged();
    // Compares the two texts as last loaded; true when a result is shown.
    bool CompareFiles();
    void CancelCompare();
    void ShowDiffs();
    void NextDiff();
    void PrevDiff();
    void CopyBlockRight();
    void CopyBlockLeft();
    // Side 1 or 2: asks for the file name, writes and reloads that side.
    bool SaveFile(int side);
    // Writes a side to path (filler rows left out) and loads it again.
    bool SaveFileAs(int side, const QString &path);
    bool SaveReport();
    bool WriteReport(const QString &path);
    void Find();
    void RepeatFind(bool forwards);
    void RepeatFind() { RepeatFind(m_findInfo.Forwards); }
    void Replace();
    // Runs one replace request on the active pane (as the Replace command does
    // after its dialog); returns the number of replacements.
    int ReplaceWith(const TFindInfo &info);
    bool FindForward(TCodeEdit *pane);
    bool FindBackward(TCodeEdit *pane);

    void SetSplitHorizontal(bool horizontal);
    bool SplitHorizontal() const { return m_horizontal; }
    void SetPaneFont(const QFont &font);
    void ChooseFont();

    TCodeEdit *LeftPane() const { return m_pane[0]; }
    TCodeEdit *RightPane() const { return m_pane[1]; }
    TCodeEdit *Pane(bool left) const { return m_pane[left ? 0 : 1]; }
    // The pane commands act on: the focused one, else the one focused last.
    TCodeEdit *ActivePane() const;
    bool Compared() const { return m_compared; }
    bool IsComparing() const { return m_comparing; }
    QString SummaryText() const { return m_summary; }
    const TDiffRows &Rows() const { return m_rows; }
    QString FileName(int side) const { return m_path[side - 1]; }
    const TTextFile &File(int side) const { return m_file[side - 1]; }
    QString CaptionText(int side) const;
    bool CaptionModified(int side) const { return m_captionModified[side - 1]; }
    TFindInfo &FindInfo() { return m_findInfo; }
    int BeepCount() const { return m_beeps; }
    QWidget *OverviewStrip() const;

    // Seams for the dialogs; the defaults show the real ones. Tests replace them.
    std::function<QString(const QString &title, const QString &folder)> AskOpenFileName;
    std::function<QString(const QString &suggested)> AskSaveFileName;
    std::function<QString(const QString &folder)> AskReportFileName;
    std::function<bool(TFindInfo &info)> AskFind;
    std::function<bool(TFindInfo &info)> AskReplace;
    std::function<TReplaceAnswer(QWidget *control, QPoint point)> AskReplacePrompt;

    // The characters that differ between two versions of a line, as ranges of
    // each (used for the darker shade inside modified rows).
    static void CharDiff(const QString &a, const QString &b, QList<TCharRange> &rangesA,
                         QList<TCharRange> &rangesB);

signals:
    // A comparison finished or a side was loaded (the window refreshes its title and
    // the recent list).
    void ComparisonShown(const QString &file1, const QString &file2);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class TOverviewStrip;
    int side(const TCodeEdit *pane) const { return pane == m_pane[0] ? 1 : 2; }
    void SetCompared(bool value);
    void takeFile(int i, const QFileInfo &info, TTextFile file, bool loaded, const QString &error);
    void SetCaptionModified(int side, bool modified);
    void setCaption(int side, const QString &note = QString());
    void updateCompareEnabled();
    void updateCopyBlockEnabled();
    void syncScroll(TCodeEdit *source);
    void paneEntered(TCodeEdit *pane);
    void paneExited(TCodeEdit *pane);
    void paintMargin(QPainter *painter, const QRect &rect, int tag);
    void BuildDiffMarker();
    void updateVisibleHighlights();
    void scheduleHighlights();
    void copyBlock(TCodeEdit *from, TCodeEdit *to);
    bool IsOnDiff(const TCodeEdit *pane) const;
    bool findInLine(TCodeEdit *pane, int line, int fromCol, int beforeCol, bool last, int &found);
    void selectMatch(TCodeEdit *pane, int line, int col);
    void beep();
    void bind(QAction *action, std::function<void()> handler);
    void updateEditMenu();
    void applyGutter(TCodeEdit *pane, qsizetype lineCount);

    TDuoscanCommands *m_commands;
    TDiff m_diff;
    TTextFile m_file[2];
    // The files as the panes read their lines from them.
    std::shared_ptr<const TLineSource> m_source[2];
    // The last comparison's changes, with resembling lines paired.
    std::vector<TDiffChange> m_changes;
    bool m_loading = false;
    QString m_path[2];
    QDateTime m_stamp[2];
    bool m_captionModified[2] = {false, false};
    QString m_captionNote[2];
    TCodeEdit *m_pane[2];
    QLabel *m_caption[2];
    QWidget *m_sidePanel[2];
    QSplitter *m_splitter;
    TOverviewStrip *m_strip;
    TDiffRows m_rows;
    std::vector<quint8> m_highlightDone;
    bool m_highlightPending = false;
    QString m_summary;
    int m_rememberedLine = -1;
    QImage m_diffMarker;
    TBaseSearch m_search;
    TFindInfo m_findInfo;
    bool m_findGiven = false;
    bool m_compared = false;
    bool m_comparing = false;
    bool m_compareInvalidated = false;
    bool m_horizontal = false;
    bool m_active = false;
    bool m_syncing = false;
    QPointer<TCodeEdit> m_lastActive;
    int m_beeps = 0;
    QList<QMetaObject::Connection> m_bindings;
};
