/*
 * Dialog that chooses the milestone a page section is shown for. Its "none" button is hidden and
 * OK is enabled only while a milestone is selected, so an accepted dialog always yields one.
 * SelectMilestone preselects from marker text, and UpdateOk reruns on every combo change.
 */
#include "TformEditor_Doc_Milestone.h"

#include "TMilestoneChoice.h"
#include "XmlValues.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TformEditor_Doc_Milestone::TformEditor_Doc_Milestone(const TProject *project, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Milestone Section Editor"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    MilestoneBox = new TMilestoneChoice(this);
    MilestoneBox->noneButton()->hide();
    MilestoneBox->Fill(project);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    OKBtn = buttons->button(QDialogButtonBox::Ok);
    OKBtn->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(MilestoneBox->combo(), &QComboBox::currentIndexChanged, this, &TformEditor_Doc_Milestone::UpdateOk);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Show Section for only for milestone:"), this));
    layout->addWidget(MilestoneBox);
    layout->addStretch(1);
    layout->addWidget(buttons);
    resize(310, 116);
    UpdateOk();
}

void TformEditor_Doc_Milestone::SelectMilestone(const QString &guid)
{
    // The text is trimmed before parsing, so surrounding whitespace in the marker does not stop
    // the match.
    MilestoneBox->SelectUid(Xml::parseGuid(guid.trimmed()));
}

TMilestone *TformEditor_Doc_Milestone::SelectedMilestone() const
{
    return MilestoneBox->SelectedMilestone();
}

void TformEditor_Doc_Milestone::UpdateOk()
{
    // OK tracks the selection; the constructor calls this once so OK starts disabled when nothing
    // is preselected.
    OKBtn->setEnabled(MilestoneBox->SelectedMilestone() != nullptr);
}
