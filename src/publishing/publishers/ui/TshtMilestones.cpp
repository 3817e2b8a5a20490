/*
 * Builds the milestone option sheet on top of the template sheet, with three checkable options
 * kept in a fixed order. LoadSettings and SaveSettings map list rows 0, 1 and 2 to the index, link
 * and sub-milestone flags, and then hand the template over to the base class.
 */
#include "TshtMilestones.h"

#include "TMilestonesPublishSettings.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

TshtMilestones::TshtMilestones(QWidget *parent)
    : TTemplateSheet(QStringLiteral("milestones_template.xml"), parent)
{
    setObjectName(QStringLiteral("shtMilestones"));
    Body()->addWidget(new QLabel(tr("Options:"), this));
    m_options = new QListWidget(this);
    m_options->setObjectName(QStringLiteral("MilestoneOptions"));
    for (const QString &text : {tr("Generate an Index"), tr("Include Hyperlinks"), tr("Include Sub Milestones")}) {
        auto *item = new QListWidgetItem(text, m_options);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
    Body()->addWidget(m_options, 1);
}

void TshtMilestones::LoadSettings(TBasePublishSettings *base)
{
    auto *settings = dynamic_cast<TMilestonesPublishSettings *>(base);
    if (!settings)
        return;
    const bool values[] = {settings->GenerateIndex, settings->IncludeLinks, settings->IncludeSubMilestones};
    // Row i of the option list matches values[i]; the constructor creates exactly these three
    // rows.
    for (int i = 0; i < 3; ++i)
        m_options->item(i)->setCheckState(values[i] ? Qt::Checked : Qt::Unchecked);
    LoadTemplate(&settings->Template, settings->TemplateText, false);
}

void TshtMilestones::SaveSettings(TBasePublishSettings *base)
{
    auto *settings = dynamic_cast<TMilestonesPublishSettings *>(base);
    if (!settings)
        return;
    settings->GenerateIndex = m_options->item(0)->checkState() == Qt::Checked;
    settings->IncludeLinks = m_options->item(1)->checkState() == Qt::Checked;
    settings->IncludeSubMilestones = m_options->item(2)->checkState() == Qt::Checked;
    SaveTemplate(settings->TemplateText, settings->Template);
}
