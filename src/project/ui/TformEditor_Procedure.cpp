/*
 * Edits a procedure's title and milestone with the shared milestone dialog, built with no status
 * or comment flags. Execute loads the item, runs the dialog modally and stores only when it is
 * accepted. StoreItem puts the milestone choice's selected text in the node's column and the title
 * in its caption.
 */
#include "TformEditor_Procedure.h"

#include "TDevProcedure.h"
#include "TMilestoneChoice.h"

#include <QComboBox>
#include <QLineEdit>

TformEditor_Procedure::TformEditor_Procedure(QWidget *parent)
    : TMilestoneItemDialog(QStringLiteral("Procedure Editor"), QSize(364, 107), 0, parent)
{
}

void TformEditor_Procedure::LoadItem(const TDevProcedure *item)
{
    LoadCommon(item, item->Title, 0, QString());
}

void TformEditor_Procedure::StoreItem(TDevProcedure *item) const
{
    item->Title = titleEdit()->text();
    StoreMilestone(item);
    item->SetNodeColumnText(milestoneChoice()->SelectedText());
    item->SetNodeCaption(item->Title);
}

bool TformEditor_Procedure::Execute(QWidget *parent, TDevProcedure *item)
{
    TformEditor_Procedure dialog(parent);
    dialog.LoadItem(item);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.StoreItem(item);
    return true;
}
