#pragma once

#include "TMilestoneItemDialog.h"

class TTaskList;

// "Task List Editor": title, milestone and comment of a task list.
class TformEditor_TaskList : public TMilestoneItemDialog
{
    Q_OBJECT
public:
    explicit TformEditor_TaskList(QWidget *parent = nullptr);

    void LoadItem(const TTaskList *item);
    // Writes the values back and refreshes the item's node.
    void StoreItem(TTaskList *item) const;
    static bool Execute(QWidget *parent, TTaskList *item);
};
