/*
 * Extends the Find Text dialog with a replace combo, a Prompt each box and Replace and Replace All
 * buttons, all placed in the base's layouts. Its replace history is loaded and saved after the
 * find history, under its own section of the options file. Replace refuses blank input and adds
 * the prompt and replace-all flags to the base's search options. It then hands the find text, the
 * replacement and the scope to the core's ReplaceText.
 */
#include "TformWorkflowReplaceText.h"

#include "TWorkflowEngineCore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Its own section, so the replace history is kept apart from the find history section passed to
// the base.
const QString kReplaceSection = QStringLiteral("LASTREPLACEITEMS");
}

TformWorkflowReplaceText::TformWorkflowReplaceText(TWorkflowEngineCore &core, QWidget *parent)
    : TformWorkflowFindText(core, parent, tr("Replace Text"), tr("&Find Next"), QStringLiteral("LASTFINDITEMS"))
{
    ReplaceCombo = new QComboBox(this);
    ReplaceCombo->setObjectName(QStringLiteral("replacewith"));
    ReplaceCombo->setEditable(true);
    ReplaceCombo->setInsertPolicy(QComboBox::NoInsert);
    auto *label = new QLabel(tr("Replace with:"), this);
    label->setBuddy(ReplaceCombo);
    // Row 1 of the base's field grid.
    m_fields->addWidget(label, 1, 0);
    m_fields->addWidget(ReplaceCombo, 1, 1);
    PromptBox = new QCheckBox(tr("Prompt each"), this);
    PromptBox->setObjectName(QStringLiteral("prompteach"));
    // Inserted before the last item of the left column, so whatever the base put last stays last.
    m_left->insertWidget(m_left->count() - 1, PromptBox);

    ReplaceButton = new QPushButton(tr("&Replace"), this);
    ReplaceButton->setObjectName(QStringLiteral("replace"));
    ReplaceAllButton = new QPushButton(tr("Replace &All"), this);
    ReplaceAllButton->setObjectName(QStringLiteral("replaceall"));
    // Positions 1 and 2 put the replace buttons right after the base's first button.
    m_buttons->insertWidget(1, ReplaceButton);
    m_buttons->insertWidget(2, ReplaceAllButton);
    connect(ReplaceCombo, &QComboBox::editTextChanged, this, [this] { UpdateButtons(); });
    connect(ReplaceButton, &QPushButton::clicked, this, [this] { Replace(false); });
    connect(ReplaceAllButton, &QPushButton::clicked, this, [this] { Replace(true); });
    // Run again here because the replace buttons exist only now.
    UpdateButtons();
}

QStringList TformWorkflowReplaceText::ReplaceHistory() const
{
    QStringList list;
    for (int i = 0; i < ReplaceCombo->count(); ++i)
        list.append(ReplaceCombo->itemText(i));
    return list;
}

void TformWorkflowReplaceText::UpdateButtons()
{
    TformWorkflowFindText::UpdateButtons();
    // Called once by the base before the replace controls exist.
    if (!ReplaceButton)
        return;
    // Replacing needs everything that enables Find Next plus a replacement that is not blank after
    // trimming.
    const bool on = FindNextButton->isEnabled() && !ReplaceCombo->currentText().trimmed().isEmpty();
    ReplaceButton->setEnabled(on);
    ReplaceAllButton->setEnabled(on);
}

void TformWorkflowReplaceText::LoadHistories()
{
    TformWorkflowFindText::LoadHistories();
    LoadHistory(ReplaceCombo, OptionsFile(), kReplaceSection);
}

void TformWorkflowReplaceText::SaveHistories()
{
    TformWorkflowFindText::SaveHistories();
    SaveHistory(ReplaceCombo, OptionsFile(), kReplaceSection);
}

void TformWorkflowReplaceText::Replace(bool all)
{
    const QString find = FindCombo->currentText();
    const QString replacement = ReplaceCombo->currentText();
    // Both are trimmed for the test, so text made only of spaces is refused, yet the untrimmed
    // text is what gets used.
    if (find.trimmed().isEmpty() || replacement.trimmed().isEmpty())
        return;
    // A changed replacement clears the core's last-found state before the next search.
    if (replacement != m_lastReplacement) {
        Core().ClearLastFound();
        m_lastReplacement = replacement;
    }
    const int options = SearchOptions() | (PromptBox->isChecked() ? TWorkflowEngineCore::soPrompt : 0)
                        | (all ? TWorkflowEngineCore::soReplaceAll : 0);
    // The replacement joins the history before the core runs, whether or not anything matches.
    AddToHistory(ReplaceCombo, replacement);
    Core().ReplaceText(find, replacement, options, SearchScope());
}
