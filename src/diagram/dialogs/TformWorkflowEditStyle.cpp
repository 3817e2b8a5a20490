/*
 * Edits a working copy of a style. m_values holds each part's own values, m_inherit records which
 * of the five parts take their values from m_parent, and m_look holds what each part would show.
 * refresh rebuilds m_look for the preview. The part editors also start from m_look. Choosing
 * another parent or accepting a part editor updates m_values and m_inherit, then calls refresh.
 * The style itself is untouched until Apply passes the parent's name, the inherit flags and
 * m_values to TWorkflowStyleCommands::EditStyle.
 */
#include "TformWorkflowEditStyle.h"

#include "TWorkflowDialogs.h"
#include "TWorkflowEngineCore.h"
#include "TWorkflowStyle.h"
#include "TWorkflowStyleCommands.h"
#include "TWorkflowStyleManager.h"
#include "TWorkflowStylePreview.h"
#include "TformWorkflowPartStyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TformWorkflowEditStyle::TformWorkflowEditStyle(TWorkflowStyleManager &manager, TWorkflowStyle *style, QWidget *parent)
    : TWorkflowDialog(tr("Edit Style"), parent)
    , m_manager(manager)
    , m_style(style)
    , m_values(std::make_unique<TWorkflowStyle>(nullptr, nullptr))
    , m_look(std::make_unique<TWorkflowStyle>(nullptr, nullptr))
{
    // With no style, every part starts from m_values's defaults and none inherits; Apply then does
    // nothing.
    if (style) {
        m_parent = style->ParentStyle();
        for (int p = spFill; p <= spParagraph; ++p) {
            const TWStyle *part = style->Part(TWStylePart(p));
            // What the part shows now is where its own values start.
            m_values->Part(TWStylePart(p))->AssignValues(*part->ResolvedPart());
            // A part counts as inheriting only while the style has a parent.
            m_inherit[size_t(p)] = part->Inherit() && m_parent;
        }
    }
    auto *row = new QHBoxLayout;
    auto *column = new QVBoxLayout;
    InheritBox = new QCheckBox(tr("Inherit from:"), this);
    InheritBox->setObjectName(QStringLiteral("inherit"));
    InheritCombo = new QComboBox(this);
    InheritCombo->setObjectName(QStringLiteral("parentstyle"));
    InheritCombo->setMinimumWidth(220);
    // Only named styles without an owner are offered, and never the style being edited.
    // ChosenParent applies the same owner rule again when it looks up the chosen name.
    for (const TWorkflowStyle *s : manager.Styles()->Items())
        if (!s->Owner() && !s->Name().isEmpty() && s != style)
            InheritCombo->addItem(s->Name());
    InheritCombo->setCurrentIndex(-1);
    column->addWidget(InheritBox);
    column->addWidget(InheritCombo);
    const QStringList captions{tr("Edit fill style ..."), tr("Edit line style ..."), tr("Edit shadow style ..."),
                               tr("Edit text style ..."), tr("Edit paragraph style ...")};
    // The buttons are in the parts' order of the style: fill, line, shadow, text, paragraph.
    const TWStylePart parts[] = {spFill, spLine, spShadow, spFont, spParagraph};
    for (int i = 0; i < 5; ++i) {
        auto *button = new QPushButton(captions[i], this);
        button->setObjectName(QStringLiteral("part%1").arg(i));
        column->addWidget(button);
        PartButtons.append(button);
        const int part = parts[i];
        connect(button, &QPushButton::clicked, this, [this, part] { EditPart(part); });
    }
    column->addStretch(1);
    row->addLayout(column);
    Preview = new TWorkflowStylePreview(this);
    Preview->SetText(style ? style->Name() : tr("Sample text in a shape"));
    row->addWidget(Preview, 1);
    body()->addLayout(row);

    if (style && !style->InheritName().isEmpty()) {
        InheritBox->setChecked(true);
        // The match ignores case. A parent name missing from the list leaves the index at -1, so
        // ChosenParent returns none. The signals are connected only below, so this initial setup
        // does not run parentChanged.
        InheritCombo->setCurrentIndex(InheritCombo->findText(style->InheritName(), Qt::MatchFixedString));
    }
    InheritCombo->setEnabled(InheritBox->isChecked());
    connect(InheritBox, &QCheckBox::clicked, InheritCombo, &QWidget::setEnabled);
    connect(InheritBox, &QCheckBox::toggled, this, &TformWorkflowEditStyle::parentChanged);
    connect(InheritCombo, &QComboBox::currentIndexChanged, this, &TformWorkflowEditStyle::parentChanged);
    refresh();
}

