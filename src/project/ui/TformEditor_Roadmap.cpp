/*
 * Edits a roadmap with the shared milestone dialog, with status and comment. Execute loads the
 * item, runs the dialog modally and writes back only when it is accepted. StoreItem copies the
 * title, status index, comment and milestone, then puts the status text in the node's column and
 * the title in its caption.
 */
#include "TformEditor_Roadmap.h"

#include "TRoadmap.h"
#include "TMilestoneChoice.h"

#include <QComboBox>
#include <QLineEdit>

TformEditor_Roadmap::TformEditor_Roadmap(QWidget *parent)
    : TMilestoneItemDialog(QStringLiteral("Roadmap Editor"), QSize(366, 212), WithStatus | WithComment, parent)
{
}

void TformEditor_Roadmap::LoadItem(const TRoadmap *item)
{
    LoadCommon(item, item->Title, item->Status, item->Comment);
}

void TformEditor_Roadmap::StoreItem(TRoadmap *item) const
{
    item->Title = titleEdit()->text();
    item->Status = statusCombo()->currentIndex();
    item->Comment = CommentText();
    StoreMilestone(item);
    item->SetNodeColumnText(statusCombo()->currentText());
    item->SetNodeCaption(item->Title);
}

bool TformEditor_Roadmap::Execute(QWidget *parent, TRoadmap *item)
{
    TformEditor_Roadmap dialog(parent);
    dialog.LoadItem(item);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.StoreItem(item);
    return true;
}
