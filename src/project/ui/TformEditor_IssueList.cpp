/*
 * Edits an issue list with the shared milestone dialog. Execute loads the item, runs the dialog
 * modally and stores only when it is accepted. StoreItem copies the title, comment and milestone
 * back.
 */
#include "TformEditor_IssueList.h"

#include "TIssueList.h"
#include "TMilestone.h"
#include "TMilestoneChoice.h"

#include <QComboBox>
#include <QLineEdit>

TformEditor_IssueList::TformEditor_IssueList(QWidget *parent)
    : TMilestoneItemDialog(QStringLiteral("Issue List Editor"), QSize(367, 187), WithComment, parent)
{
}

void TformEditor_IssueList::LoadItem(const TIssueList *item)
{
    LoadCommon(item, item->Title, 0, item->Comment);
}

void TformEditor_IssueList::StoreItem(TIssueList *item) const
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

bool TformEditor_IssueList::Execute(QWidget *parent, TIssueList *item)
{
    TformEditor_IssueList dialog(parent);
    dialog.LoadItem(item);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.StoreItem(item);
    return true;
}
