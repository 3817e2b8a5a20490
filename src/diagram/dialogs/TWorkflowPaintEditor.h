#pragma once

#include "WorkflowStyleParts.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class TWorkflowColorButton;
class TWorkflowStyleManager;

// The paint of a fill-bearing part (a fill, a line, a shadow): none, a solid
// colour with alpha, a hatch with its two colours, a linear or path gradient
// with its stops, or a texture of the style manager. Transformation steps of a
// gradient or texture are kept as they are.
class TWorkflowPaintEditor : public QWidget
{
    Q_OBJECT
public:
    explicit TWorkflowPaintEditor(const TWorkflowStyleManager *textures, QWidget *parent = nullptr);

    void Load(const TWFillStyleBase &part);
    void Store(TWFillStyleBase &part) const;

    QComboBox *KindBox;
    QStackedWidget *Pages;
    // Solid.
    TWorkflowColorButton *ColorButton;
    // Hatch.
    QComboBox *HatchBox;
    TWorkflowColorButton *ForeColorButton;
    TWorkflowColorButton *BackColorButton;
    // Gradient.
    QComboBox *GradientTypeBox;
    QComboBox *DirectionBox;
    QComboBox *GradientWrapBox;
    QDoubleSpinBox *FocusXEdit;
    QDoubleSpinBox *FocusYEdit;
    QCheckBox *GammaBox;
    QListWidget *StopList;
    QDoubleSpinBox *StopOffsetEdit;
    TWorkflowColorButton *StopColorButton;
    QPushButton *AddStopButton;
    QPushButton *RemoveStopButton;
    // Texture.
    QComboBox *TextureBox;
    QComboBox *TextureWrapBox;
    QLabel *TextureNote;

    // The stops being edited (offset, colour), sorted by offset.
    QList<QPair<float, TArgb>> Stops() const { return m_stops; }
    void SetStops(const QList<QPair<float, TArgb>> &stops);

signals:
    void changed();

private:
    void kindChanged();
    void stopSelected();
    void fillStopList(int select);
    void updateGradientFields();

    const TWorkflowStyleManager *m_textures;
    QList<QPair<float, TArgb>> m_stops;
    bool m_loading = false;
};
