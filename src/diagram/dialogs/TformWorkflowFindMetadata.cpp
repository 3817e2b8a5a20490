/*
 * Reuses the Find Text dialog with its own caption, button caption and history section. It adds a
 * "Search in:" field choice and sends each search to the engine's metadata search, together with
 * the chosen field index.
 */
#include "TformWorkflowFindMetadata.h"

#include "TWorkflowEngineCore.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

TformWorkflowFindMetadata::TformWorkflowFindMetadata(TWorkflowEngineCore &core, QWidget *parent)
    : TformWorkflowFindText(core, parent, tr("Find Metadata"), tr("Find &Next"), QStringLiteral("FINDMETADATA"))
{
    FieldCombo = new QComboBox(this);
    FieldCombo->setObjectName(QStringLiteral("searchin"));
    FieldCombo->addItems({tr("Title"), tr("Keywords"), tr("Comment")});
    FieldCombo->setCurrentIndex(0);
    auto *label = new QLabel(tr("Search in:"), this);
    label->setBuddy(FieldCombo);
    // Above "Find what:".
    QLayoutItem *findLabel = m_fields->itemAtPosition(0, 0);
    QLayoutItem *findCombo = m_fields->itemAtPosition(0, 1);
    m_fields->removeItem(findLabel);
    m_fields->removeItem(findCombo);
    m_fields->addWidget(label, 0, 0);
    m_fields->addWidget(FieldCombo, 0, 1);
    m_fields->addItem(findLabel, 1, 0);
    m_fields->addItem(findCombo, 1, 1);
}

void TformWorkflowFindMetadata::RunSearch(const QString &text, int scope, int options)
{
    // The field index goes through as is: 0 title, 1 keywords, 2 comment. Note that options come
    // before scope in this call.
    Core().FindMetadata(text, FieldCombo->currentIndex(), options, scope);
}
