#pragma once

#include "TMilestoneItemDialog.h"

class TPackage;

// "Package Editor": the roadmap dialog's controls for a package.
class TformEditor_Package : public TMilestoneItemDialog
{
    Q_OBJECT
public:
    explicit TformEditor_Package(QWidget *parent = nullptr);

    void LoadItem(const TPackage *item);
    // Writes the values back and refreshes the item's node.
    void StoreItem(TPackage *item) const;
    static bool Execute(QWidget *parent, TPackage *item);
};
