#pragma once

#include "TMilestoneItemDialog.h"

class TRoadmap;

// "Roadmap Editor": title, status, milestone and comment of a roadmap.
class TformEditor_Roadmap : public TMilestoneItemDialog
{
    Q_OBJECT
public:
    explicit TformEditor_Roadmap(QWidget *parent = nullptr);

    void LoadItem(const TRoadmap *item);
    // Writes the values back and refreshes the item's node.
    void StoreItem(TRoadmap *item) const;
    static bool Execute(QWidget *parent, TRoadmap *item);
};
