#pragma once

#include "TWorkflowDialog.h"

class QCheckBox;
class QLineEdit;

// "Shape Information": the name of the selected objects and whether shapes hold a
// sub-workflow (checking adds one; unchecking never removes one).
class TformWorkflowShapeInfo : public TWorkflowDialog
{
    Q_OBJECT
public:
    explicit TformWorkflowShapeInfo(QWidget *parent = nullptr);

    QLineEdit *NameEdit;
    QCheckBox *SubworkflowBox;

    void LoadFrom(TWorkflowEngineCore &core) override;
    void ApplyTo(TWorkflowEngineCore &core) override;
};
