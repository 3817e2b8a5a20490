/*
 * Edits one milestone. Execute runs LoadItem, a modal exec and then StoreItem, and it stores only
 * when the dialog is accepted. LoadItem fills the controls and keeps the milestone in m_item. For
 * a top-level milestone, Add, Edit and Remove change SubMilestones and the tree at once, each
 * through a nested editor of this same class; cancelling the outer dialog does not undo those
 * changes. For a sub-milestone the type, the sub-list and the divider are disabled, and they are
 * not stored.
 */
#include "TformEditor_Milestone.h"

#include "DateTimeUtils.h"
#include "ItemStatus.h"
#include "TMilestone.h"
#include "TProject.h"
#include "TStructure.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QDateEdit *newDateEdit(QWidget *parent, const QString &name)
{
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(name);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return edit;
}

// The picker's value: the stored value while its date is unchanged (the time of
// day survives), otherwise the picked day.
double pickedValue(const QDateEdit *edit, double loaded)
{
    // Only the date is compared, so a picker moved away and back to the loaded day still counts as
    // unchanged and keeps the loaded time of day.
    if (edit->date() == DateTimeUtils::toDate(loaded))
        return loaded;
    return DateTimeUtils::fromDate(edit->date());
}

} // namespace

TformEditor_Milestone::TformEditor_Milestone(QWidget *parent)
    : TItemDialog(QStringLiteral("Milestone Editor"), QSize(364, 379), parent)
{
    m_version = AddEdit(QStringLiteral("Version:"), QStringLiteral("version"));
    m_status = AddStatusChoice(QStringLiteral("Status:"), QStringLiteral("status"));
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("type"));
    // Index 0 is Internal and 1 is Public; LoadItem and StoreItem depend on this order.
    m_type->addItems({QStringLiteral("Internal"), QStringLiteral("Public")});
    m_type->setCurrentIndex(0);
    form()->addRow(QStringLiteral("Type:"), m_type);
    m_code = AddEdit(QStringLiteral("Code:"), QStringLiteral("code"));

    m_planDate = newDateEdit(this, QStringLiteral("planDate"));
    m_effectDate = newDateEdit(this, QStringLiteral("effectDate"));
    auto *dates = new QHBoxLayout;
    dates->addWidget(m_planDate, 1);
    auto *effectLabel = new QLabel(QStringLiteral("Effective:"), this);
    effectLabel->setBuddy(m_effectDate);
    dates->addWidget(effectLabel);
    dates->addWidget(m_effectDate, 1);
    form()->addRow(QStringLiteral("Plan Date:"), dates);

    m_comment = AddMemo(QStringLiteral("Comment:"), QStringLiteral("comment"));

    // The list and its buttons share one panel, so SetSubFormEnabled can switch them all by
    // disabling a single widget.
    m_subPanel = new QWidget(this);
    auto *subRow = new QHBoxLayout(m_subPanel);
    subRow->setContentsMargins(0, 0, 0, 0);
    m_subList = new QListWidget(m_subPanel);
    m_subList->setObjectName(QStringLiteral("subMilestones"));
    m_subList->setMinimumHeight(70);
    subRow->addWidget(m_subList, 1);
    auto *subButtons = new QVBoxLayout;
    m_add = new QPushButton(QStringLiteral("Add..."), m_subPanel);
    m_edit = new QPushButton(QStringLiteral("Edit..."), m_subPanel);
    m_remove = new QPushButton(QStringLiteral("Remove"), m_subPanel);
    m_add->setObjectName(QStringLiteral("addSub"));
    m_edit->setObjectName(QStringLiteral("editSub"));
    m_remove->setObjectName(QStringLiteral("removeSub"));
    // With autoDefault off, these buttons never become the dialog's default when they take focus,
    // so Enter still goes to the dialog's own default button.
    for (QPushButton *b : {m_add, m_edit, m_remove}) {
        b->setAutoDefault(false);
        subButtons->addWidget(b);
    }
    subButtons->addStretch(1);
    subRow->addLayout(subButtons);
    form()->addRow(QStringLiteral("Sub Milestones:"), m_subPanel);

    m_divider = AddEdit(QStringLiteral("Version-Divider:"), QStringLiteral("divider"));
    m_divider->setMaximumWidth(60);

    AddRequired(m_version);
    connect(m_divider, &QLineEdit::textChanged, this, &TItemDialog::UpdateOk);
    // Moving the plan date drags the effective date along, not the other way round.
    connect(m_planDate, &QDateEdit::dateChanged, this, [this](const QDate &date) { m_effectDate->setDate(date); });
    // Both signals are watched because the current row and the selection can change separately;
    // clearSelection, for one, leaves the current row as it was.
    connect(m_subList, &QListWidget::currentRowChanged, this, &TformEditor_Milestone::UpdateSubButtons);
    connect(m_subList, &QListWidget::itemSelectionChanged, this, &TformEditor_Milestone::UpdateSubButtons);
    // A double-click edits only when Edit is enabled, which means a row is both current and
    // selected.
    connect(m_subList, &QListWidget::itemDoubleClicked, this, [this] {
        if (m_edit->isEnabled())
            EditSubMilestone();
    });
    connect(m_add, &QPushButton::clicked, this, &TformEditor_Milestone::AddSubMilestone);
    connect(m_edit, &QPushButton::clicked, this, &TformEditor_Milestone::EditSubMilestone);
    connect(m_remove, &QPushButton::clicked, this, &TformEditor_Milestone::RemoveSubMilestone);
    // Both pickers start on today. The plan signal is blocked so the lambda does not also write
    // the effect picker before that picker is set directly.
    const QDate today = DateTimeUtils::toDate(DateTimeUtils::today());
    m_planDate->blockSignals(true);
    m_planDate->setDate(today);
    m_planDate->blockSignals(false);
    m_effectDate->setDate(today);
    UpdateSubButtons();
    m_version->setFocus();
}

