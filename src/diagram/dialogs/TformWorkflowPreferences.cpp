/*
 * Shows a three-tab options dialog, Grid, Offsets and General, whose controls mirror a
 * TWorkflowOptions. LoadOptions fills every control from it, and StoreOptions writes every control
 * back. The grid colour lives in m_color as a $00BBGGRR value rather than in a widget;
 * SetGridColor masks it and paints the swatch. The Change button runs chooseColor, which uses the
 * chooser installed with SetColorChooser when one is set and the standard colour dialog otherwise.
 */
#include "TformWorkflowPreferences.h"

#include "TWorkflowOptions.h"
#include "WorkflowBrushes.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// A function-local static, built on first use and shared by every dialog; it stays empty until
// SetColorChooser installs one.
std::function<bool(QColor &)> &colorChooser()
{
    static std::function<bool(QColor &)> chooser;
    return chooser;
}

// $00BBGGRR, as the grid keeps its colour.
quint32 toTColor(const QColor &c)
{
    // Red goes in the low byte, green next, blue above, and alpha is dropped. Example: red 0x12,
    // green 0x34, blue 0x56 gives 0x563412.
    return quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16;
}
} // namespace

TformWorkflowPreferences::TformWorkflowPreferences(QWidget *parent)
    : TWorkflowDialog(tr("Preferences"), parent)
{
    Pages = new QTabWidget(this);
    body()->addWidget(Pages);

    auto *grid = new QWidget;
    auto *gridForm = new QFormLayout(grid);
    // The spin box ranges bound what StoreOptions can write: grid spacing 2..1000, key spacing
    // 1..1000, offsets 0..1000, undo steps 1..32. QSpinBox clamps any loaded value that lies
    // outside its range.
    XSpaceEdit = NewSpin(2, 1000, QStringLiteral("xspace"));
    YSpaceEdit = NewSpin(2, 1000, QStringLiteral("yspace"));
    ColorSwatch = new QFrame;
    ColorSwatch->setObjectName(QStringLiteral("gridcolor"));
    ColorSwatch->setFrameShape(QFrame::Box);
    ColorSwatch->setFixedSize(48, 20);
    // Auto-fill makes the frame paint its palette's Window colour, which SetGridColor sets.
    ColorSwatch->setAutoFillBackground(true);
    ChangeColorButton = new QPushButton(tr("Change"));
    ChangeColorButton->setObjectName(QStringLiteral("changecolor"));
    auto *colorRow = new QHBoxLayout;
    colorRow->addWidget(ColorSwatch);
    colorRow->addWidget(ChangeColorButton);
    colorRow->addStretch(1);
    SnapBox = new QCheckBox(tr("Snap to Grid"));
    SnapBox->setObjectName(QStringLiteral("snap"));
    VisibleBox = new QCheckBox(tr("Visible Grid"));
    VisibleBox->setObjectName(QStringLiteral("visible"));
    gridForm->addRow(tr("X-Space:"), XSpaceEdit);
    gridForm->addRow(tr("Y-Space:"), YSpaceEdit);
    gridForm->addRow(tr("Color:"), colorRow);
    // Empty labels put the check boxes in the field column, lined up with the spin boxes.
    gridForm->addRow(QString(), SnapBox);
    gridForm->addRow(QString(), VisibleBox);
    Pages->addTab(grid, tr("Grid"));

    auto *offsets = new QWidget;
    auto *offsetsLayout = new QVBoxLayout(offsets);
    auto *keys = new QGroupBox(tr("Key spacing "));
    auto *keysForm = new QFormLayout(keys);
    SmallSpacingEdit = NewSpin(1, 1000, QStringLiteral("smallspacing"));
    LargeSpacingEdit = NewSpin(1, 1000, QStringLiteral("largespacing"));
    keysForm->addRow(tr("Small Spacing:"), SmallSpacingEdit);
    keysForm->addRow(tr("Large Spacing:"), LargeSpacingEdit);
    auto *pasting = new QGroupBox(tr("Offsets "));
    auto *pastingForm = new QFormLayout(pasting);
    DuplicateOffsetEdit = NewSpin(0, 1000, QStringLiteral("duplicateoffset"));
    PasteOffsetEdit = NewSpin(0, 1000, QStringLiteral("pasteoffset"));
    pastingForm->addRow(tr("Duplicate Offset:"), DuplicateOffsetEdit);
    pastingForm->addRow(tr("Pasting Offset:"), PasteOffsetEdit);
    offsetsLayout->addWidget(keys);
    offsetsLayout->addWidget(pasting);
    offsetsLayout->addStretch(1);
    Pages->addTab(offsets, tr("Offsets"));

    auto *general = new QWidget;
    auto *generalLayout = new QVBoxLayout(general);
    auto *undo = new QGroupBox(tr("Undo Steps "));
    auto *undoForm = new QFormLayout(undo);
    UndoStepsEdit = NewSpin(1, 32, QStringLiteral("undosteps"));
    undoForm->addRow(tr("Steps: "), UndoStepsEdit);
    generalLayout->addWidget(undo);
    generalLayout->addStretch(1);
    Pages->addTab(general, tr("General"));

    connect(ChangeColorButton, &QPushButton::clicked, this, &TformWorkflowPreferences::chooseColor);
}

