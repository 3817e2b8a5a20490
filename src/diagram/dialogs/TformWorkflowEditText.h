#pragma once

#include "TWorkflowDialog.h"

class QPlainTextEdit;
class QToolBar;

// "Edit Text Content": the primary shape's text in a memo set in the shape's font.
class TformWorkflowEditText : public TWorkflowDialog
{
    Q_OBJECT
public:
    explicit TformWorkflowEditText(QWidget *parent = nullptr);

    QToolBar *ToolBar;
    QPlainTextEdit *Memo;

    void LoadFrom(TWorkflowEngineCore &core) override;
    void ApplyTo(TWorkflowEngineCore &core) override;
};
