#pragma once

#include "TWorkflowDialog.h"

class QCheckBox;

// "Page Setup": the shown workflow's page size and whether the page border is drawn.
class TformWorkflowPageSetup : public TWorkflowDialog
{
    Q_OBJECT
public:
    explicit TformWorkflowPageSetup(QWidget *parent = nullptr);

    QSpinBox *WidthEdit;
    QSpinBox *HeightEdit;
    QCheckBox *ShowBorderBox;

    // The engine's PaintPage lives in the control; the provider passes it in and out.
    void LoadFrom(TWorkflowEngineCore &core) override;
    void ApplyTo(TWorkflowEngineCore &core) override;
};
