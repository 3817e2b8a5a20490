#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;
class TWorkflowEngineCore;

// "Select shape by name": the named top-level objects of the active layer, sorted;
// choosing one selects it. Modeless, on top, resizable; deletes itself when closed.
class TformWorkflowSelectByName : public QDialog
{
    Q_OBJECT
public:
    TformWorkflowSelectByName(TWorkflowEngineCore &core, QWidget *parent = nullptr);

    QListWidget *ShapeList;
    QPushButton *RefreshButton;
    QPushButton *SelectButton;
    QPushButton *CloseButton;

    void RefreshList();
    void SelectShape();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateButtons();
    TWorkflowEngineCore &m_core;
};
