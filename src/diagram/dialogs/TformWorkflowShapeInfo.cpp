/*
 * Fills the Shape Information dialog from the primary selected object and writes its values back
 * to every selected object as one undo step. LoadFrom reads the name and whether the object is a
 * shape that holds a sub-workflow. ApplyTo copies the name to each object and, when the box is
 * enabled and checked, adds a sub-workflow to each shape that has none.
 */
#include "TformWorkflowShapeInfo.h"

#include "TSelection.h"
#include "TUndoRedoClass.h"
#include "TWorkflowEngineCore.h"
#include "TWorkflowShape.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>

TformWorkflowShapeInfo::TformWorkflowShapeInfo(QWidget *parent)
    : TWorkflowDialog(tr("Shape Information"), parent)
{
    QGroupBox *group = AddGroup(tr("Information "));
    auto *form = new QFormLayout(group);
    NameEdit = new QLineEdit;
    NameEdit->setObjectName(QStringLiteral("name"));
    NameEdit->setMinimumWidth(240);
    SubworkflowBox = new QCheckBox(tr("Has Subworkflow"), group);
    SubworkflowBox->setObjectName(QStringLiteral("subworkflow"));
    // Stays disabled until LoadFrom finds that the primary object is a shape; ApplyTo ignores the
    // box while it is disabled.
    SubworkflowBox->setEnabled(false);
    form->addRow(tr("Name:"), NameEdit);
    form->addRow(QString(), SubworkflowBox);
}

void TformWorkflowShapeInfo::LoadFrom(TWorkflowEngineCore &core)
{
    const TWorkflowObject *primary = core.Selection()->Primary();
    // With no primary object, the fields keep whatever they showed before.
    if (!primary)
        return;
    NameEdit->setText(primary->Info().Name);
    const auto *shape = dynamic_cast<const TWorkflowShape *>(primary);
    SubworkflowBox->setEnabled(shape != nullptr);
    SubworkflowBox->setChecked(shape && shape->HasSubworkflow());
}

void TformWorkflowShapeInfo::ApplyTo(TWorkflowEngineCore &core)
{
    const QString name = NameEdit->text();
    const bool addSubworkflow = SubworkflowBox->isEnabled() && SubworkflowBox->isChecked();
    ApplyToSelection(core, TUndoRedoClass::ukSetShapeInformation, [&](TWorkflowObject *object) {
        object->Info().Name = name;
        auto *shape = dynamic_cast<TWorkflowShape *>(object);
        if (addSubworkflow && shape && !shape->HasSubworkflow())
            shape->SetHasSubworkflow(true);
    });
}
