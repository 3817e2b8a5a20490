/*
 * Builds the participant option sheet on top of the template sheet. It has a checklist of the
 * collection's participants, keyed by uid, and a "Limit between" box that enables two date
 * pickers. LoadSettings and SaveSettings move the checks, the limit flag and the dates between the
 * widgets and the settings object, converting dates with DateTimeUtils.
 */
#include "TshtParticipants.h"

#include "DateTimeUtils.h"
#include "TParticipant.h"
#include "TParticipantsPublishSettings.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

TshtParticipants::TshtParticipants(QWidget *parent)
    : TTemplateSheet(QStringLiteral("participants_template.xml"), parent)
{
    setObjectName(QStringLiteral("shtParticipants"));
    Body()->addWidget(new QLabel(tr("Limit Reports to:"), this));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("LimitParticipants"));
    Body()->addWidget(m_list, 1);
    auto *row = new QHBoxLayout;
    m_limit = new QCheckBox(tr("Limit between"), this);
    m_limit->setObjectName(QStringLiteral("LimitBetween"));
    m_from = new QDateEdit(this);
    m_from->setObjectName(QStringLiteral("LimitFrom"));
    m_from->setCalendarPopup(true);
    m_to = new QDateEdit(this);
    m_to->setObjectName(QStringLiteral("LimitTo"));
    m_to->setCalendarPopup(true);
    row->addWidget(m_limit);
    row->addWidget(m_from);
    row->addWidget(new QLabel(tr("and"), this));
    row->addWidget(m_to);
    row->addStretch(1);
    Body()->addLayout(row);
    auto enablePickers = [this](bool on) {
        m_from->setEnabled(on);
        m_to->setEnabled(on);
    };
    // The pickers follow the checkbox, and they start disabled to match its unchecked state.
    connect(m_limit, &QCheckBox::toggled, this, enablePickers);
    enablePickers(false);
}

void TshtParticipants::SetCollection(TBaseStructItems *collection)
{
    TTemplateSheet::SetCollection(collection);
    m_list->clear();
    // Any collection that is not TParticipants leaves the list empty.
    auto *participants = dynamic_cast<TParticipants *>(collection);
    if (!participants)
        return;
    for (int i = 0; i < participants->Count(); ++i) {
        const TParticipant *p = participants->Participant(i);
        auto *item = new QListWidgetItem(p->Fullname, m_list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
        item->setData(Qt::UserRole, p->Uid());
    }
}

void TshtParticipants::LoadSettings(TBasePublishSettings *base)
{
    auto *settings = dynamic_cast<TParticipantsPublishSettings *>(base);
    if (!settings)
        return;
    for (int i = 0; i < m_list->count(); ++i) {
        QListWidgetItem *item = m_list->item(i);
        item->setCheckState(settings->LimitParticipants.contains(item->data(Qt::UserRole).toUuid()) ? Qt::Checked
                                                                                                    : Qt::Unchecked);
    }
    m_limit->setChecked(settings->LimitBetween);
    m_from->setDate(DateTimeUtils::toDate(settings->LimitFrom));
    m_to->setDate(DateTimeUtils::toDate(settings->LimitTo));
    // Set directly because setChecked emits toggled only when the state changes, so loading an
    // unchanged flag would leave the pickers as they were.
    m_from->setEnabled(settings->LimitBetween);
    m_to->setEnabled(settings->LimitBetween);
    LoadTemplate(&settings->Template, settings->TemplateText, true);
}

void TshtParticipants::SaveSettings(TBasePublishSettings *base)
{
    auto *settings = dynamic_cast<TParticipantsPublishSettings *>(base);
    if (!settings)
        return;
    settings->LimitParticipants.clear();
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->checkState() == Qt::Checked)
            settings->LimitParticipants.append(m_list->item(i)->data(Qt::UserRole).toUuid());
    settings->LimitBetween = m_limit->isChecked();
    // Both dates are saved even when the limit is off, so they come back the next time it is
    // turned on.
    settings->LimitFrom = DateTimeUtils::fromDate(m_from->date());
    settings->LimitTo = DateTimeUtils::fromDate(m_to->date());
    SaveTemplate(settings->TemplateText, settings->Template);
}
