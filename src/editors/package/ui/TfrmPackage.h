#pragma once

#include "TDiagramFrame.h"

class QFrame;
class QToolBar;
class QToolButton;
class TActionCategories;

// The editor page of a package: a palette of action categories on the left, the
// package's diagram beside it and a tool bar above. A package without a diagram
// yet starts with the sample layer; "Button1" adds another.
class TfrmPackage : public TDiagramFrame
{
    Q_OBJECT
public:
    explicit TfrmPackage(QWidget *parent = nullptr);

    QString EditorCaption() const override { return QStringLiteral("Package Editor"); }

    // The sample layer as one undo step.
    void AddSample();

    QToolBar *MainToolBar;
    QList<QToolButton *> ToolButtons;
    QToolButton *Button1;
    QFrame *ActionPanel;
    TActionCategories *ActionCategories;

protected:
    void FillNewDiagram() override;
    void showEvent(QShowEvent *event) override;
};

// Registers the package page with the main window.
void RegisterPackageEditorPages();
