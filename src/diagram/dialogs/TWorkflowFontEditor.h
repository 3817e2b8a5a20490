#pragma once

#include "TWorkflowPartEditor.h"

class QCheckBox;
class QFontComboBox;
class QSpinBox;
class TWorkflowColorButton;

// A shape's text: font, size, bold/italic/underline/strikeout, colour, angle,
// character spacing and an optional background behind the text.
class TWorkflowFontEditor : public TWorkflowPartEditor
{
    Q_OBJECT
public:
    explicit TWorkflowFontEditor(QWidget *parent = nullptr);

    TWStylePart Part() const override { return spFont; }
    void Load(const TWStyle &part) override;
    void Store(TWStyle &part) const override;

    QFontComboBox *FontBox;
    QSpinBox *SizeEdit;
    QCheckBox *BoldBox;
    QCheckBox *ItalicBox;
    QCheckBox *UnderlineBox;
    QCheckBox *StrikeOutBox;
    TWorkflowColorButton *ColorButton;
    QCheckBox *BackgroundBox;
    TWorkflowColorButton *BackgroundButton;
    QSpinBox *AngleEdit;
    QSpinBox *SpacingEdit;

private:
    // The family as stored: a name the system lacks is kept until the user picks another.
    QString m_family;
    bool m_loading = false;
};
