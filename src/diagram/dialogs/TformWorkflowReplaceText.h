#pragma once

#include "TformWorkflowFindText.h"

// "Replace Text": Find Text with a replacement and its own history.
class TformWorkflowReplaceText : public TformWorkflowFindText
{
    Q_OBJECT
public:
    TformWorkflowReplaceText(TWorkflowEngineCore &core, QWidget *parent = nullptr);

    QComboBox *ReplaceCombo = nullptr;
    QCheckBox *PromptBox = nullptr;
    QPushButton *ReplaceButton = nullptr;
    QPushButton *ReplaceAllButton = nullptr;

    QStringList ReplaceHistory() const;
    // "&Replace" (all false) and "Replace &All" (all true).
    void Replace(bool all);

protected:
    void LoadHistories() override;
    void SaveHistories() override;
    void UpdateButtons() override;

private:
    QString m_lastReplacement;
};
