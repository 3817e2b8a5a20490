/*
 * Declares a workflow dialog holding HrefEdit, TargetCombo and HasHyperlinkBox with two labels;
 * LoadFrom fills the controls from an engine core, ApplyTo writes them back, and updateEnabled is
 * private.
 */
#pragma once

#include "TWorkflowDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// "Hyperlink": the link of the selected objects.
class TformWorkflowHyperlink : public TWorkflowDialog
{
    Q_OBJECT
public:
    explicit TformWorkflowHyperlink(QWidget *parent = nullptr);

    QLineEdit *HrefEdit;
    QComboBox *TargetCombo;
    QCheckBox *HasHyperlinkBox;

    void LoadFrom(TWorkflowEngineCore &core) override;
    void ApplyTo(TWorkflowEngineCore &core) override;

private:
    void updateEnabled();
    QLabel *m_hrefLabel;
    QLabel *m_targetLabel;
};
