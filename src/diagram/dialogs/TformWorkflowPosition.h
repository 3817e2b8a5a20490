#pragma once

#include "TWorkflowDialog.h"

// "Position and Size": one position and size for every selected object.
class TformWorkflowPosition : public TWorkflowDialog
{
    Q_OBJECT
public:
    explicit TformWorkflowPosition(QWidget *parent = nullptr);

    QSpinBox *LeftEdit;
    QSpinBox *TopEdit;
    QSpinBox *WidthEdit;
    QSpinBox *HeightEdit;

    void LoadFrom(TWorkflowEngineCore &core) override;
    void ApplyTo(TWorkflowEngineCore &core) override;
};
