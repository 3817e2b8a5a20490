/*
 * Edits seven boolean protection flags of the selection through seven check boxes. kFlags holds
 * member pointers into TObjectInfo in the same order as Boxes, so index i ties one box to one
 * flag. LoadFrom copies the primary object's flags into the boxes. ApplyTo copies the box states
 * into each object ApplyToSelection visits, under ukSetProtection. All and None check or clear
 * every box at once.
 */
#include "TformWorkflowProtection.h"

#include "TSelection.h"
#include "TUndoRedoClass.h"
#include "TWorkflowEngineCore.h"
#include "TWorkflowObject.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>

namespace {
// This order must match captions, names and Boxes; reordering only one of them binds boxes to the
// wrong flags.
bool TObjectInfo::*const kFlags[7] = {&TObjectInfo::ProtectWidth,     &TObjectInfo::ProtectHeight,
                                      &TObjectInfo::ProtectRatio,     &TObjectInfo::ProtectXPosition,
                                      &TObjectInfo::ProtectYPosition, &TObjectInfo::ProtectSelection,
                                      &TObjectInfo::ProtectDeletion};
}

TformWorkflowProtection::TformWorkflowProtection(QWidget *parent)
    : TWorkflowDialog(tr("Protection"), parent)
{
    QGroupBox *group = AddGroup(tr("Protect "));
    auto *grid = new QGridLayout(group);
    const QStringList captions = {tr("Width"),        tr("Height"),         tr("Aspect ratio"), tr("Left Position"),
                                  tr("Top Position"), tr("From selection"), tr("From deletion")};
    const QStringList names = {QStringLiteral("width"),    QStringLiteral("height"),    QStringLiteral("ratio"),
                               QStringLiteral("xposition"), QStringLiteral("yposition"), QStringLiteral("selection"),
                               QStringLiteral("deletion")};
    // Boxes 0..4 fill rows 0..4 of column 0, and boxes 5 and 6 fill rows 0 and 1 of column 1.
    for (int i = 0; i < 7; ++i) {
        Boxes[size_t(i)] = new QCheckBox(captions.at(i), group);
        Boxes[size_t(i)]->setObjectName(names.at(i));
        // Size and position on the left, the rest on the right.
        grid->addWidget(Boxes[size_t(i)], i < 5 ? i : i - 5, i < 5 ? 0 : 1);
    }
    AllButton = new QPushButton(tr("&All"), this);
    NoneButton = new QPushButton(tr("&None"), this);
    AllButton->setObjectName(QStringLiteral("all"));
    NoneButton->setObjectName(QStringLiteral("none"));
    // Positions 0 and 1 put both buttons ahead of whatever the row already holds.
    buttonRow()->insertWidget(0, AllButton);
    buttonRow()->insertWidget(1, NoneButton);
    connect(AllButton, &QPushButton::clicked, this, [this] { SetAll(true); });
    connect(NoneButton, &QPushButton::clicked, this, [this] { SetAll(false); });
}

void TformWorkflowProtection::SetAll(bool checked)
{
    for (QCheckBox *box : Boxes)
        box->setChecked(checked);
}

void TformWorkflowProtection::LoadFrom(TWorkflowEngineCore &core)
{
    const TWorkflowObject *primary = core.Selection()->Primary();
    // With no primary object the boxes keep their previous states.
    if (!primary)
        return;
    for (size_t i = 0; i < 7; ++i)
        Boxes[i]->setChecked(primary->Info().*kFlags[i]);
}

void TformWorkflowProtection::ApplyTo(TWorkflowEngineCore &core)
{
    // The states are read once, before ApplyToSelection, so every visited object receives the same
    // seven values.
    bool values[7];
    for (size_t i = 0; i < 7; ++i)
        values[i] = Boxes[i]->isChecked();
    ApplyToSelection(core, TUndoRedoClass::ukSetProtection, [&](TWorkflowObject *object) {
        for (size_t i = 0; i < 7; ++i)
            object->Info().*kFlags[i] = values[i];
    });
}
