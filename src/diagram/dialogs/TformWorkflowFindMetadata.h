#pragma once

#include "TformWorkflowFindText.h"

// "Find Metadata": Find Text over a metadata field (title, keywords, comment).
class TformWorkflowFindMetadata : public TformWorkflowFindText
{
    Q_OBJECT
public:
    TformWorkflowFindMetadata(TWorkflowEngineCore &core, QWidget *parent = nullptr);

    QComboBox *FieldCombo = nullptr;

protected:
    void RunSearch(const QString &text, int scope, int options) override;
};
