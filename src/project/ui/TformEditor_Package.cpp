/*
 * Edits a package with the shared milestone dialog, with status and comment. Execute loads the
 * item, runs the dialog modally and writes back only when it is accepted. StoreItem copies the
 * title, status index, comment and milestone, then puts the status text in the node's column and
 * the title in its caption.
 */
#include "TformEditor_Package.h"

#include "TPackage.h"
#include "TMilestoneChoice.h"

#include <QComboBox>
#include <QLineEdit>

TformEditor_Package::TformEditor_Package(QWidget *parent)
    : TMilestoneItemDialog(QStringLiteral("Package Editor"), QSize(365, 212), WithStatus | WithComment, parent)
{
}

void TformEditor_Package::LoadItem(const TPackage *item)
{
    LoadCommon(item, item->Title, item->Status, item->Comment);
}

void TformEditor_Package::StoreItem(TPackage *item) const
{
    item->Title = titleEdit()->text();
    item->Status = statusCombo()->currentIndex();
    item->Comment = CommentText();
    StoreMilestone(item);
    item->SetNodeColumnText(statusCombo()->currentText());
    item->SetNodeCaption(item->Title);
}

bool TformEditor_Package::Execute(QWidget *parent, TPackage *item)
{
    TformEditor_Package dialog(parent);
    dialog.LoadItem(item);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.StoreItem(item);
    return true;
}
