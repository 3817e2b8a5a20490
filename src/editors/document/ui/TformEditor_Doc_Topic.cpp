/*
 * Builds a modal dialog that edits a book or topic's title, author, status and milestone. A
 * stacked area below the form switches between two views: placement radio buttons when a node is
 * created, and read-only creation and modification dates when an existing record is edited. The
 * constructor fills the author combo from the project's participants and keeps the same pointers
 * in m_participants in the same order, so a combo index names a participant directly. LoadRecord
 * and StoreRecord translate between those indices and the GUID strings held in a TDocTopicRecord.
 * OK is enabled only while the title holds non-blank text, and this is rechecked on each title
 * edit, on each view switch and whenever the dialog is shown.
 */
#include "TformEditor_Doc_Topic.h"

#include "ItemStatus.h"
#include "TDocTopicTable.h"
#include "TMilestoneChoice.h"
#include "TParticipant.h"
#include "TProject.h"
#include "XmlValues.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

TformEditor_Doc_Topic::TformEditor_Doc_Topic(const TProject *project, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Book/Topic Editor"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    TitleEdit = new QLineEdit(this);
    TitleEdit->setObjectName(QStringLiteral("Title"));
    AuthorBox = new QComboBox(this);
    AuthorBox->setObjectName(QStringLiteral("Author"));
    StatusBox = new QComboBox(this);
    StatusBox->setObjectName(QStringLiteral("Status"));
    // The combo index is the value stored in record.status, so the order of
    // ItemStatus::StatusNames() is the numbering of stored statuses.
    StatusBox->addItems(ItemStatus::StatusNames());
    StatusBox->setCurrentIndex(0);
    MilestoneBox = new TMilestoneChoice(this);
    MilestoneBox->Fill(project);
    // The combo and m_participants are appended in one loop, so index i names the same participant
    // in both; LoadRecord and StoreRecord depend on that.
    if (project && project->Participants)
        for (int i = 0; i < project->Participants->Count(); ++i) {
            auto *participant = static_cast<TParticipant *>(project->Participants->Item(i));
            m_participants.append(participant);
            AuthorBox->addItem(participant->Fullname);
        }
    // No author is preselected; if the user leaves it so, StoreRecord writes an empty author
    // string.
    AuthorBox->setCurrentIndex(-1);

    auto *form = new QFormLayout;
    form->addRow(tr("Title:"), TitleEdit);
    form->addRow(tr("Author:"), AuthorBox);
    form->addRow(tr("Status:"), StatusBox);
    form->addRow(tr("Milestone:"), MilestoneBox);

    Views = new QStackedWidget(this);
    auto *createView = new QGroupBox(tr("Append:"));
    createView->setObjectName(QStringLiteral("Create"));
    AddToSelectionRadio = new QRadioButton(tr("Add to selection"), createView);
    AddAtTopLevelRadio = new QRadioButton(tr("Add at top level"), createView);
    AddToSelectionRadio->setChecked(true);
    auto *createLayout = new QHBoxLayout(createView);
    createLayout->addWidget(AddToSelectionRadio);
    createLayout->addWidget(AddAtTopLevelRadio);
    createLayout->addStretch(1);
    auto *editView = new QWidget;
    editView->setObjectName(QStringLiteral("Edit"));
    CreatedLabel = new QLabel(editView);
    ModifiedLabel = new QLabel(editView);
    auto *editLayout = new QFormLayout(editView);
    editLayout->setContentsMargins(0, 0, 0, 0);
    editLayout->addRow(tr("Created:"), CreatedLabel);
    editLayout->addRow(tr("Modified:"), ModifiedLabel);
    // Page 0 is the Create view and page 1 the Edit view; SetCreateView and LoadRecord switch by
    // these indices.
    Views->addWidget(createView);
    Views->addWidget(editView);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    OKBtn = buttons->button(QDialogButtonBox::Ok);
    OKBtn->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(TitleEdit, &QLineEdit::textChanged, this, &TformEditor_Doc_Topic::UpdateOk);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(Views);
    layout->addStretch(1);
    layout->addWidget(buttons);
    resize(365, 212);
    // Starts in the Create view, so a dialog used without LoadRecord is ready for a new node, and
    // OK gets its first state (disabled, as the title is empty).
    SetCreateView();
}

void TformEditor_Doc_Topic::SetCreateView()
{
    Views->setCurrentIndex(0);
    setWindowTitle(tr("Book/Topic Editor"));
    UpdateOk();
}

void TformEditor_Doc_Topic::LoadRecord(const TDocTopicRecord &record)
{
    Views->setCurrentIndex(1);
    // For a record with id 42 the title reads "Book/Topic Editor -- ID: 42".
    setWindowTitle(tr("Book/Topic Editor") + QStringLiteral(" -- ID: ") + QString::number(record.id));
    TitleEdit->setText(record.title);
    // A stored status outside the list, e.g. -1 or one past the last name, shows the first status
    // instead of leaving the combo blank.
    StatusBox->setCurrentIndex(record.status >= 0 && record.status < StatusBox->count() ? record.status : 0);
    // The author is stored as GUID text and trimmed before parsing; an empty or unparsable value
    // gives a null UUID, and then no author is selected, as also happens when no participant has
    // that GUID.
    const QUuid author = Xml::parseGuid(record.author.trimmed());
    AuthorBox->setCurrentIndex(-1);
    if (!author.isNull())
        for (int i = 0; i < m_participants.size(); ++i)
            if (m_participants.at(i)->Uid() == author)
                AuthorBox->setCurrentIndex(i);
    MilestoneBox->SelectUid(Xml::parseGuid(record.milestone.trimmed()));
    const QLocale locale;
    // Invalid dates leave the labels empty rather than printing an invalid date.
    CreatedLabel->setText(record.createDate.isValid() ? locale.toString(record.createDate, QLocale::ShortFormat) : QString());
    ModifiedLabel->setText(record.modifyDate.isValid() ? locale.toString(record.modifyDate, QLocale::ShortFormat) : QString());
    UpdateOk();
}

void TformEditor_Doc_Topic::StoreRecord(TDocTopicRecord &record) const
{
    record.title = TitleEdit->text();
    const int author = AuthorBox->currentIndex();
    // Index -1 (no author chosen) or one past the list stores an empty string instead of a GUID.
    record.author = author >= 0 && author < m_participants.size() ? Xml::formatGuid(m_participants.at(author)->Uid()) : QString();
    // qMax turns the -1 of a combo with no current item into 0, so a stored status is never
    // negative.
    record.status = qMax(0, StatusBox->currentIndex());
    const QUuid milestone = MilestoneBox->SelectedUid();
    // A null milestone UUID is stored as an empty string, not as a formatted null GUID.
    record.milestone = milestone.isNull() ? QString() : Xml::formatGuid(milestone);
}

bool TformEditor_Doc_Topic::AddToSelection() const
{
    return AddToSelectionRadio->isChecked();
}

void TformEditor_Doc_Topic::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Rechecks OK each time the dialog appears, so the button matches the title whichever path set
    // it.
    UpdateOk();
}

void TformEditor_Doc_Topic::UpdateOk()
{
    // A title of only spaces counts as empty: "   " keeps OK disabled.
    OKBtn->setEnabled(!TitleEdit->text().trimmed().isEmpty());
}
