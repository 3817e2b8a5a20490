/*
 * A modeless find dialog that deletes itself when closed. FindNext reads the find text and
 * restarts the engine's search when the text differs from the last one. It then records the text
 * in the history and calls RunSearch, which derived dialogs override. A show that does not come
 * from the window system loads the history and clears the engine's last match; every close saves
 * the history. Histories are stored in an ini section as a count plus entries keyed 0 to count-1.
 */
#include "TformWorkflowFindText.h"

#include "IniFile.h"
#include "TWorkflowEngineCore.h"
#include "TWorkflowOptions.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TformWorkflowFindText::TformWorkflowFindText(TWorkflowEngineCore &core, QWidget *parent)
    : TformWorkflowFindText(core, parent, tr("Find Text"), tr("&Find Next"), QStringLiteral("LASTFINDITEMS"))
{
}

TformWorkflowFindText::TformWorkflowFindText(TWorkflowEngineCore &core, QWidget *parent, const QString &caption,
                                             const QString &findButtonCaption, const QString &findSection)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                          | Qt::WindowStaysOnTopHint)
    , m_core(core)
    , m_findSection(findSection)
{
    // Closing, including through Cancel, deletes the dialog, so no pointer to it may be kept after
    // it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    build(caption, findButtonCaption);
}

TformWorkflowFindText::~TformWorkflowFindText() = default;

