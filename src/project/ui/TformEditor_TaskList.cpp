/*
 * Edits a task list with the shared milestone dialog. Execute loads the item, runs the dialog
 * modally and stores only when it is accepted. StoreItem copies the title, comment and milestone
 * back.
 */
#include "TformEditor_TaskList.h"

#include "TTaskList.h"
#include "TMilestone.h"
#include "TMilestoneChoice.h"

#include <QComboBox>
#include <QLineEdit>

TformEditor_TaskList::TformEditor_TaskList(QWidget *parent)
    : TMilestoneItemDialog(QStringLiteral("Task List Editor"), QSize(367, 187), WithComment, parent)
{
}

void TformEditor_TaskList::LoadItem(const TTaskList *item)
{
    LoadCommon(item, item->Title, 0, item->Comment);
}

void TformEditor_TaskList::StoreItem(TTaskList *item) const
{
    item->Title = titleEdit()->text();
    item->Comment = CommentText();
    StoreMilestone(item);
    const TMilestone *m = milestoneChoice()->SelectedMilestone();
    // The column shows the chosen milestone's full version; with no milestone chosen it is set to
    // an empty text.
    item->SetNodeColumnText(m ? m->FullVersion() : QString());
    item->SetNodeCaption(item->Title);
}

bool TformEditor_TaskList::Execute(QWidget *parent, TTaskList *item)
{
    TformEditor_TaskList dialog(parent);
    dialog.LoadItem(item);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.StoreItem(item);
    return true;
}
