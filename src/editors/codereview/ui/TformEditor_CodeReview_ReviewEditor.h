#pragma once

#include <QDialog>

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class TProject;
struct TReviewData;

// Edits one review: type, line range (1-based), author, status and comment.
class TformEditor_CodeReview_ReviewEditor : public QDialog
{
    Q_OBJECT
public:
    // Fills the author box with the project's participants.
    explicit TformEditor_CodeReview_ReviewEditor(TProject *project, QWidget *parent = nullptr);

    QComboBox *TypeBox;
    QSpinBox *FromEdit;
    QSpinBox *ToEdit;
    QComboBox *AuthorBox;
    QComboBox *StatusBox;
    QPlainTextEdit *CommentMemo;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;

    // The highest line both edits accept: the number of snapshot lines.
    void SetMaxLine(int lines);
    void LoadFrom(const TReviewData &review);
    // Stores the dialog into review and sets Modified to now.
    void StoreTo(TReviewData &review) const;
    // Selects the author entry of that participant; false when there is none.
    bool SelectAuthor(const QUuid &uid);
    // OK is enabled exactly when To >= From, the comment is not blank and an author is chosen.
    void UpdateOk();

protected:
    void showEvent(QShowEvent *event) override;
};
