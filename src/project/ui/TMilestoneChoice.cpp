/*
 * Keeps a combo box and a list of milestone pointers in step, entry i of one matching entry i of
 * the other, so a selected row maps back to its milestone. Fill rebuilds both from the project,
 * SelectUid and the Selected getters translate between rows and uids, and index -1 stands for no
 * milestone.
 */
#include "TMilestoneChoice.h"

#include "TMilestone.h"
#include "TProject.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>

TMilestoneChoice::TMilestoneChoice(QWidget *parent)
    : QWidget(parent)
    , m_combo(new QComboBox(this))
    , m_none(new QPushButton(QStringLiteral("<None>"), this))
{
    m_combo->setObjectName(QStringLiteral("milestone"));
    m_none->setObjectName(QStringLiteral("milestoneNone"));
    // Without auto-default the button does not take over Enter from the dialog's OK when it has
    // focus.
    m_none->setAutoDefault(false);
    m_none->setToolTip(QStringLiteral("No milestone"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_combo, 1);
    row->addWidget(m_none);
    connect(m_none, &QPushButton::clicked, this, [this] { m_combo->setCurrentIndex(-1); });
}

void TMilestoneChoice::Fill(const TProject *project)
{
    m_combo->clear();
    m_milestones.clear();
    // With no project or no milestone collection the list stays empty and nothing can be selected.
    if (!project || !project->Milestones)
        return;
    TStringItems list;
    project->Milestones->FillStrings(list, false);
    for (const TStringItem &entry : list) {
        m_combo->addItem(entry.Text);
        m_milestones.append(static_cast<TMilestone *>(entry.Object));
    }
    m_combo->setCurrentIndex(-1);
}

void TMilestoneChoice::SelectUid(const QUuid &uid)
{
    int found = -1;
    // A null uid selects nothing without searching; null entries are skipped.
    if (!uid.isNull())
        for (int i = 0; i < m_milestones.size(); ++i)
            if (m_milestones.at(i) && m_milestones.at(i)->Uid() == uid) {
                found = i;
                break;
            }
    m_combo->setCurrentIndex(found);
}

TMilestone *TMilestoneChoice::SelectedMilestone() const
{
    const int i = m_combo->currentIndex();
    return i >= 0 && i < m_milestones.size() ? m_milestones.at(i) : nullptr;
}

QUuid TMilestoneChoice::SelectedUid() const
{
    const TMilestone *m = SelectedMilestone();
    return m ? m->Uid() : QUuid();
}

QString TMilestoneChoice::SelectedText() const
{
    return m_combo->currentIndex() >= 0 ? m_combo->currentText() : QString();
}
