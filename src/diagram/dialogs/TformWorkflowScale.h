#pragma once

#include "TWorkflowDialog.h"

// "Scale  Shapes": scales every selected object by a width and a height percentage.
class TformWorkflowScale : public TWorkflowDialog
{
    Q_OBJECT
public:
    explicit TformWorkflowScale(QWidget *parent = nullptr);

    QSpinBox *WidthEdit;
    QSpinBox *HeightEdit;

    void ApplyTo(TWorkflowEngineCore &core) override;
};
