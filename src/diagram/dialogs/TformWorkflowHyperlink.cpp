/*
 * Edits the hyperlink of the selection. LoadFrom fills the address, target and flag from the
 * primary selected object. ApplyTo writes one THyperlinkInfo, through ApplyToSelection, as a
 * single ukSetHyperlink undo step. The "Has Hyperlink" box enables the address and target fields
 * together with their labels.
 */
#include "TformWorkflowHyperlink.h"

#include "TSelection.h"
#include "TUndoRedoClass.h"
#include "TWorkflowEngineCore.h"
#include "TWorkflowObject.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

TformWorkflowHyperlink::TformWorkflowHyperlink(QWidget *parent)
    : TWorkflowDialog(tr("Hyperlink"), parent)
{
    QGroupBox *group = AddGroup(tr("Hyperlink "));
    auto *grid = new QGridLayout(group);
    HrefEdit = new QLineEdit(group);
    HrefEdit->setObjectName(QStringLiteral("href"));
    HrefEdit->setMinimumWidth(260);
    TargetCombo = new QComboBox(group);
    TargetCombo->setObjectName(QStringLiteral("target"));
    TargetCombo->setEditable(true);
    TargetCombo->addItems({QStringLiteral("_blank"), QStringLiteral("_parent"), QStringLiteral("_self"),
                           QStringLiteral("_top"), QStringLiteral("_new")});
    // No target is preselected; because the combo is editable, any target name can be typed in.
    TargetCombo->setCurrentIndex(-1);
    HasHyperlinkBox = new QCheckBox(tr("Has Hyperlink"), group);
    HasHyperlinkBox->setObjectName(QStringLiteral("hashyperlink"));
    m_hrefLabel = new QLabel(tr("Hyperlink:"), group);
    m_targetLabel = new QLabel(tr("Target:"), group);
    m_hrefLabel->setBuddy(HrefEdit);
    m_targetLabel->setBuddy(TargetCombo);
    grid->addWidget(m_hrefLabel, 0, 0);
    grid->addWidget(HrefEdit, 0, 1);
    grid->addWidget(m_targetLabel, 1, 0);
    grid->addWidget(TargetCombo, 1, 1);
    grid->addWidget(HasHyperlinkBox, 2, 1);
    connect(HasHyperlinkBox, &QCheckBox::toggled, this, &TformWorkflowHyperlink::updateEnabled);
    updateEnabled();
}

void TformWorkflowHyperlink::updateEnabled()
{
    const bool on = HasHyperlinkBox->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(HrefEdit), static_cast<QWidget *>(TargetCombo),
                       static_cast<QWidget *>(m_hrefLabel), static_cast<QWidget *>(m_targetLabel)})
        w->setEnabled(on);
}

void TformWorkflowHyperlink::LoadFrom(TWorkflowEngineCore &core)
{
    const TWorkflowObject *primary = core.Selection()->Primary();
    // With nothing primary selected, the fields keep their current contents.
    if (!primary)
        return;
    const THyperlinkInfo &h = primary->Info().Hyperlink;
    HrefEdit->setText(h.Href);
    // setEditText shows the stored target even when it is not one of the listed names.
    TargetCombo->setEditText(h.Target);
    HasHyperlinkBox->setChecked(h.HasHyperlink);
    // setChecked emits toggled only when the state changes, so the enabled state is updated here
    // explicitly.
    updateEnabled();
}

void TformWorkflowHyperlink::ApplyTo(TWorkflowEngineCore &core)
{
    // The address and target are stored even when the box is unchecked, alongside HasHyperlink set
    // to false.
    const THyperlinkInfo h{HrefEdit->text(), TargetCombo->currentText(), HasHyperlinkBox->isChecked()};
    ApplyToSelection(core, TUndoRedoClass::ukSetHyperlink, [&](TWorkflowObject *object) { object->Info().Hyperlink = h; });
}
