#pragma once

#include "TMilestoneItemDialog.h"

class TIssueList;

// "Issue List Editor": the task list dialog's controls for an issue list.
class TformEditor_IssueList : public TMilestoneItemDialog
{
    Q_OBJECT
public:
    explicit TformEditor_IssueList(QWidget *parent = nullptr);

    void LoadItem(const TIssueList *item);
    // Writes the values back and refreshes the item's node.
    void StoreItem(TIssueList *item) const;
    static bool Execute(QWidget *parent, TIssueList *item);
};
