#include "TformWorkflowEditStyle.h"

#include "TWorkflowEngineCore.h"
#include "TWorkflowStyle.h"
#include "TWorkflowStyleManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QVBoxLayout>

TformWorkflowEditStyle::TformWorkflowEditStyle(TWorkflowStyleManager &manager, TWorkflowStyle *style, QWidget *parent)
    : TWorkflowDialog(tr("Edit Style"), parent)
    , m_manager(manager)
    , m_style(style)
{
    InheritBox = new QCheckBox(tr("Inherit from:"), this);
    InheritBox->setObjectName(QStringLiteral("inherit"));
    InheritCombo = new QComboBox(this);
    InheritCombo->setObjectName(QStringLiteral("parentstyle"));
    InheritCombo->setMinimumWidth(220);
    for (const TWorkflowStyle *s : manager.Styles()->Items())
        if (!s->Owner() && !s->Name().isEmpty() && s != style)
            InheritCombo->addItem(s->Name());
    InheritCombo->setCurrentIndex(-1);
    body()->addWidget(InheritBox);
    body()->addWidget(InheritCombo);
    // The parts are edited on the objects themselves; the buttons show what a
    // style holds and stay disabled until a part editor exists.
    for (const QString &caption : {tr("Edit fill style ..."), tr("Edit line style ..."), tr("Edit shadow style ..."),
                                   tr("Edit text style ..."), tr("Edit paragraph style ...")}) {
        auto *button = new QPushButton(caption, this);
        button->setEnabled(false);
        body()->addWidget(button);
        PartButtons.append(button);
    }
    if (style && !style->InheritName().isEmpty()) {
        InheritBox->setChecked(true);
        InheritCombo->setCurrentIndex(InheritCombo->findText(style->InheritName(), Qt::MatchFixedString));
    }
    InheritCombo->setEnabled(InheritBox->isChecked());
    connect(InheritBox, &QCheckBox::clicked, InheritCombo, &QWidget::setEnabled);
}

void TformWorkflowEditStyle::Apply()
{
    if (!m_style)
        return;
    const QString parent = InheritBox->isChecked() ? InheritCombo->currentText() : QString();
    m_style->SetInheritName(parent);
    if (TWorkflowEngineCore *engine = m_manager.Engine())
        engine->RepaintAll();
}
