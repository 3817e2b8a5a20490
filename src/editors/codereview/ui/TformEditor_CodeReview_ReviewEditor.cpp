/*
 * A dialog for editing one review: type, line range, author, status and comment. Lines are shown
 * 1-based and converted to and from the 0-based TReviewData fields. LoadFrom fills the controls,
 * and StoreTo writes them back and stamps Modified. OK is enabled only when the range is ordered,
 * the comment is not blank and an author is chosen; this is rechecked whenever one of those
 * controls changes.
 */
#include "TformEditor_CodeReview_ReviewEditor.h"

#include "DateTimeUtils.h"
#include "TCodeReviewContent.h"
#include "TProject.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TformEditor_CodeReview_ReviewEditor::TformEditor_CodeReview_ReviewEditor(TProject *project, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Review Editor"));
    setObjectName(QStringLiteral("TformEditor_CodeReview_ReviewEditor"));

    TypeBox = new QComboBox(this);
    TypeBox->setObjectName(QStringLiteral("TypeBox"));
    // Type and status are stored as combo row indices, so these name lists' order defines the
    // meaning of TReviewData's Type and Status values.
    TypeBox->addItems(ReviewTypeNames());
    TypeBox->setCurrentIndex(0);

    // 16-bit positions, as the line edits always had.
    FromEdit = new QSpinBox(this);
    FromEdit->setObjectName(QStringLiteral("FromEdit"));
    // 1-based line numbers; SetMaxLine can lower the maximum.
    FromEdit->setRange(1, 32767);
    FromEdit->setValue(1);
    ToEdit = new QSpinBox(this);
    ToEdit->setObjectName(QStringLiteral("ToEdit"));
    ToEdit->setRange(1, 32767);
    ToEdit->setValue(1);

    AuthorBox = new QComboBox(this);
    AuthorBox->setObjectName(QStringLiteral("AuthorBox"));
    if (project) {
        // Each participant's Uid is stored as item data, so an author can be found by UUID and
        // read back in StoreTo.
        for (int i = 0; i < project->Participants->Count(); ++i) {
            TBaseStructItem *p = project->Participants->Item(i);
            AuthorBox->addItem(p->GetCaption(), p->Uid());
        }
    }
    // No author is preselected, so OK stays disabled until one is chosen.
    AuthorBox->setCurrentIndex(-1);

    StatusBox = new QComboBox(this);
    StatusBox->setObjectName(QStringLiteral("StatusBox"));
    StatusBox->addItems(ReviewStatusNames());
    StatusBox->setCurrentIndex(0);

    CommentMemo = new QPlainTextEdit(this);
    CommentMemo->setObjectName(QStringLiteral("CommentMemo"));
    CommentMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    CommentMemo->setTabChangesFocus(true);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Type:"), this), 0, 0);
    grid->addWidget(TypeBox, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Author:"), this), 0, 2);
    grid->addWidget(AuthorBox, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("From Line:"), this), 1, 0);
    grid->addWidget(FromEdit, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Status:"), this), 1, 2);
    grid->addWidget(StatusBox, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("To Line:"), this), 2, 0);
    grid->addWidget(ToEdit, 2, 1);
    grid->setColumnStretch(3, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(new QLabel(QStringLiteral("Comment:"), this));
    layout->addWidget(CommentMemo, 1);
    layout->addLayout(buttons);

    // At least 363x249, larger if the layout's size hint needs it, and fixed so the dialog cannot
    // be resized.
    setFixedSize(QSize(363, 249).expandedTo(sizeHint()));
    CommentMemo->setFocus();

    // Author, comment and both line numbers feed UpdateOk; type and status do not affect whether
    // OK is allowed.
    connect(AuthorBox, &QComboBox::currentIndexChanged, this, &TformEditor_CodeReview_ReviewEditor::UpdateOk);
    connect(CommentMemo, &QPlainTextEdit::textChanged, this, &TformEditor_CodeReview_ReviewEditor::UpdateOk);
    connect(FromEdit, &QSpinBox::valueChanged, this, &TformEditor_CodeReview_ReviewEditor::UpdateOk);
    connect(ToEdit, &QSpinBox::valueChanged, this, &TformEditor_CodeReview_ReviewEditor::UpdateOk);
    UpdateOk();
}

void TformEditor_CodeReview_ReviewEditor::SetMaxLine(int lines)
{
    const int max = qBound(1, lines, 32767);
    FromEdit->setMaximum(max);
    ToEdit->setMaximum(max);
}

void TformEditor_CodeReview_ReviewEditor::LoadFrom(const TReviewData &review)
{
    TypeBox->setCurrentIndex(review.Type);
    FromEdit->setValue(review.LineStart + 1);
    ToEdit->setValue(review.LineEnd + 1);
    StatusBox->setCurrentIndex(review.Status);
    CommentMemo->setPlainText(review.Comment);
    // If the UUID is not among the participants, no author is selected and OK stays disabled.
    SelectAuthor(review.Author);
    UpdateOk();
}

void TformEditor_CodeReview_ReviewEditor::StoreTo(TReviewData &review) const
{
    review.Type = TypeBox->currentIndex();
    // Converted back to 0-based.
    review.LineStart = FromEdit->value() - 1;
    review.LineEnd = ToEdit->value() - 1;
    review.Status = StatusBox->currentIndex();
    review.Comment = CommentMemo->toPlainText();
    review.Modified = DateTimeUtils::now();
    // With no author chosen, the item data is invalid and toUuid gives the null UUID.
    review.Author = AuthorBox->currentData().toUuid();
}

bool TformEditor_CodeReview_ReviewEditor::SelectAuthor(const QUuid &uid)
{
    // A null UUID is not searched for and clears the selection. Returns whether the author was
    // found.
    const int index = uid.isNull() ? -1 : AuthorBox->findData(uid);
    AuthorBox->setCurrentIndex(index);
    return index >= 0;
}

void TformEditor_CodeReview_ReviewEditor::UpdateOk()
{
    // Equal line numbers are allowed, such as a one-line review 5..5. A comment of only whitespace
    // counts as empty.
    OKBtn->setEnabled(ToEdit->value() >= FromEdit->value() && !CommentMemo->toPlainText().trimmed().isEmpty()
                      && AuthorBox->currentIndex() >= 0);
}

void TformEditor_CodeReview_ReviewEditor::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Checked again on show, since the controls may have been filled after construction; focus
    // goes to the comment.
    UpdateOk();
    CommentMemo->setFocus();
}
