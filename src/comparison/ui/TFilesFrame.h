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
class QTimer;
class TCodeEdit;
class TDuoscanCommands;
class TMergeGutter;
class TOverviewStrip;
class TLineSource;
class TLines;
class TPaneSplitter;
class TSideLines;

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
    // Side 1 or 2: writes the side's file in place (asks for a name only when it has
    // none, or its file is gone). The comparison stays on screen, compared anew.
    bool SaveFile(int side);
    // Asks for a file name, then writes the side there.
    bool SaveFileAs(int side);
    // Save and Save As for the side being edited (the focused pane).
    bool SaveActive();
    bool SaveActiveAs();
    // The text side 1 or 2 is saved as: the pane without its filler rows, plus the
    // unchanged lines that Show Diffs Only keeps out of view.
    QStringList FileLines(int side) const;
    // The side's text was changed since it was loaded, saved or compared.
    bool SideEdited(int side) const;
    // Before a side's text is replaced (side 1 or 2, 0 for both): asks Save / Discard /
    // Cancel for every edited side; false when the user cancelled or a save failed.
    bool MayReplace(int side);
    // Puts the caret on file line lineNo (1-based) of the active pane; the command asks.
    bool GoToLine(int lineNo);
    void GoToLine();
    // Compares the edited texts of both panes and shows the result in place, caret
    // and scroll position kept; false when there is nothing to compare or a side is
    // too large for that (see AutoRecompareMaxLines).
    bool RecompareEdited(bool anySize = false);
    // Compares the two panes' texts as they stand, edits included (a pane edited
    // before the comparison keeps its edits), and shows the result.
    bool CompareEdited();
    // Shows the comparison again with the current options; edited texts are compared
    // as they stand rather than thrown away.
    void RefreshDisplay();
    // Recompare after typing happens on texts up to this many lines a side.
    static constexpr int AutoRecompareMaxLines = 20000;
    // Quiet time after the last edit before that recompare (milliseconds).
    static constexpr int AutoRecompareDelay = 600;
    // The marked current difference of the panes (rows), first < 0 when none.
    int CurrentDiffFirst() const;
    int CurrentDiffLast() const;
    // Status-bar summary of a comparison ("1 line added, 2 lines modified, ...").
    static QString SummaryText(qint32 added, qint32 modified, qint32 deleted, bool ignoreCase,
                               bool ignoreBlanks);
    // Writes a side to path (filler rows left out), loads it again and, when the two
    // were compared, compares them again (the other side's edits kept), the caret
    // staying on its line.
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

    // A changed block of rows (a run of one colour) and whether it is the current one.
    struct Block
    {
        int First = 0, Last = 0;
        bool Current = false;
    };
    // The changed blocks with a row in view.
    std::vector<Block> VisibleBlocks() const;
    // Copies the block at row to the other side (right, or left), as the merge
    // buttons do; one undo step.
    bool MergeBlock(int row, bool toRight);
    TMergeGutter *MergeGutter() const;
    const QImage &DiffMarker() const { return m_diffMarker; }

    // The characters that differ between two versions of a line, as ranges of
    // each (used for the darker shade inside modified rows).
    static void CharDiff(const QString &a, const QString &b, QList<TCharRange> &rangesA,
                         QList<TCharRange> &rangesB);

signals:
    // A comparison finished or a side was loaded (the window refreshes its title and
    // the recent list).
    void ComparisonShown(const QString &file1, const QString &file2);
    // A side was loaded, or a side's file was replaced (the window retitles itself).
    void FilesChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int side(const TCodeEdit *pane) const { return pane == m_pane[0] ? 1 : 2; }
    void SetCompared(bool value);
    // Shows the comparison just made (the rows, the commands, the first difference).
    void showComparison();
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
    bool copyBlock(TCodeEdit *from, TCodeEdit *to);
    void updateSaveEnabled();
    bool compareEditedTexts(std::vector<TTextFileLine> (&records)[2]);
    bool IsOnDiff(const TCodeEdit *pane) const;
    bool findInLine(TCodeEdit *pane, int line, int fromCol, int beforeCol, bool last, int &found);
    void selectMatch(TCodeEdit *pane, int line, int col);
    void beep();
    void bind(QAction *action, std::function<void()> handler);
    void updateEditMenu();
    void applyGutter(TCodeEdit *pane, qsizetype lineCount);
    std::vector<TTextFileLine> fileLines(int i, std::vector<char> *modified, std::vector<int> *rowLine) const;
    TTextFileLine rowRecord(const TLines &lines, int row) const;
    QString recordText(int i, const TTextFileLine &record) const;
    const TSideLines &sideText(int i) const;
    const std::vector<TDiffChange> &shownChanges() const;
    void plainPane(int i);
    bool saveInPlace(int side);
    bool writeSide(int side, const QString &path, bool compareAgain);
    qsizetype sourceCount(int i) const;
    QString sourceLine(int i, qsizetype line) const;
    bool recolourInPlace(const TDiffRows &fresh);
    void markCurrentDiff();
    void scrollBlockIntoView(TCodeEdit *pane, int first, int last);
    void GoToFirstDifference();
    void scheduleRecompare();

    TDuoscanCommands *m_commands;
    TDiff m_diff;
    TTextFile m_file[2];
    // The files as the panes read their lines from them.
    std::shared_ptr<const TSideLines> m_source[2];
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
    TPaneSplitter *m_splitter;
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
    bool m_loaded[2] = {false, false};
    // The last comparison was made on the edited texts below, not on the files.
    bool m_editedCompare = false;
    std::shared_ptr<const TSideLines> m_editedText[2];
    std::vector<TDiffChange> m_editedChanges;
    TDiff m_editDiff;
    int m_changeCount = 0;
    QTimer *m_recompareTimer;
    bool m_rebuilding = false;
};
