/*
 * Scales the selected objects by percentages. Two spin boxes limited to 1..10000 %, both starting
 * at 100, give the width and height factors. ApplyTo reads them once and passes them to
 * ScaleByPercent for each object, under ukScaleShapes.
 */
#include "TformWorkflowScale.h"

#include "TUndoRedoClass.h"
#include "TWorkflowObject.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QSpinBox>

TformWorkflowScale::TformWorkflowScale(QWidget *parent)
    : TWorkflowDialog(tr("Scale  Shapes"), parent)
{
    auto *form = new QFormLayout(AddGroup(tr("Scale Shapes ")));
    WidthEdit = NewSpin(1, 10000, QStringLiteral("width"));
    HeightEdit = NewSpin(1, 10000, QStringLiteral("height"));
    WidthEdit->setValue(100);
    HeightEdit->setValue(100);
    WidthEdit->setSuffix(QStringLiteral(" %"));
    HeightEdit->setSuffix(QStringLiteral(" %"));
    form->addRow(tr("Width:"), WidthEdit);
    form->addRow(tr("Height:"), HeightEdit);
}

void TformWorkflowScale::ApplyTo(TWorkflowEngineCore &core)
{
    // The percentage itself is passed: 150 % reaches ScaleByPercent as 150.0, not 1.5.
    const double px = WidthEdit->value();
    const double py = HeightEdit->value();
    ApplyToSelection(core, TUndoRedoClass::ukScaleShapes,
                     [&](TWorkflowObject *object) { object->ScaleByPercent(px, py); });
}
