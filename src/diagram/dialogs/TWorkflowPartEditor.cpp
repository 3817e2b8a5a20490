/*
 * Shared tools of the part editors: a factory that builds the editor for each style part, combo
 * box helpers that map items to integer values, a helper that turns a child widget's change signal
 * into changed(), and a builder for a "Paint" group. Subclasses call watch and addPaintGroup from
 * their constructors.
 */
#include "TWorkflowPartEditor.h"

#include "TWorkflowFillEditor.h"
#include "TWorkflowFontEditor.h"
#include "TWorkflowLineEditor.h"
#include "TWorkflowPaintEditor.h"
#include "TWorkflowParagraphEditor.h"
#include "TWorkflowShadowEditor.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QGroupBox>
#include <QVBoxLayout>
#include <QListWidget>
#include <QSpinBox>

void TWorkflowPartEditor::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    // Disabling the widget disables every child field, so nothing can be edited.
    setEnabled(!readOnly);
}

TWorkflowPartEditor *TWorkflowPartEditor::Create(TWStylePart part, const TWorkflowStyleManager *textures,
                                                 QWidget *parent)
{
    // Returns nullptr for any part value other than these five.
    switch (part) {
    case spFill: return new TWorkflowFillEditor(textures, parent);
    case spLine: return new TWorkflowLineEditor(textures, parent);
    case spShadow: return new TWorkflowShadowEditor(textures, parent);
    case spFont: return new TWorkflowFontEditor(parent);
    case spParagraph: return new TWorkflowParagraphEditor(parent);
    }
    return nullptr;
}

QComboBox *TWorkflowPartEditor::NewChoice(const QList<QPair<QString, int>> &choices, const QString &name)
{
    auto *box = new QComboBox;
    box->setObjectName(name);
    for (const auto &[text, value] : choices)
        box->addItem(text, value);
    return box;
}

// Selects the item holding value. An unknown value, such as 9, becomes a new last item "Value 9"
// holding 9, so Choice returns 9 again and Store keeps it.
void TWorkflowPartEditor::SetChoice(QComboBox *box, int value)
{
    int index = box->findData(value);
    if (index < 0) {
        box->addItem(tr("Value %1").arg(value), value);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

int TWorkflowPartEditor::Choice(const QComboBox *box)
{
    // With no items, currentData is an invalid variant and this returns 0.
    return box->currentData().toInt();
}

TWorkflowPaintEditor *TWorkflowPartEditor::addPaintGroup(QBoxLayout *layout, const TWorkflowStyleManager *textures)
{
    auto *group = new QGroupBox(tr("Paint"), this);
    auto *groupLayout = new QVBoxLayout(group);
    auto *paint = new TWorkflowPaintEditor(textures, group);
    groupLayout->addWidget(paint);
    layout->addWidget(group);
    // Forwards the paint editor's changes as this editor's changed().
    connect(paint, &TWorkflowPaintEditor::changed, this, &TWorkflowPartEditor::changed);
    return paint;
}

void TWorkflowPartEditor::watch(QWidget *field)
{
    // QFontComboBox is tested before QComboBox because it is a subclass, and its font signal is
    // the one used. Only checkable buttons are connected. Any other widget type is silently
    // ignored.
    if (auto *box = qobject_cast<QFontComboBox *>(field))
        connect(box, &QFontComboBox::currentFontChanged, this, &TWorkflowPartEditor::changed);
    else if (auto *combo = qobject_cast<QComboBox *>(field))
        connect(combo, &QComboBox::currentIndexChanged, this, &TWorkflowPartEditor::changed);
    else if (auto *spin = qobject_cast<QSpinBox *>(field))
        connect(spin, &QSpinBox::valueChanged, this, &TWorkflowPartEditor::changed);
    else if (auto *dspin = qobject_cast<QDoubleSpinBox *>(field))
        connect(dspin, &QDoubleSpinBox::valueChanged, this, &TWorkflowPartEditor::changed);
    else if (auto *button = qobject_cast<QAbstractButton *>(field); button && button->isCheckable())
        connect(button, &QAbstractButton::toggled, this, &TWorkflowPartEditor::changed);
}
