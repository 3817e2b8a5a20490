#pragma once

#include "TWorkflowPartEditor.h"

class QComboBox;
class QDoubleSpinBox;
class TWorkflowPaintEditor;

// An outline or any other line: its paint, width, dash style, caps, join and
// alignment. A dialog for another kind of line (a connector) embeds it as is.
class TWorkflowLineEditor : public TWorkflowPartEditor
{
    Q_OBJECT
public:
    explicit TWorkflowLineEditor(const TWorkflowStyleManager *textures, QWidget *parent = nullptr);

    TWStylePart Part() const override { return spLine; }
    void Load(const TWStyle &part) override;
    void Store(TWStyle &part) const override;

    TWorkflowPaintEditor *Paint;
    QDoubleSpinBox *WidthEdit;
    QComboBox *DashBox;
    QComboBox *StartCapBox;
    QComboBox *EndCapBox;
    QComboBox *DashCapBox;
    QComboBox *JoinBox;
    QComboBox *AlignmentBox;
};
