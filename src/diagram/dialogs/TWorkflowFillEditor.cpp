/*
 * Edits a fill part through one embedded paint editor, whose changes are forwarded as the part
 * editor's changed signal.
 */
#include "TWorkflowFillEditor.h"

#include "TWorkflowPaintEditor.h"

#include <QVBoxLayout>

TWorkflowFillEditor::TWorkflowFillEditor(const TWorkflowStyleManager *textures, QWidget *parent)
    : TWorkflowPartEditor(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Paint = new TWorkflowPaintEditor(textures, this);
    layout->addWidget(Paint);
    layout->addStretch(1);
    connect(Paint, &TWorkflowPaintEditor::changed, this, &TWorkflowPartEditor::changed);
}

void TWorkflowFillEditor::Load(const TWStyle &part)
{
    // Shows the effective paint, own or inherited; parts that are not fills are ignored.
    if (const auto *fill = dynamic_cast<const TWFillStyle *>(&part))
        Paint->Load(*fill->Resolve());
}

void TWorkflowFillEditor::Store(TWStyle &part) const
{
    // Writes into the part itself, not its resolved source.
    if (auto *fill = dynamic_cast<TWFillStyle *>(&part))
        Paint->Store(*fill);
}
