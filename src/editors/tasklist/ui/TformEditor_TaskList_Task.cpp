/*
 * Builds a modal dialog that shows and edits every field of one task, and copies values between
 * its widgets and a TTaskData. A caller constructs it with the project's category names,
 * optionally calls fillFrom to load an existing task, runs it, and on acceptance calls storeInto.
 * updateControls keeps OK enabled only while the subject has non-blank text, and the date box
 * enabled only while Due is ticked. It runs on construction, on each subject or Due change, on
 * show and after fillFrom. m_filledDue carries the loaded due time from fillFrom to storeInto.
 */
#include "TformEditor_TaskList_Task.h"

#include "DateTimeUtils.h"
#include "PriorityNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Returns a new parentless label whose mnemonic moves focus to buddy; the layout it is added to
// takes ownership.
QLabel *buddyLabel(const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

} // namespace

TformEditor_TaskList_Task::TformEditor_TaskList_Task(const QStringList &categories, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TformEditor_TaskList_Task"));
    setWindowTitle(tr("Task Editor"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    SubjectEdit = new QLineEdit;
    SubjectEdit->setObjectName(QStringLiteral("SubjectEdit"));
    DueDateCheck = new QCheckBox(tr("Due:"));
    DueDateCheck->setObjectName(QStringLiteral("DueDateCheck"));
    // Starts at today, so ticking Due on a new task offers today's date.
    DueDateBox = new QDateEdit(QDate::currentDate());
    DueDateBox->setObjectName(QStringLiteral("DueDateBox"));
    DueDateBox->setCalendarPopup(true);
    PriorityBox = new QComboBox;
    PriorityBox->setObjectName(QStringLiteral("PriorityBox"));
    PriorityBox->addItems(PriorityNames());
    CategoryBox = new QComboBox;
    CategoryBox->setObjectName(QStringLiteral("CategoryBox"));
    // Editable with NoInsert: text that matches no listed category stays as edit text and is
    // returned by currentText without being added to the list.
    CategoryBox->setEditable(true);
    CategoryBox->setInsertPolicy(QComboBox::NoInsert);
    CategoryBox->addItems(categories);
    // Nothing is selected at first, so a new task starts with empty category text.
    CategoryBox->setCurrentIndex(-1);
    StatusBox = new QComboBox;
    StatusBox->setObjectName(QStringLiteral("StatusBox"));
    // Priority and status are stored as combo indexes, so item order is the stored value: the
    // third item is saved as 2.
    StatusBox->addItems(TaskStatusNames());
    ProgressEdit = new QSpinBox;
    ProgressEdit->setObjectName(QStringLiteral("ProgressEdit"));
    // setValue in fillFrom clamps a stored value above 100 to 100.
    ProgressEdit->setRange(0, 100);
    ProgressEdit->setSuffix(QStringLiteral(" %"));
    CompletedCheck = new QCheckBox(tr("Completed"));
    CompletedCheck->setObjectName(QStringLiteral("CompletedCheck"));
    CommentMemo = new QPlainTextEdit;
    CommentMemo->setObjectName(QStringLiteral("CommentMemo"));

    auto *grid = new QGridLayout;
    grid->addWidget(buddyLabel(tr("Subject:"), SubjectEdit), 0, 0);
    grid->addWidget(SubjectEdit, 0, 1, 1, 3);
    grid->addWidget(buddyLabel(tr("Priority:"), PriorityBox), 1, 0);
    grid->addWidget(PriorityBox, 1, 1);
    grid->addWidget(DueDateCheck, 1, 2);
    grid->addWidget(DueDateBox, 1, 3);
    grid->addWidget(buddyLabel(tr("Category:"), CategoryBox), 2, 0);
    grid->addWidget(CategoryBox, 2, 1);
    grid->addWidget(buddyLabel(tr("Status:"), StatusBox), 2, 2);
    grid->addWidget(StatusBox, 2, 3);
    grid->addWidget(buddyLabel(tr("Progress:"), ProgressEdit), 3, 0);
    grid->addWidget(ProgressEdit, 3, 1);
    grid->addWidget(CompletedCheck, 3, 2, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    auto *buttons = new QDialogButtonBox;
    OKBtn = buttons->addButton(QDialogButtonBox::Ok);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setText(tr("OK"));
    // Enter presses OK, but only while updateControls has it enabled.
    OKBtn->setDefault(true);
    CancelBtn = buttons->addButton(QDialogButtonBox::Cancel);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setText(tr("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buddyLabel(tr("Comment:"), CommentMemo));
    // Stretch 1 gives any extra dialog height to the comment box.
    layout->addWidget(CommentMemo, 1);
    layout->addWidget(buttons);
    resize(387, 403);

    connect(SubjectEdit, &QLineEdit::textChanged, this, &TformEditor_TaskList_Task::updateControls);
    connect(DueDateCheck, &QCheckBox::toggled, this, &TformEditor_TaskList_Task::updateControls);
    SubjectEdit->setFocus();
    // Run once here so OK starts disabled for the empty subject and the date box follows the
    // unticked Due check.
    updateControls();
}

void TformEditor_TaskList_Task::updateControls()
{
    OKBtn->setEnabled(!SubjectEdit->text().trimmed().isEmpty());
    DueDateBox->setEnabled(DueDateCheck->isChecked());
}

void TformEditor_TaskList_Task::showEvent(QShowEvent *event)
{
    // Refreshes the enabled states and puts focus back on the subject each time the dialog
    // appears.
    updateControls();
    SubjectEdit->setFocus();
    QDialog::showEvent(event);
}

void TformEditor_TaskList_Task::fillFrom(const TTaskData &task)
{
    SubjectEdit->setText(task.subject);
    DueDateCheck->setChecked(task.hasDueDate());
    // Loaded timestamp, or 0 without a due date. For example, a task due at 10:30 keeps 10:30 when
    // the day is left alone; picking another day gives midnight.
    m_filledDue = task.hasDueDate() ? task.finishdate : 0;
    // Without a due date the date box keeps its current date, which is today in a new dialog.
    if (task.hasDueDate())
        DueDateBox->setDate(DateTimeUtils::fromUnixSeconds(task.finishdate).date());
    // qBound maps an out-of-range stored value to the nearest item: with five names, a stored 9
    // selects index 4.
    PriorityBox->setCurrentIndex(qBound(0, int(task.priority), PriorityBox->count() - 1));
    // A category outside the project's list stays as typed text, so saving keeps it.
    const int cat = CategoryBox->findText(task.category, Qt::MatchFixedString);
    // MatchFixedString compares case-insensitively, so a stored "home" selects a listed "Home" and
    // storeInto then saves the listed spelling. On no match, index -1 clears the selection before
    // the typed text is placed.
    CategoryBox->setCurrentIndex(cat);
    if (cat < 0)
        CategoryBox->setEditText(task.category);
    StatusBox->setCurrentIndex(qBound(0, int(task.status), StatusBox->count() - 1));
    ProgressEdit->setValue(task.completeness);
    CompletedCheck->setChecked(task.done);
    CommentMemo->setPlainText(task.comment);
    // Called again because setChecked emits toggled only when the state actually changes.
    updateControls();
}

void TformEditor_TaskList_Task::storeInto(TTaskData &task) const
{
    // The subject is saved as typed; the trimming in updateControls only decides whether OK is
    // enabled.
    task.subject = SubjectEdit->text();
    if (DueDateCheck->isChecked()) {
        const QDate date = DueDateBox->date();
        // The m_filledDue > 0 test leaves tasks that had no due date out of this case, so they
        // always get midnight of the chosen day.
        if (m_filledDue > 0 && DateTimeUtils::fromUnixSeconds(m_filledDue).date() == date)
            task.finishdate = m_filledDue;
        else
            task.finishdate = DateTimeUtils::toUnixSeconds(QDateTime(date, QTime(0, 0)));
    } else {
        // An unticked Due stores 0, whatever date the box shows.
        task.finishdate = 0;
    }
    task.priority = quint8(PriorityBox->currentIndex());
    // Either the listed category or the free text typed into the box.
    task.category = CategoryBox->currentText();
    task.status = quint8(StatusBox->currentIndex());
    // The spin box range 0..100 fits quint8 without truncation.
    task.completeness = quint8(ProgressEdit->value());
    task.done = CompletedCheck->isChecked();
    task.comment = CommentMemo->toPlainText();
}
