#pragma once

#include "TBaseFrame.h"
#include "TCodeReviewContent.h"

#include <functional>

class QAction;
class QFrame;
class QLabel;
class QListView;
class QMenu;
class QModelIndex;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QStringListModel;
class QToolBar;
class QTreeView;
class TDevCodeReview;
class TReviewListModel;
class TReviewView;
class TformEditor_CodeReview_ReviewEditor;

// The editor page of a code review item: the snapshot with the reviewed ranges as
// coloured blocks, the review list, the focused review's details and notes.
class TfrmCodeReview : public TBaseFrame
{
    Q_OBJECT
public:
    explicit TfrmCodeReview(QWidget *parent = nullptr);
    ~TfrmCodeReview() override;

    QString EditorCaption() const override { return QStringLiteral("Code Review Editor"); }
    void LoadContent(const QString &file) override;
    void SaveContent() override;

    // Runs the review dialog modally; tests replace it to fill the dialog.
    using DialogRunner = std::function<int(TformEditor_CodeReview_ReviewEditor &)>;
    static void SetDialogRunner(DialogRunner runner);

    TCodeReviewContent &Content() { return m_content; }
    TReviewListModel *ReviewModel() const { return m_model; }
    QStringListModel *NotesModel() const { return m_notesModel; }
    // The focused review's index, -1 when none.
    int FocusedReview() const;
    void FocusReview(int index);

    void RebuildReviewView();
    void UpdateActions();

    void AddReview();
    void EditReview();
    void DeleteReview();
    void PreviousReview();
    void NextReview();
    void Compare();
    void AddNote();
    void RemoveNote();

    QToolBar *ReviewTb;
    QAction *Act_AddReview;
    QAction *Act_EditReview;
    QAction *Act_DeleteReview;
    QAction *Act_PreviousReview;
    QAction *Act_NextReview;
    QAction *Act_Compare;
    QSplitter *ReviewSplitter;
    QSplitter *TaskSplitter;
    QTreeView *ReviewList;
    QFrame *ReviewPanel;
    QLabel *CreatedValue;
    QLabel *ModifiedValue;
    QLabel *AuthorLabel;
    QPlainTextEdit *CommentMemo;
    QPushButton *AddNoteBtn;
    QPushButton *RemoveNoteBtn;
    QListView *NotesList;
    TReviewView *ReviewEditor;
    QMenu *ReviewContext;

protected:
    void ApplyProperties() override;
    void RecordProperties() override;

private:
    TDevCodeReview *review() const;
    QString reviewedFile() const;
    void focusedChanged(int index);
    void showDetails(int index);
    void checkpointReached(int paragraph);
    int runDialog(TformEditor_CodeReview_ReviewEditor &dialog);
    bool storeFromDialog(TformEditor_CodeReview_ReviewEditor &dialog, int index);

    TCodeReviewContent m_content;
    TReviewListModel *m_model;
    QStringListModel *m_notesModel;
    bool m_fromView = false;
};

// Registers the code review page with the main window.
void RegisterCodeReviewEditorPages();
