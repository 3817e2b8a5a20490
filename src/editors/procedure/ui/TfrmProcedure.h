#pragma once

#include "TDiagramFrame.h"

class QToolBar;

// The editor page of a procedure: its diagram with the diagram commands above it.
class TfrmProcedure : public TDiagramFrame
{
    Q_OBJECT
public:
    explicit TfrmProcedure(QWidget *parent = nullptr);

    QString EditorCaption() const override { return QStringLiteral("Procedure Editor"); }

    QToolBar *ProcedureTb;
};

// Registers the procedure page with the main window.
void RegisterProcedureEditorPages();
