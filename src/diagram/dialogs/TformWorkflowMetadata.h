#pragma once

#include "TWorkflowDialog.h"

class QLineEdit;

// "Metadata": title, keywords and comment of the selected objects.
class TformWorkflowMetadata : public TWorkflowDialog
{
    Q_OBJECT
public:
    explicit TformWorkflowMetadata(QWidget *parent = nullptr);

    QLineEdit *TitleEdit;
    QLineEdit *KeywordsEdit;
    QLineEdit *CommentEdit;

    void LoadFrom(TWorkflowEngineCore &core) override;
    void ApplyTo(TWorkflowEngineCore &core) override;
};