void TformEditor_Milestone::showEvent(QShowEvent *event)
{
    UpdateSubButtons();
    TItemDialog::showEvent(event);
}

void TformEditor_Milestone::SetSubFormEnabled(bool enabled)
{
    // Each widget is switched together with its form label, if it has one, so the whole row looks
    // disabled; the panel's label is the "Sub Milestones:" row.
    for (QWidget *w : {static_cast<QWidget *>(m_type), static_cast<QWidget *>(m_subPanel),
                       static_cast<QWidget *>(m_divider)}) {
        w->setEnabled(enabled);
        if (QWidget *label = form()->labelForField(w))
            label->setEnabled(enabled);
    }
}

void TformEditor_Milestone::LoadItem(TMilestone *item)
{
    m_item = item;
    m_version->setText(item->Version);
    // Status is clamped to 0..Count-1. For example, with Count 5 a stored 99 shows index 4 and a
    // stored -3 shows index 0.
    m_status->setCurrentIndex(qBound(0, item->Status, ItemStatus::Count - 1));
    m_type->setCurrentIndex(item->IsPublic ? 1 : 0);
    m_code->setText(item->Codename);
    // The raw loaded values are kept so StoreItem can tell, through pickedValue, whether a picker
    // was left untouched.
    m_loadedPlan = item->PlanDate;
    m_loadedEffect = item->EffectDate;
    // The order is the same as in the constructor, so the effect picker ends on the item's own
    // EffectDate and not on a copy of PlanDate.
    m_planDate->blockSignals(true);
    m_planDate->setDate(DateTimeUtils::toDate(item->PlanDate));
    m_planDate->blockSignals(false);
    m_effectDate->setDate(DateTimeUtils::toDate(item->EffectDate));
    m_comment->setPlainText(item->Comment);
    m_subList->clear();
    const bool top = !item->IsSubMilestone();
    if (top) {
        // List rows match SubMilestones by index; Edit and Remove use the current row as an index
        // into the collection.
        for (int i = 0; i < item->SubMilestones->Count(); ++i)
            m_subList->addItem(item->SubMilestones->Milestone(i)->Version);
        m_divider->setText(item->Divider);
    }
    SetSubFormEnabled(top);
    UpdateSubButtons();
    UpdateOk();
}

