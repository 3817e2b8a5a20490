#pragma once

#include "TMilestoneItemDialog.h"

class TDevProcedure;

// "Procedure Editor": title and milestone of a procedure.
class TformEditor_Procedure : public TMilestoneItemDialog
{
    Q_OBJECT
public:
    explicit TformEditor_Procedure(QWidget *parent = nullptr);

    void LoadItem(const TDevProcedure *item);
    // Writes the values back and refreshes the item's node.
    void StoreItem(TDevProcedure *item) const;
    static bool Execute(QWidget *parent, TDevProcedure *item);
};
