/*
 * Builds a Find/Replace dialog that does no searching itself. Its buttons only re-emit the
 * findNext, replaceOne and replaceAll signals. The owner reads findText(), replaceText() and
 * flags() and reports back through setMessage(). setReplaceMode() shows or hides the replace row
 * and its two buttons on the same widgets, so one instance serves both commands. The action
 * buttons stay disabled while the search text is empty.
 */
#include "RichFindDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

RichFindDialog::RichFindDialog(QWidget *parent) : QDialog(parent)
{
    auto *grid = new QGridLayout(this);
    m_find = new QLineEdit;
    m_find->setObjectName(QStringLiteral("findText"));
    m_replace = new QLineEdit;
    m_replace->setObjectName(QStringLiteral("replaceText"));
    auto *findLabel = new QLabel(tr("Fi&nd what:"));
    findLabel->setBuddy(m_find);
    m_replaceLabel = new QLabel(tr("Re&place with:"));
    m_replaceLabel->setBuddy(m_replace);
    grid->addWidget(findLabel, 0, 0);
    grid->addWidget(m_find, 0, 1);
    grid->addWidget(m_replaceLabel, 1, 0);
    grid->addWidget(m_replace, 1, 1);
    m_case = new QCheckBox(tr("Match &case"));
    m_word = new QCheckBox(tr("Match &whole word only"));
    auto *dir = new QGroupBox(tr("Direction"));
    auto *dl = new QHBoxLayout(dir);
    m_up = new QRadioButton(tr("&Up"));
    auto *down = new QRadioButton(tr("&Down"));
    down->setChecked(true);
    dl->addWidget(m_up);
    dl->addWidget(down);
    auto *options = new QVBoxLayout;
    options->addWidget(m_case);
    options->addWidget(m_word);
    grid->addLayout(options, 2, 0, 1, 2);
    grid->addWidget(dir, 3, 0, 1, 2);
    m_message = new QLabel;
    grid->addWidget(m_message, 4, 0, 1, 2);
    auto *buttons = new QVBoxLayout;
    auto *next = new QPushButton(tr("&Find Next"));
    next->setDefault(true);
    m_replaceButton = new QPushButton(tr("&Replace"));
    m_replaceAllButton = new QPushButton(tr("Replace &All"));
    auto *close = new QPushButton(tr("Close"));
    buttons->addWidget(next);
    buttons->addWidget(m_replaceButton);
    buttons->addWidget(m_replaceAllButton);
    buttons->addWidget(close);
    buttons->addStretch();
    // The button column sits in grid column 2 and spans all five rows (two fields, options,
    // direction, message), so it stays beside the whole form.
    grid->addLayout(buttons, 0, 2, 5, 1);
    connect(next, &QPushButton::clicked, this, &RichFindDialog::findNext);
    connect(m_replaceButton, &QPushButton::clicked, this, &RichFindDialog::replaceOne);
    connect(m_replaceAllButton, &QPushButton::clicked, this, &RichFindDialog::replaceAll);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Any text change, whether typed or set through setFindText(), enables the buttons only for
    // non-empty text and clears the last result message, so an old report does not stay next to
    // new search text.
    connect(m_find, &QLineEdit::textChanged, this, [this, next](const QString &t) {
        next->setEnabled(!t.isEmpty());
        m_replaceButton->setEnabled(!t.isEmpty());
        m_replaceAllButton->setEnabled(!t.isEmpty());
        m_message->clear();
    });
    // The edit starts empty and textChanged does not fire for that, so the buttons are disabled
    // here by hand.
    next->setEnabled(false);
    m_replaceButton->setEnabled(false);
    m_replaceAllButton->setEnabled(false);
    setReplaceMode(false);
}

void RichFindDialog::setReplaceMode(bool replace)
{
    m_replaceMode = replace;
    setWindowTitle(replace ? tr("Replace") : tr("Find"));
    // The braced list needs one common element type, hence the casts to QWidget*.
    for (QWidget *w : {static_cast<QWidget *>(m_replace), static_cast<QWidget *>(m_replaceLabel),
                       static_cast<QWidget *>(m_replaceButton), static_cast<QWidget *>(m_replaceAllButton)})
        w->setVisible(replace);
    // Resizes to the new size hint, so hiding the replace row shrinks the dialog instead of
    // leaving a gap.
    adjustSize();
}

QString RichFindDialog::findText() const { return m_find->text(); }
void RichFindDialog::setFindText(const QString &text) { m_find->setText(text); }
QString RichFindDialog::replaceText() const { return m_replace->text(); }
void RichFindDialog::setReplaceText(const QString &text) { m_replace->setText(text); }
void RichFindDialog::setMessage(const QString &text) { m_message->setText(text); }

// Down is checked from construction, so untouched options give empty flags: a case-insensitive
// forward search.
QTextDocument::FindFlags RichFindDialog::flags() const
{
    QTextDocument::FindFlags f;
    if (m_case->isChecked())
        f |= QTextDocument::FindCaseSensitively;
    if (m_word->isChecked())
        f |= QTextDocument::FindWholeWords;
    if (m_up->isChecked())
        f |= QTextDocument::FindBackward;
    return f;
}