TformWorkflowEditStyle::~TformWorkflowEditStyle() = default;

TWorkflowStyle *TformWorkflowEditStyle::ChosenParent() const
{
    if (!InheritBox->isChecked() || InheritCombo->currentIndex() < 0)
        return nullptr;
    TWorkflowStyle *parent = m_manager.FindStyle(InheritCombo->currentText());
    return parent && !parent->Owner() ? parent : nullptr;
}

bool TformWorkflowEditStyle::PartInherits(int part) const
{
    return part >= spFill && part <= spParagraph && m_parent && m_inherit[size_t(part)];
}

void TformWorkflowEditStyle::parentChanged()
{
    TWorkflowStyle *parent = ChosenParent();
    // Toggling the box or re-picking the same name does nothing when the resulting parent is
    // unchanged.
    if (parent == m_parent)
        return;
    // Parts that inherited keep what they showed as their own values; a new
    // parent is inherited by every part, as linking a style always does.
    for (int p = spFill; p <= spParagraph; ++p)
        if (PartInherits(p))
            m_values->Part(TWStylePart(p))->AssignValues(*m_look->Part(TWStylePart(p)));
    m_parent = parent;
    // Without a parent, every flag becomes false; PartInherits already treats them so whenever
    // m_parent is null.
    m_inherit.fill(parent != nullptr);
    refresh();
}

void TformWorkflowEditStyle::refresh()
{
    for (int p = spFill; p <= spParagraph; ++p) {
        const TWStylePart part = TWStylePart(p);
        // An inheriting part shows the parent's resolved values; any other part shows its own
        // values.
        const TWStyle *source = PartInherits(p) ? m_parent->Part(part)->ResolvedPart() : m_values->Part(part);
        m_look->Part(part)->AssignValues(*source);
    }
    Preview->SetStyle(*m_look);
}

void TformWorkflowEditStyle::EditPart(int part)
{
    if (part < spFill || part > spParagraph)
        return;
    const TWStylePart p = TWStylePart(part);
    // The part editor starts from m_look, so it shows the values the part currently displays,
    // inherited or not.
    TformWorkflowPartStyle dialog(p, *m_look, m_parent, PartInherits(part), &m_manager, this);
    if (TWorkflowDialogs::RunModal(dialog) != QDialog::Accepted)
        return;
    m_inherit[size_t(part)] = dialog.Inherits();
    // A part switched to inheriting keeps its old own values in m_values; they are not cleared.
    if (!dialog.Inherits())
        m_values->Part(p)->AssignValues(dialog.Values());
    refresh();
}

void TformWorkflowEditStyle::Apply()
{
    if (!m_style)
        return;
    TWorkflowStyleCommands::TStyleEdit edit;
    edit.ParentName = m_parent ? m_parent->Name() : QString();
    for (int p = spFill; p <= spParagraph; ++p)
        edit.Inherit[size_t(p)] = PartInherits(p);
    edit.Values = m_values.get();
    // Without an engine, Apply changes nothing.
    if (TWorkflowEngineCore *engine = m_manager.Engine())
        TWorkflowStyleCommands::EditStyle(*engine, m_style->Name(), edit);
}
