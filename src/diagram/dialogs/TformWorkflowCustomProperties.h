#pragma once

#include "TWorkflowDialog.h"

#include "TObjectInfo.h"

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QTreeWidget;

// "Define Custom Properties": a list of property definitions edited in the fields
// above it. The list starts empty at every opening and is not applied to objects.
class TformWorkflowCustomProperties : public TWorkflowDialog
{
    Q_OBJECT
public:
    explicit TformWorkflowCustomProperties(QWidget *parent = nullptr);

    QLineEdit *LabelEdit;
    QComboBox *TypeCombo;
    QLineEdit *FormatEdit;
    QToolButton *FormatButton;
    QLineEdit *ValueEdit;
    QPlainTextEdit *PromptMemo;
    QTreeWidget *PropertyList;
    QPushButton *NewButton;
    QPushButton *DeleteButton;

    const std::vector<TCustomPropertyItem> &Rows() const { return m_rows; }
    int SelectedRow() const;

    void NewProperty();
    void DeleteProperty();
    void ApplyTo(TWorkflowEngineCore &core) override;

private:
    void selectionChanged();
    void fieldChanged();
    void updateEnabled();
    void showRow(int row);

    std::vector<TCustomPropertyItem> m_rows;
    QList<QWidget *> m_fieldWidgets;
    int m_counter = 0;
    bool m_copying = false;
};
