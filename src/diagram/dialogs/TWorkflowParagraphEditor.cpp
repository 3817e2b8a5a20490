/*
 * Edits a paragraph style: four pixel margins, wrap and single-line flags, vertical and horizontal
 * alignment, and three ellipsis flags. Every field is passed to watch, so any edit emits
 * changed(). Load and Store do nothing for a part that is not a TWParagraphStyle.
 */
#include "TWorkflowParagraphEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

TWorkflowParagraphEditor::TWorkflowParagraphEditor(QWidget *parent) : TWorkflowPartEditor(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *margins = new QGroupBox(tr("Margins"), this);
    auto *grid = new QGridLayout(margins);
    // Margins range from 0 to 1000 pixels. Each spin box's object name is set so it can be found
    // by name.
    auto spin = [](const QString &name) {
        auto *edit = new QSpinBox;
        edit->setObjectName(name);
        edit->setRange(0, 1000);
        edit->setSuffix(QObject::tr(" px"));
        return edit;
    };
    LeftEdit = spin(QStringLiteral("left"));
    TopEdit = spin(QStringLiteral("top"));
    RightEdit = spin(QStringLiteral("right"));
    BottomEdit = spin(QStringLiteral("bottom"));
    grid->addWidget(new QLabel(tr("Left:")), 0, 0);
    grid->addWidget(LeftEdit, 0, 1);
    grid->addWidget(new QLabel(tr("Top:")), 0, 2);
    grid->addWidget(TopEdit, 0, 3);
    grid->addWidget(new QLabel(tr("Right:")), 1, 0);
    grid->addWidget(RightEdit, 1, 1);
    grid->addWidget(new QLabel(tr("Bottom:")), 1, 2);
    grid->addWidget(BottomEdit, 1, 3);
    layout->addWidget(margins);

    auto *text = new QGroupBox(tr("Text"), this);
    auto *form = new QFormLayout(text);
    WrapBox = new QCheckBox(tr("Wrap at word ends"));
    WrapBox->setObjectName(QStringLiteral("wrap"));
    SingleLineBox = new QCheckBox(tr("Single line"));
    SingleLineBox->setObjectName(QStringLiteral("singleline"));
    VAlignBox = NewChoice({{tr("Top"), wpvTop}, {tr("Centre"), wpvCenter}, {tr("Bottom"), wpvBottom}},
                          QStringLiteral("valign"));
    HAlignBox = NewChoice({{tr("Left"), wphLeft}, {tr("Centre"), wphMiddle}, {tr("Right"), wphRight}},
                          QStringLiteral("halign"));
    WordEllipsisBox = new QCheckBox(tr("At a word"));
    WordEllipsisBox->setObjectName(QStringLiteral("wordellipsis"));
    PathEllipsisBox = new QCheckBox(tr("In the middle (paths)"));
    PathEllipsisBox->setObjectName(QStringLiteral("pathellipsis"));
    EndEllipsisBox = new QCheckBox(tr("At the end"));
    EndEllipsisBox->setObjectName(QStringLiteral("endellipsis"));
    auto *ellipsis = new QVBoxLayout;
    ellipsis->addWidget(WordEllipsisBox);
    ellipsis->addWidget(PathEllipsisBox);
    ellipsis->addWidget(EndEllipsisBox);
    form->addRow(QString(), WrapBox);
    form->addRow(QString(), SingleLineBox);
    form->addRow(tr("Vertical alignment:"), VAlignBox);
    form->addRow(tr("Horizontal alignment:"), HAlignBox);
    form->addRow(tr("Shorten with \"...\":"), ellipsis);
    layout->addWidget(text);
    layout->addStretch(1);
    // Covers every field created above, so each of them reports edits through changed().
    for (QWidget *field : std::initializer_list<QWidget *>{LeftEdit, TopEdit, RightEdit, BottomEdit, WrapBox, SingleLineBox,
                                                           VAlignBox, HAlignBox, WordEllipsisBox, PathEllipsisBox,
                                                           EndEllipsisBox})
        watch(field);
}

void TWorkflowParagraphEditor::Load(const TWStyle &part)
{
    const auto *paragraph = dynamic_cast<const TWParagraphStyle *>(&part);
    if (!paragraph)
        return;
    // Blocks this editor's own changed() while values are set. The child widgets still emit their
    // signals, but the forwarded changed() is suppressed.
    const QSignalBlocker block(this);
    const TWMargins m = paragraph->Margins();
    LeftEdit->setValue(m.Left);
    TopEdit->setValue(m.Top);
    RightEdit->setValue(m.Right);
    BottomEdit->setValue(m.Bottom);
    WrapBox->setChecked(paragraph->Wrap());
    SingleLineBox->setChecked(paragraph->SingleLine());
    SetChoice(VAlignBox, paragraph->VAlign());
    SetChoice(HAlignBox, paragraph->HAlign());
    const TWParagraphEllipsis e = paragraph->Ellipsis();
    WordEllipsisBox->setChecked(e.Word);
    PathEllipsisBox->setChecked(e.Path);
    EndEllipsisBox->setChecked(e.End);
}

void TWorkflowParagraphEditor::Store(TWStyle &part) const
{
    auto *paragraph = dynamic_cast<TWParagraphStyle *>(&part);
    if (!paragraph)
        return;
    paragraph->SetMargins({LeftEdit->value(), TopEdit->value(), RightEdit->value(), BottomEdit->value()});
    paragraph->SetWrap(WrapBox->isChecked());
    paragraph->SetSingleLine(SingleLineBox->isChecked());
    // An unknown alignment shown as "Value n" is clamped to the three known values: Value 7 is
    // stored as 2, Value -1 as 0.
    paragraph->SetVAlign(TWParagraphVAlign(qBound(0, Choice(VAlignBox), 2)));
    paragraph->SetHAlign(TWParagraphHAlign(qBound(0, Choice(HAlignBox), 2)));
    paragraph->SetEllipsis({WordEllipsisBox->isChecked(), PathEllipsisBox->isChecked(), EndEllipsisBox->isChecked()});
}
