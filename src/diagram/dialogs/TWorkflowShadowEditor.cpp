/*
 * Edits a shadow style: visibility, an x and y offset from -500 to 500 pixels, and a paint group
 * that handles the shadow as a fill-bearing part. Load shows the resolved values, while Store
 * writes to the given part itself.
 */
#include "TWorkflowShadowEditor.h"

#include "TWorkflowPaintEditor.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QSpinBox>
#include <QVBoxLayout>

TWorkflowShadowEditor::TWorkflowShadowEditor(const TWorkflowStyleManager *textures, QWidget *parent)
    : TWorkflowPartEditor(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *place = new QGroupBox(tr("Shadow"), this);
    auto *form = new QFormLayout(place);
    VisibleBox = new QCheckBox(tr("Show a shadow"));
    VisibleBox->setObjectName(QStringLiteral("visible"));
    OffsetXEdit = new QSpinBox;
    OffsetXEdit->setObjectName(QStringLiteral("offsetx"));
    OffsetYEdit = new QSpinBox;
    OffsetYEdit->setObjectName(QStringLiteral("offsety"));
    for (QSpinBox *edit : {OffsetXEdit, OffsetYEdit}) {
        edit->setRange(-500, 500);
        edit->setSuffix(tr(" px"));
    }
    form->addRow(QString(), VisibleBox);
    form->addRow(tr("Offset right:"), OffsetXEdit);
    form->addRow(tr("Offset down:"), OffsetYEdit);
    layout->addWidget(place);
    Paint = addPaintGroup(layout, textures);
    layout->addStretch(1);
    // The paint group reports its own changes through addPaintGroup, so only these three fields
    // need watch.
    for (QWidget *field : std::initializer_list<QWidget *>{VisibleBox, OffsetXEdit, OffsetYEdit})
        watch(field);
}

void TWorkflowShadowEditor::Load(const TWStyle &part)
{
    const auto *shadow = dynamic_cast<const TWShadowStyle *>(&part);
    if (!shadow)
        return;
    const QSignalBlocker block(this);
    // Resolve supplies the values the shadow actually uses, which are shown even when the part
    // takes them from elsewhere.
    const TWShadowStyle &v = *shadow->Resolve();
    Paint->Load(v);
    VisibleBox->setChecked(v.Visible());
    OffsetXEdit->setValue(v.OffsetX());
    OffsetYEdit->setValue(v.OffsetY());
}

void TWorkflowShadowEditor::Store(TWStyle &part) const
{
    auto *shadow = dynamic_cast<TWShadowStyle *>(&part);
    if (!shadow)
        return;
    // The shadow itself is passed as the TWFillStyleBase that the paint editor stores into.
    Paint->Store(*shadow);
    shadow->SetVisible(VisibleBox->isChecked());
    shadow->SetOffsetX(OffsetXEdit->value());
    shadow->SetOffsetY(OffsetYEdit->value());
}
