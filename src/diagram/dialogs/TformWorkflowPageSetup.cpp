/*
 * Edits the page size of the current workflow. LoadFrom copies its page width and height into two
 * spin boxes limited to 10..30000 pixels. ApplyTo writes the values back between RecordStep and
 * FinishStep, so both changes form one undo step, and then repaints.
 */
#include "TformWorkflowPageSetup.h"

#include "TUndoRedoClass.h"
#include "TWorkflow.h"
#include "TWorkflowEngineCore.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>

TformWorkflowPageSetup::TformWorkflowPageSetup(QWidget *parent)
    : TWorkflowDialog(tr("Page Setup"), parent)
{
    QGroupBox *group = AddGroup(tr("Page Setup "));
    auto *grid = new QGridLayout(group);
    WidthEdit = NewSpin(10, 30000, QStringLiteral("pagewidth"));
    HeightEdit = NewSpin(10, 30000, QStringLiteral("pageheight"));
    ShowBorderBox = new QCheckBox(tr("Show Border"), group);
    ShowBorderBox->setObjectName(QStringLiteral("showborder"));
    grid->addWidget(new QLabel(tr("Width:"), group), 0, 0);
    grid->addWidget(WidthEdit, 0, 1);
    grid->addWidget(new QLabel(tr("Pixels"), group), 0, 2);
    grid->addWidget(new QLabel(tr("Height:"), group), 1, 0);
    grid->addWidget(HeightEdit, 1, 1);
    grid->addWidget(new QLabel(tr("Pixels"), group), 1, 2);
    // The check box spans columns 1 and 2, under the spin boxes and their unit labels.
    grid->addWidget(ShowBorderBox, 2, 1, 1, 2);
}

void TformWorkflowPageSetup::LoadFrom(TWorkflowEngineCore &core)
{
    // Without a current workflow the fields keep their previous values.
    if (const TWorkflow *w = core.CurrentWorkflow()) {
        WidthEdit->setValue(w->PageInfo().PageWidth);
        HeightEdit->setValue(w->PageInfo().PageHeight);
    }
}

void TformWorkflowPageSetup::ApplyTo(TWorkflowEngineCore &core)
{
    TWorkflow *w = core.CurrentWorkflow();
    if (!w)
        return;
    // Recording starts before either page value changes, and FinishStep closes the step only after
    // both are written.
    core.UndoRedo()->RecordStep(TUndoRedoClass::ukPageProperties);
    w->PageInfo().PageWidth = WidthEdit->value();
    w->PageInfo().PageHeight = HeightEdit->value();
    core.UndoRedo()->FinishStep();
    core.RepaintAll();
}