void TformWorkflowPreferences::SetColorChooser(std::function<bool(QColor &)> chooser)
{
    // Replaces the chooser for every dialog, existing or later, because it is one static. An empty
    // function makes chooseColor fall back to QColorDialog.
    colorChooser() = std::move(chooser);
}

void TformWorkflowPreferences::SetGridColor(quint32 color)
{
    // The top byte is cleared so only the three colour bytes remain; for example, 0xFF563412
    // becomes 0x563412.
    m_color = color & 0xFFFFFF;
    QPalette palette = ColorSwatch->palette();
    palette.setColor(QPalette::Window, WorkflowBrushes::TColorToColor(m_color));
    ColorSwatch->setPalette(palette);
}

void TformWorkflowPreferences::chooseColor()
{
    QColor color = WorkflowBrushes::TColorToColor(m_color);
    bool ok = false;
    if (colorChooser()) {
        // The installed chooser edits color in place and returns whether to accept it.
        ok = colorChooser()(color);
    } else {
        // A cancelled dialog returns an invalid colour, so ok stays false and m_color is left
        // unchanged.
        const QColor chosen = QColorDialog::getColor(color, this, tr("Color"));
        ok = chosen.isValid();
        color = chosen;
    }
    if (ok)
        SetGridColor(toTColor(color));
}

void TformWorkflowPreferences::LoadOptions(const TWorkflowOptions &options)
{
    // Spacings go through accessors while the other values are plain fields; StoreOptions mirrors
    // the same split.
    XSpaceEdit->setValue(options.Grid.SpaceX());
    YSpaceEdit->setValue(options.Grid.SpaceY());
    // Goes through SetGridColor so the value is masked and the swatch repaints.
    SetGridColor(options.Grid.Color);
    SnapBox->setChecked(options.Grid.Snap);
    VisibleBox->setChecked(options.Grid.Visible);
    SmallSpacingEdit->setValue(options.KeySmallSpace());
    LargeSpacingEdit->setValue(options.KeyLargeSpace());
    DuplicateOffsetEdit->setValue(options.DuplicateOffset);
    PasteOffsetEdit->setValue(options.PasteOffset);
    UndoStepsEdit->setValue(options.UndoSteps);
}

void TformWorkflowPreferences::StoreOptions(TWorkflowOptions &options) const
{
    options.Grid.SetSpaceX(XSpaceEdit->value());
    options.Grid.SetSpaceY(YSpaceEdit->value());
    // Stored as it is, since SetGridColor has already cleared the top byte.
    options.Grid.Color = m_color;
    options.Grid.Snap = SnapBox->isChecked();
    options.Grid.Visible = VisibleBox->isChecked();
    options.SetKeySmallSpace(SmallSpacingEdit->value());
    options.SetKeyLargeSpace(LargeSpacingEdit->value());
    options.DuplicateOffset = DuplicateOffsetEdit->value();
    options.PasteOffset = PasteOffsetEdit->value();
    options.UndoSteps = UndoStepsEdit->value();
}
