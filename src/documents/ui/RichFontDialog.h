#pragma once

#include "RichStyleValues.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class RichColorButton;
class RichValueSpin;

// "Font": the text style of a style object or of a selection. Fields the styles do
// not agree on start blank (or partly checked) and are given back only when the
// user sets them.
class RichFontDialog : public QDialog
{
    Q_OBJECT

public:
    explicit RichFontDialog(QWidget *parent = nullptr);

    void setValues(const TextStyleValues &values);
    // The determinate values: those shown from the start and those the user set.
    TextStyleValues values() const;

private:
    void updateSample();
    void selectFont(const QString &name);
    void selectSize(const QString &size);

    QLineEdit *m_fontEdit;
    QListWidget *m_fontList;
    QListWidget *m_styleList;
    QLineEdit *m_sizeEdit;
    QListWidget *m_sizeList;
    QCheckBox *m_underline, *m_strikeOut, *m_overline, *m_allCaps;
    RichColorButton *m_color, *m_backColor;
    QComboBox *m_charset;
    RichValueSpin *m_spacing, *m_scale, *m_offset;
    QRadioButton *m_expanded, *m_condensed, *m_up, *m_down;
    QLabel *m_sample;
    bool m_styleSet = false;
};
