#pragma once

#include "TWorkflowDialog.h"

class QCheckBox;
class QFrame;
class QTabWidget;
class TWorkflowOptions;

// "Preferences": the editing options of a diagram (grid, key and paste offsets,
// undo steps).
class TformWorkflowPreferences : public TWorkflowDialog
{
    Q_OBJECT
public:
    explicit TformWorkflowPreferences(QWidget *parent = nullptr);

    QTabWidget *Pages;
    QSpinBox *XSpaceEdit;
    QSpinBox *YSpaceEdit;
    QFrame *ColorSwatch;
    QPushButton *ChangeColorButton;
    QCheckBox *SnapBox;
    QCheckBox *VisibleBox;
    QSpinBox *SmallSpacingEdit;
    QSpinBox *LargeSpacingEdit;
    QSpinBox *DuplicateOffsetEdit;
    QSpinBox *PasteOffsetEdit;
    QSpinBox *UndoStepsEdit;

    quint32 GridColor() const { return m_color; }
    void SetGridColor(quint32 color);
    // Runs the colour dialog; tests replace it.
    static void SetColorChooser(std::function<bool(QColor &)> chooser);

    void LoadOptions(const TWorkflowOptions &options);
    void StoreOptions(TWorkflowOptions &options) const;

private:
    void chooseColor();
    quint32 m_color = 0;
};
