/*
 * Builds the roadmap option sheet on top of the template sheet: a single "Group By" choice between
 * category and type, plus the template handled by the base class.
 */
#include "TshtRoadmap.h"

#include "TRoadmapsPublishSettings.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TshtRoadmap::TshtRoadmap(QWidget *parent)
    : TTemplateSheet(QStringLiteral("roadmaps_template.xml"), parent)
{
    setObjectName(QStringLiteral("shtRoadmap"));
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Group By:"), this));
    m_groupBy = new QComboBox(this);
    m_groupBy->setObjectName(QStringLiteral("GroupBy"));
    m_groupBy->addItems({tr("Category"), tr("Type")});
    row->addWidget(m_groupBy);
    row->addStretch(1);
    Body()->addLayout(row);
    Body()->addStretch(1);
}

void TshtRoadmap::LoadSettings(TBasePublishSettings *base)
{
    auto *settings = dynamic_cast<TRoadmapsPublishSettings *>(base);
    if (!settings)
        return;
    // Only gbType shows row 1; any other stored value shows Category.
    m_groupBy->setCurrentIndex(settings->GroupBy == TRoadmapsPublishSettings::gbType ? 1 : 0);
    LoadTemplate(&settings->Template, settings->TemplateText, true);
}

void TshtRoadmap::SaveSettings(TBasePublishSettings *base)
{
    auto *settings = dynamic_cast<TRoadmapsPublishSettings *>(base);
    if (!settings)
        return;
    // Saves the row index itself as the value, so the rows must stay in the order Category, Type.
    settings->GroupBy = m_groupBy->currentIndex();
    SaveTemplate(settings->TemplateText, settings->Template);
}
