#pragma once

#include "RichStyleValues.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class RichColorButton;
class RichValueSpin;
class QWidget;

// "Paragraph Border and Background": border style, colour, widths, sides and offsets
// and the background colour with its offsets, in pixels.
class RichBorderDialog : public QDialog
{
    Q_OBJECT

public:
    explicit RichBorderDialog(QWidget *parent = nullptr);

    void setValues(const BorderValues &values);
    BorderValues values() const;

private:
    QComboBox *m_style;
    RichColorButton *m_color, *m_background;
    RichValueSpin *m_width, *m_internal;
    QCheckBox *m_left, *m_top, *m_right, *m_bottom;
    RichValueSpin *m_borderOffsets[4];
    RichValueSpin *m_backOffsets[4];
    QWidget *m_preview;
};
