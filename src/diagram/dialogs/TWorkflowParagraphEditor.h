#pragma once

#include "TWorkflowPartEditor.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

// How a shape lays out its text: margins, word wrap, a single line, vertical and
// horizontal alignment, and where a text too long for one line is cut (ellipsis).
class TWorkflowParagraphEditor : public TWorkflowPartEditor
{
    Q_OBJECT
public:
    explicit TWorkflowParagraphEditor(QWidget *parent = nullptr);

    TWStylePart Part() const override { return spParagraph; }
    void Load(const TWStyle &part) override;
    void Store(TWStyle &part) const override;

    QSpinBox *LeftEdit;
    QSpinBox *TopEdit;
    QSpinBox *RightEdit;
    QSpinBox *BottomEdit;
    QCheckBox *WrapBox;
    QCheckBox *SingleLineBox;
    QComboBox *VAlignBox;
    QComboBox *HAlignBox;
    QCheckBox *WordEllipsisBox;
    QCheckBox *PathEllipsisBox;
    QCheckBox *EndEllipsisBox;
};
