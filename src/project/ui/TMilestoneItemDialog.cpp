/*
 * Builds the dialog of a milestone-referencing item from a bitmask of optional rows and offers
 * subclasses helpers that move the shared values between the item and the controls.
 */
#include "TMilestoneItemDialog.h"

#include "ItemStatus.h"
#include "TMilestoneChoice.h"
#include "TMilestoneRefItem.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

TMilestoneItemDialog::TMilestoneItemDialog(const QString &caption, const QSize &initialSize, int parts, QWidget *parent)
    : TItemDialog(caption, initialSize, parent)
{
    m_title = AddEdit(QStringLiteral("Title:"), QStringLiteral("title"));
    // parts is a bitmask: WithStatus | WithComment (3) adds both rows, 0 leaves only title and
    // milestone, and the missing controls stay nullptr.
    if (parts & WithStatus)
        m_status = AddStatusChoice(QStringLiteral("Status:"), QStringLiteral("status"));
    m_milestone = new TMilestoneChoice(this);
    form()->addRow(QStringLiteral("Milestone:"), m_milestone);
    if (parts & WithComment)
        m_comment = AddMemo(QStringLiteral("Comment:"), QStringLiteral("comment"));
    AddRequired(m_title);
    m_title->setFocus();
}

void TMilestoneItemDialog::LoadCommon(const TMilestoneRefItem *item, const QString &title, int status,
                                      const QString &comment)
{
    m_title->setText(title);
    if (m_status)
        m_status->setCurrentIndex(qBound(0, status, ItemStatus::Count - 1));
    // Fill must come first: SelectUid searches the entries Fill builds.
    m_milestone->Fill(item->Project());
    m_milestone->SelectUid(item->MilestoneUid);
    if (m_comment)
        m_comment->setPlainText(comment);
    UpdateOk();
}

void TMilestoneItemDialog::StoreMilestone(TMilestoneRefItem *item) const
{
    item->SetMilestone(m_milestone->SelectedUid());
}

QString TMilestoneItemDialog::CommentText() const
{
    return m_comment ? m_comment->toPlainText() : QString();
}
