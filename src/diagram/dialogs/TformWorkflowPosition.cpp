#include "TformWorkflowPosition.h"

#include "TSelection.h"
#include "TUndoRedoClass.h"
#include "TWorkflowEngineCore.h"
#include "TWorkflowObject.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QSpinBox>

TformWorkflowPosition::TformWorkflowPosition(QWidget *parent)
    : TWorkflowDialog(tr("Position and Size"), parent)
{
    auto *form = new QFormLayout(AddGroup(tr("Position and Size ")));
    // Positions and sizes are 16-bit fields here; larger values are out of reach.
    LeftEdit = NewSpin(-10000, 10000, QStringLiteral("left"));
    TopEdit = NewSpin(-10000, 10000, QStringLiteral("top"));
    WidthEdit = NewSpin(1, 10000, QStringLiteral("width"));
    HeightEdit = NewSpin(1, 10000, QStringLiteral("height"));
    form->addRow(tr("Left:"), LeftEdit);
    form->addRow(tr("Top:"), TopEdit);
    form->addRow(tr("Width:"), WidthEdit);
    form->addRow(tr("Height:"), HeightEdit);
}

void TformWorkflowPosition::LoadFrom(TWorkflowEngineCore &core)
{
    const TWorkflowObject *primary = core.Selection()->Primary();
    if (!primary)
        return;
    const QPoint pos = primary->GetPosition();
    const QPoint size = primary->GetSize();
    LeftEdit->setValue(pos.x());
    TopEdit->setValue(pos.y());
    WidthEdit->setValue(size.x());
    HeightEdit->setValue(size.y());
}

void TformWorkflowPosition::ApplyTo(TWorkflowEngineCore &core)
{
    const QPoint pos(LeftEdit->value(), TopEdit->value());
    const QPoint size(WidthEdit->value(), HeightEdit->value());
    // SetPosition and SetSize leave protected coordinates alone.
    ApplyToSelection(core, TUndoRedoClass::ukSetPosition, [&](TWorkflowObject *object) {
        object->SetPosition(pos);
        object->SetSize(size);
    });
}
