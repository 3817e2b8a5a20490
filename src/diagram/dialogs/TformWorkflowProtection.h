#pragma once

#include "TWorkflowDialog.h"

#include <array>

class QCheckBox;

// "Protection": the seven protection flags of the selected objects.
class TformWorkflowProtection : public TWorkflowDialog
{
    Q_OBJECT
public:
    explicit TformWorkflowProtection(QWidget *parent = nullptr);

    // Width, Height, Aspect ratio, Left Position, Top Position, From selection, From deletion.
    std::array<QCheckBox *, 7> Boxes;
    QPushButton *AllButton;
    QPushButton *NoneButton;

    void SetAll(bool checked);
    void LoadFrom(TWorkflowEngineCore &core) override;
    void ApplyTo(TWorkflowEngineCore &core) override;
};