void TformWorkflowFindText::build(const QString &caption, const QString &findButtonCaption)
{
    setWindowTitle(caption);
    auto *outer = new QHBoxLayout(this);
    m_left = new QVBoxLayout;
    outer->addLayout(m_left, 1);
    m_fields = new QGridLayout;
    m_left->addLayout(m_fields);
    FindCombo = new QComboBox(this);
    FindCombo->setObjectName(QStringLiteral("findwhat"));
    FindCombo->setEditable(true);
    // Pressing Enter adds nothing to the list; entries enter the history only through FindNext.
    FindCombo->setInsertPolicy(QComboBox::NoInsert);
    FindCombo->setMinimumWidth(240);
    auto *findLabel = new QLabel(tr("Find what:"), this);
    findLabel->setBuddy(FindCombo);
    m_fields->addWidget(findLabel, 0, 0);
    m_fields->addWidget(FindCombo, 0, 1);

    ScopeGroup = new QGroupBox(tr("Search "), this);
    auto *scopeRow = new QHBoxLayout(ScopeGroup);
    Scope = new QButtonGroup(this);
    const QStringList scopes = {tr("Selection"), tr("Current Layer"), tr("All Layers")};
    for (int i = 0; i < scopes.size(); ++i) {
        auto *radio = new QRadioButton(scopes.at(i), ScopeGroup);
        radio->setObjectName(QStringLiteral("scope%1").arg(i));
        Scope->addButton(radio, i);
        scopeRow->addWidget(radio);
    }
    // The default scope is the current layer.
    Scope->button(1)->setChecked(true);
    m_left->addWidget(ScopeGroup);
    MatchCaseBox = new QCheckBox(tr("Match case"), this);
    MatchCaseBox->setObjectName(QStringLiteral("matchcase"));
    WholeWordsBox = new QCheckBox(tr("Whole words"), this);
    WholeWordsBox->setObjectName(QStringLiteral("wholewords"));
    auto *boxes = new QHBoxLayout;
    boxes->addWidget(MatchCaseBox);
    boxes->addWidget(WholeWordsBox);
    boxes->addStretch(1);
    m_left->addLayout(boxes);
    m_left->addStretch(1);

    m_buttons = new QVBoxLayout;
    outer->addLayout(m_buttons);
    FindNextButton = new QPushButton(findButtonCaption, this);
    FindNextButton->setObjectName(QStringLiteral("findnext"));
    FindNextButton->setDefault(true);
    CancelButton = new QPushButton(tr("&Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("cancel"));
    m_buttons->addWidget(FindNextButton);
    m_buttons->addWidget(CancelButton);
    m_buttons->addStretch(1);

    // While the constructor runs, this call reaches only this class's UpdateButtons; showEvent
    // calls it again once a derived override exists.
    connect(FindCombo, &QComboBox::editTextChanged, this, [this] { UpdateButtons(); });
    connect(FindNextButton, &QPushButton::clicked, this, &TformWorkflowFindText::FindNext);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::close);
    UpdateButtons();
}

int TformWorkflowFindText::SearchScope() const
{
    // With no radio button checked, checkedId is -1, which becomes 0 (selection).
    return qMax(0, Scope->checkedId());
}

int TformWorkflowFindText::SearchOptions() const
{
    return (MatchCaseBox->isChecked() ? TWorkflowEngineCore::soMatchCase : 0)
           | (WholeWordsBox->isChecked() ? TWorkflowEngineCore::soWholeWords : 0);
}

QStringList TformWorkflowFindText::FindHistory() const
{
    QStringList list;
    for (int i = 0; i < FindCombo->count(); ++i)
        list.append(FindCombo->itemText(i));
    return list;
}

void TformWorkflowFindText::UpdateButtons()
{
    FindNextButton->setEnabled(!FindCombo->currentText().trimmed().isEmpty());
}

void TformWorkflowFindText::AddToHistory(QComboBox *combo, const QString &text)
{
    // The check is exact and case-sensitive, so "Foo" and "foo" are both kept as entries.
    if (combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
        return;
    const QString edit = combo->currentText();
    combo->addItem(text);
    // New entries are appended, so index 0 is the oldest: with 15 entries, adding a 16th removes
    // the first one.
    while (combo->count() > MaxHistory)
        combo->removeItem(0);
    // Changing the list must not change what the user typed.
    combo->setEditText(edit);
}

QString TformWorkflowFindText::OptionsFile() const
{
    return m_core.Options() ? m_core.Options()->DlgOptionsFile : QString();
}

void TformWorkflowFindText::LoadHistory(QComboBox *combo, const QString &iniFile, const QString &section)
{
    if (iniFile.isEmpty())
        return;
    const IniFile ini(iniFile);
    // The file is the user's, but it may come from anywhere: read no more than
    // the history can hold.
    const int count = qBound(0, ini.readInteger(section, QStringLiteral("count"), 0), 1000);
    // clear() would also wipe the typed text, so it is saved here and put back afterwards.
    const QString edit = combo->currentText();
    combo->clear();
    for (int i = 0; i < count; ++i) {
        const QString value = ini.readString(section, QString::number(i));
        // Empty entries are skipped and duplicates are dropped. Of 20 stored entries, only the
        // last 15 remain once the oldest are dropped.
        if (!value.isEmpty())
            AddToHistory(combo, value);
    }
    combo->setEditText(edit);
}

void TformWorkflowFindText::SaveHistory(const QComboBox *combo, const QString &iniFile, const QString &section)
{
    if (iniFile.isEmpty())
        return;
    IniFile ini(iniFile);
    // Erasing the section first stops a longer earlier history from leaving stale numbered entries
    // behind.
    ini.eraseSection(section);
    ini.writeInteger(section, QStringLiteral("count"), combo->count());
    for (int i = 0; i < combo->count(); ++i)
        ini.writeString(section, QString::number(i), combo->itemText(i));
    ini.save();
}

void TformWorkflowFindText::LoadHistories()
{
    LoadHistory(FindCombo, OptionsFile(), m_findSection);
}

void TformWorkflowFindText::SaveHistories()
{
    SaveHistory(FindCombo, OptionsFile(), m_findSection);
}

void TformWorkflowFindText::showEvent(QShowEvent *event)
{
    // Spontaneous shows come from the window system, such as restoring a minimized window; they
    // neither reload the history nor restart the search.
    if (!event->spontaneous()) {
        LoadHistories();
        m_core.ClearLastFound();
        UpdateButtons();
    }
    QDialog::showEvent(event);
}

void TformWorkflowFindText::closeEvent(QCloseEvent *event)
{
    SaveHistories();
    QDialog::closeEvent(event);
}

void TformWorkflowFindText::FindNext()
{
    const QString text = FindCombo->currentText();
    if (text.trimmed().isEmpty())
        return;
    // Searching the same text again continues from the engine's last match.
    if (text != m_lastFindText) {
        // Another text: the search starts over at the first shape.
        m_core.ClearLastFound();
        m_lastFindText = text;
    }
    // A text already in the history stays where it is, so the list keeps the order in which
    // entries were first added, not the order of recent use.
    AddToHistory(FindCombo, text);
    RunSearch(text, SearchScope(), SearchOptions());
}

void TformWorkflowFindText::RunSearch(const QString &text, int scope, int options)
{
    m_core.FindText(text, scope, options);
}
