#pragma once

#include "TWorkflowDialog.h"

// "Offset  Shapes": moves every selected object, protected ones too.
class TformWorkflowOffset : public TWorkflowDialog
{
    Q_OBJECT
public:
    explicit TformWorkflowOffset(QWidget *parent = nullptr);

    QSpinBox *XEdit;
    QSpinBox *YEdit;

    void ApplyTo(TWorkflowEngineCore &core) override;
};
