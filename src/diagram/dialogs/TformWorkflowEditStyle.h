#pragma once

#include "TWorkflowDialog.h"

class QCheckBox;
class QComboBox;
class TWorkflowStyle;
class TWorkflowStyleManager;

// "Edit Style": which named style a style inherits from.
class TformWorkflowEditStyle : public TWorkflowDialog
{
    Q_OBJECT
public:
    TformWorkflowEditStyle(TWorkflowStyleManager &manager, TWorkflowStyle *style, QWidget *parent = nullptr);

    QCheckBox *InheritBox;
    QComboBox *InheritCombo;
    QList<QPushButton *> PartButtons;

    // Links the style to the chosen parent (or none when the box is unchecked);
    // raises AppError when the choice would make a cycle.
    void Apply();

private:
    TWorkflowStyleManager &m_manager;
    TWorkflowStyle *m_style;
};
