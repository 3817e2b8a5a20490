/*
 * Edits the font part of a style. Load copies a TWFontStyle into the fields with the editor's
 * signals blocked and m_loading set; Store writes them back, keeping the stored family name and
 * the tenths of an unchanged angle. Font and colour choices raise changed directly; the other
 * fields go through watch.
 */
#include "TWorkflowFontEditor.h"

#include "TWorkflowColorButton.h"

#include <QCheckBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSpinBox>

TWorkflowFontEditor::TWorkflowFontEditor(QWidget *parent) : TWorkflowPartEditor(parent)
{
    auto *form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    FontBox = new QFontComboBox;
    FontBox->setObjectName(QStringLiteral("font"));
    SizeEdit = new QSpinBox;
    SizeEdit->setObjectName(QStringLiteral("size"));
    // setValue clamps to this range, so a stored size above 400 shows as 400 and is then stored as
    // 400.
    SizeEdit->setRange(1, 400);
    SizeEdit->setSuffix(tr(" pt"));
    BoldBox = new QCheckBox(tr("&Bold"));
    BoldBox->setObjectName(QStringLiteral("bold"));
    ItalicBox = new QCheckBox(tr("&Italic"));
    ItalicBox->setObjectName(QStringLiteral("italic"));
    UnderlineBox = new QCheckBox(tr("&Underline"));
    UnderlineBox->setObjectName(QStringLiteral("underline"));
    StrikeOutBox = new QCheckBox(tr("&Strikeout"));
    StrikeOutBox->setObjectName(QStringLiteral("strikeout"));
    auto *styles = new QGridLayout;
    styles->addWidget(BoldBox, 0, 0);
    styles->addWidget(ItalicBox, 0, 1);
    styles->addWidget(UnderlineBox, 1, 0);
    styles->addWidget(StrikeOutBox, 1, 1);
    ColorButton = new TWorkflowColorButton;
    ColorButton->setObjectName(QStringLiteral("color"));
    // Plain colours only, since the font keeps a colour without alpha.
    ColorButton->SetAlphaEnabled(false);
    ColorButton->SetCaption(tr("Text colour"));
    BackgroundBox = new QCheckBox(tr("Behind the text:"));
    BackgroundBox->setObjectName(QStringLiteral("showbackground"));
    BackgroundButton = new TWorkflowColorButton;
    BackgroundButton->setObjectName(QStringLiteral("background"));
    BackgroundButton->SetAlphaEnabled(false);
    BackgroundButton->SetCaption(tr("Text background"));
    auto *background = new QHBoxLayout;
    background->addWidget(BackgroundBox);
    background->addWidget(BackgroundButton);
    background->addStretch(1);
    AngleEdit = new QSpinBox;
    AngleEdit->setObjectName(QStringLiteral("angle"));
    AngleEdit->setRange(-360, 360);
    AngleEdit->setSuffix(tr(" degrees"));
    SpacingEdit = new QSpinBox;
    SpacingEdit->setObjectName(QStringLiteral("spacing"));
    SpacingEdit->setRange(-20, 100);
    SpacingEdit->setSuffix(tr(" px"));
    form->addRow(tr("Font:"), FontBox);
    form->addRow(tr("Size:"), SizeEdit);
    form->addRow(tr("Style:"), styles);
    form->addRow(tr("Colour:"), ColorButton);
    form->addRow(tr("Background:"), background);
    form->addRow(tr("Angle:"), AngleEdit);
    form->addRow(tr("Character spacing:"), SpacingEdit);
    for (QWidget *field : std::initializer_list<QWidget *>{SizeEdit, BoldBox, ItalicBox, UnderlineBox, StrikeOutBox,
                                                           BackgroundBox, AngleEdit, SpacingEdit})
        watch(field);
    // The family is taken only from a user's pick; during Load the box's own signal still fires,
    // because the blocker there silences only the editor, and it would otherwise replace a family
    // the system lacks with its substitute.
    connect(FontBox, &QFontComboBox::currentFontChanged, this, [this](const QFont &font) {
        if (m_loading)
            return;
        m_family = font.family();
        emit changed();
    });
    connect(ColorButton, &TWorkflowColorButton::colorChosen, this, &TWorkflowPartEditor::changed);
    connect(BackgroundButton, &TWorkflowColorButton::colorChosen, this, &TWorkflowPartEditor::changed);
    // The button stays disabled until Load or the check box says there is a background.
    connect(BackgroundBox, &QCheckBox::toggled, BackgroundButton, &QWidget::setEnabled);
    BackgroundButton->setEnabled(false);
}

void TWorkflowFontEditor::Load(const TWStyle &part)
{
    const auto *font = dynamic_cast<const TWFontStyle *>(&part);
    if (!font)
        return;
    const QSignalBlocker block(this);
    // The QSignalBlocker stops this editor's changed signal but not the child fields' own signals,
    // hence this flag for the font box.
    m_loading = true;
    m_family = font->FontName();
    // m_family is set first, so the font box's signal during setCurrentFont cannot overwrite it.
    FontBox->setCurrentFont(QFont(m_family));
    SizeEdit->setValue(font->Size());
    const TFontStyles s = font->Style();
    BoldBox->setChecked(s.Bold);
    ItalicBox->setChecked(s.Italic);
    UnderlineBox->setChecked(s.Underline);
    StrikeOutBox->setChecked(s.StrikeOut);
    ColorButton->SetPlainColor(font->Color());
    BackgroundBox->setChecked(font->HasBackground());
    BackgroundButton->SetPlainColor(font->Background());
    // Set directly because setChecked emits toggled only when the state changes, so a box already
    // in that state would leave the button's enabled state stale.
    BackgroundButton->setEnabled(font->HasBackground());
    // Stored in tenths of a degree.
    AngleEdit->setValue(font->Orientation() / 10);
    SpacingEdit->setValue(font->CharSpacing());
    m_loading = false;
}

void TWorkflowFontEditor::Store(TWStyle &part) const
{
    auto *font = dynamic_cast<TWFontStyle *>(&part);
    if (!font)
        return;
    // Unless the user picked another font, this is the name Load read, even if the system lacks
    // that font.
    font->SetFontName(m_family);
    font->SetSize(SizeEdit->value());
    font->SetStyle({BoldBox->isChecked(), ItalicBox->isChecked(), UnderlineBox->isChecked(), StrikeOutBox->isChecked()});
    font->SetColor(ColorButton->PlainColor());
    font->SetHasBackground(BackgroundBox->isChecked());
    font->SetBackground(BackgroundButton->PlainColor());
    // An angle the field shows in whole degrees keeps its tenths while unchanged.
    if (font->Orientation() / 10 != AngleEdit->value())
        font->SetOrientation(AngleEdit->value() * 10);
    font->SetCharSpacing(SpacingEdit->value());
}
