/*
 * Shifts the selected objects by a fixed amount. Two spin boxes limited to -1000..1000 give dx and
 * dy. ApplyTo reads them once and passes them to OffsetBy for each object, under ukOffsetShapes.
 */
#include "TformWorkflowOffset.h"

#include "TUndoRedoClass.h"
#include "TWorkflowObject.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QSpinBox>

TformWorkflowOffset::TformWorkflowOffset(QWidget *parent)
    : TWorkflowDialog(tr("Offset  Shapes"), parent)
{
    auto *form = new QFormLayout(AddGroup(tr("Offset Shapes ")));
    XEdit = NewSpin(-1000, 1000, QStringLiteral("xoffset"));
    YEdit = NewSpin(-1000, 1000, QStringLiteral("yoffset"));
    form->addRow(tr("X-Offset:"), XEdit);
    form->addRow(tr("Y-Offset:"), YEdit);
}

void TformWorkflowOffset::ApplyTo(TWorkflowEngineCore &core)
{
    const int dx = XEdit->value();
    const int dy = YEdit->value();
    ApplyToSelection(core, TUndoRedoClass::ukOffsetShapes, [&](TWorkflowObject *object) { object->OffsetBy(dx, dy); });
}