void TformEditor_Milestone::StoreItem(TMilestone *item) const
{
    item->Version = m_version->text();
    item->Status = m_status->currentIndex();
    // A sub-milestone sits below its milestone, never in "Public" or "Internal".
    if (!item->IsSubMilestone())
        item->SetPublic(m_type->currentIndex() == 1);
    item->Codename = m_code->text();
    item->PlanDate = pickedValue(m_planDate, m_loadedPlan);
    item->EffectDate = pickedValue(m_effectDate, m_loadedEffect);
    item->Comment = m_comment->toPlainText();
    if (!item->IsSubMilestone()) {
        RebuildSubNodes(item);
        item->Divider = m_divider->text();
    }
    item->SetNodeColumnText(m_status->currentText());
    item->SetNodeCaption(item->Version);
}

void TformEditor_Milestone::RebuildSubNodes(TMilestone *item)
{
    TProject *project = item->Project();
    if (!project)
        return;
    TStructure &s = *project->Structure;
    TStructNode *node = s.FindNode(item);
    if (!node)
        return;
    // All child nodes are dropped and added again in collection order, so the tree matches
    // SubMilestones after any adds and removes.
    s.DeleteChildren(node);
    for (int i = 0; i < item->SubMilestones->Count(); ++i) {
        TMilestone *sub = item->SubMilestones->Milestone(i);
        s.AddNode(nkItem, sub->GetCaption(), node, sub, sub->ImageIndex(), sub->GetColumnText());
    }
}

void TformEditor_Milestone::UpdateSubButtons()
{
    // Both a current row and a non-empty selection are needed; after RemoveSubMilestone clears
    // both, Edit and Remove stay disabled.
    const bool selected = m_subList->currentRow() >= 0 && !m_subList->selectedItems().isEmpty();
    m_edit->setEnabled(selected);
    m_remove->setEnabled(selected);
}

void TformEditor_Milestone::AddSubMilestone()
{
    if (!m_item || m_item->IsSubMilestone())
        return;
    // The new entry is created in the collection before editing and removed again if the nested
    // editor is cancelled, so a cancelled add leaves the collection as it was.
    auto *sub = static_cast<TMilestone *>(m_item->SubMilestones->Add());
    if (!Execute(this, sub)) {
        m_item->SubMilestones->Remove(sub);
        return;
    }
    m_subList->addItem(sub->Version);
    m_subList->setCurrentRow(m_subList->count() - 1);
    // The change is made already: the tree must not wait for this dialog's "OK".
    RebuildSubNodes(m_item);
    UpdateSubButtons();
}

void TformEditor_Milestone::EditSubMilestone()
{
    const int row = m_subList->currentRow();
    if (!m_item || row < 0 || row >= m_item->SubMilestones->Count())
        return;
    TMilestone *sub = m_item->SubMilestones->Milestone(row);
    // Only the list text is refreshed here, because the nested StoreItem has already updated the
    // sub-milestone and its node.
    if (Execute(this, sub))
        m_subList->item(row)->setText(sub->Version);
}

void TformEditor_Milestone::RemoveSubMilestone()
{
    const int row = m_subList->currentRow();
    if (!m_item || row < 0 || row >= m_item->SubMilestones->Count())
        return;
    TMilestone *sub = m_item->SubMilestones->Milestone(row);
    // Drop the node first: it must not outlive the sub-milestone it shows.
    if (TProject *project = m_item->Project())
        if (TStructNode *node = project->Structure->FindNode(sub))
            project->Structure->DeleteNode(node);
    // The collection entry and the list row are removed together so the indices stay aligned; the
    // cleared selection then turns off Edit and Remove.
    m_item->SubMilestones->Remove(sub);
    delete m_subList->takeItem(row);
    m_subList->setCurrentRow(-1);
    m_subList->clearSelection();
    UpdateSubButtons();
}

bool TformEditor_Milestone::Execute(QWidget *parent, TMilestone *item)
{
    // The dialog lives on the stack; on cancel the item is left as loaded, apart from
    // sub-milestone changes that were already applied.
    TformEditor_Milestone dialog(parent);
    dialog.LoadItem(item);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.StoreItem(item);
    return true;
}
