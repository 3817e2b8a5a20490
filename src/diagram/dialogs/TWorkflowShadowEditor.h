#pragma once

#include "TWorkflowPartEditor.h"

class QCheckBox;
class QSpinBox;
class TWorkflowPaintEditor;

// A shape's shadow: shown or not, its offset and its paint.
class TWorkflowShadowEditor : public TWorkflowPartEditor
{
    Q_OBJECT
public:
    explicit TWorkflowShadowEditor(const TWorkflowStyleManager *textures, QWidget *parent = nullptr);

    TWStylePart Part() const override { return spShadow; }
    void Load(const TWStyle &part) override;
    void Store(TWStyle &part) const override;

    QCheckBox *VisibleBox;
    QSpinBox *OffsetXEdit;
    QSpinBox *OffsetYEdit;
    TWorkflowPaintEditor *Paint;
};
