/*
 * Edits a line part: a group of width, dash, cap, join and alignment fields above a paint group.
 * Load shows the resolved values with the editor's signals blocked; Store writes the paint and
 * then the fields to the part.
 */
#include "TWorkflowLineEditor.h"

#include "TWorkflowPaintEditor.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

TWorkflowLineEditor::TWorkflowLineEditor(const TWorkflowStyleManager *textures, QWidget *parent)
    : TWorkflowPartEditor(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *shape = new QGroupBox(tr("Line"), this);
    auto *form = new QFormLayout(shape);
    WidthEdit = new QDoubleSpinBox;
    WidthEdit->setObjectName(QStringLiteral("width"));
    // Widths below half a pixel are stored as 0.5.
    WidthEdit->setRange(0.5, 200);
    WidthEdit->setSingleStep(0.5);
    WidthEdit->setDecimals(1);
    WidthEdit->setSuffix(tr(" px"));
    // Each entry pairs a label with a number; Store passes the box's Choice to the matching style
    // setter.
    DashBox = NewChoice({{tr("Solid"), 0}, {tr("Dashes"), 1}, {tr("Dots"), 2}, {tr("Dash, dot"), 3},
                         {tr("Dash, dot, dot"), 4}},
                        QStringLiteral("dash"));
    // One list serves both ends of the line, so the start and end caps offer the same choices.
    const QList<QPair<QString, int>> caps{{tr("Flat"), 0}, {tr("Square"), 1}, {tr("Round"), 2}, {tr("Triangle"), 3}};
    StartCapBox = NewChoice(caps, QStringLiteral("startcap"));
    EndCapBox = NewChoice(caps, QStringLiteral("endcap"));
    // The dash cap offers no square cap: only the values 0, 2 and 3.
    DashCapBox = NewChoice({{tr("Flat"), 0}, {tr("Round"), 2}, {tr("Triangle"), 3}}, QStringLiteral("dashcap"));
    JoinBox = NewChoice({{tr("Mitre"), 0}, {tr("Bevel"), 1}, {tr("Round"), 2}, {tr("Mitre, clipped"), 3}},
                        QStringLiteral("join"));
    AlignmentBox = NewChoice({{tr("Centred on the outline"), 0}, {tr("Inside the outline"), 1}},
                             QStringLiteral("alignment"));
    form->addRow(tr("Width:"), WidthEdit);
    form->addRow(tr("Dash style:"), DashBox);
    form->addRow(tr("Start cap:"), StartCapBox);
    form->addRow(tr("End cap:"), EndCapBox);
    form->addRow(tr("Dash cap:"), DashCapBox);
    form->addRow(tr("Join:"), JoinBox);
    form->addRow(tr("Alignment:"), AlignmentBox);
    layout->addWidget(shape);
    // The paint group sits below the line group in the same column.
    Paint = addPaintGroup(layout, textures);
    layout->addStretch(1);
    for (QWidget *field : std::initializer_list<QWidget *>{WidthEdit, DashBox, StartCapBox, EndCapBox, DashCapBox, JoinBox, AlignmentBox})
        watch(field);
}

void TWorkflowLineEditor::Load(const TWStyle &part)
{
    const auto *line = dynamic_cast<const TWLineStyle *>(&part);
    if (!line)
        return;
    const QSignalBlocker block(this);
    // What takes effect: the part's own values, or those it inherits.
    const TWLineStyle &v = *line->Resolve();
    // The paint editor also gets the resolved part, so it shows the effective paint.
    Paint->Load(v);
    WidthEdit->setValue(v.Width());
    SetChoice(DashBox, v.DashStyle());
    SetChoice(StartCapBox, v.StartCap());
    SetChoice(EndCapBox, v.EndCap());
    SetChoice(DashCapBox, v.DashCap());
    SetChoice(JoinBox, v.LineJoin());
    SetChoice(AlignmentBox, v.Alignment());
}

void TWorkflowLineEditor::Store(TWStyle &part) const
{
    auto *line = dynamic_cast<TWLineStyle *>(&part);
    if (!line)
        return;
    // Store writes to the part passed in, not to the resolved one that Load read.
    Paint->Store(*line);
    line->SetWidth(WidthEdit->value());
    line->SetDashStyle(Choice(DashBox));
    line->SetStartCap(Choice(StartCapBox));
    line->SetEndCap(Choice(EndCapBox));
    line->SetDashCap(Choice(DashCapBox));
    line->SetLineJoin(Choice(JoinBox));
    line->SetAlignment(Choice(AlignmentBox));
}
