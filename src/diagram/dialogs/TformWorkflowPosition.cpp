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
    // The fields reach as far as the model does, so no value it holds is cut.
    LeftEdit = NewSpin(-Workflow::kCoordinateLimit, Workflow::kCoordinateLimit, QStringLiteral("left"));
    TopEdit = NewSpin(-Workflow::kCoordinateLimit, Workflow::kCoordinateLimit, QStringLiteral("top"));
    WidthEdit = NewSpin(1, Workflow::kCoordinateLimit, QStringLiteral("width"));
    HeightEdit = NewSpin(1, Workflow::kCoordinateLimit, QStringLiteral("height"));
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
    m_loaded = {pos.x(), pos.y(), size.x(), size.y()};
    m_hasLoaded = true;
    LeftEdit->setValue(pos.x());
    TopEdit->setValue(pos.y());
    WidthEdit->setValue(size.x());
    HeightEdit->setValue(size.y());
}

void TformWorkflowPosition::ApplyTo(TWorkflowEngineCore &core)
{
    // A field the user left alone gives the primary's value as it was, also one
    // the field could not show (a size below 1 read from a file).
    auto value = [this](QSpinBox *edit, int index) {
        const int loaded = m_loaded[size_t(index)];
        return m_hasLoaded && edit->value() == qBound(edit->minimum(), loaded, edit->maximum()) ? loaded : edit->value();
    };
    const QPoint pos(value(LeftEdit, 0), value(TopEdit, 1));
    const QPoint size(value(WidthEdit, 2), value(HeightEdit, 3));
    // SetPosition and SetSize leave protected coordinates alone.
    ApplyToSelection(core, TUndoRedoClass::ukSetPosition, [&](TWorkflowObject *object) {
        object->SetPosition(pos);
        object->SetSize(size);
    });
}
