/*
 * Declares the fill part editor, which reports spFill as its part and exposes its paint editor as
 * a public field.
 */
#pragma once

#include "TWorkflowPartEditor.h"

class TWorkflowPaintEditor;

// The fill of a shape: its paint.
class TWorkflowFillEditor : public TWorkflowPartEditor
{
    Q_OBJECT
public:
    explicit TWorkflowFillEditor(const TWorkflowStyleManager *textures, QWidget *parent = nullptr);

    TWStylePart Part() const override { return spFill; }
    void Load(const TWStyle &part) override;
    void Store(TWStyle &part) const override;

    TWorkflowPaintEditor *Paint;
};
