/*
 * A single find and replace dialog, kept in a guarded pointer that is built by the first Obtain
 * and that resets to null if the dialog is destroyed. SetMode rearranges and shows or hides the
 * replace controls, and Load copies the two texts into the edits. The caller then runs exec, and
 * on acceptance Store writes the controls back into a TFindInfo. Each button sets m_replaceAll
 * before closing the dialog, so ClosedWithReplaceAll tells the two free functions which button
 * ended the last exec.
 */
#include "TFindForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace {
QPointer<TFindForm> s_instance;
} // namespace

TFindForm::TFindForm(QWidget *mainForm) : QDialog(mainForm), m_mainForm(mainForm)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    if (mainForm)
        setFont(mainForm->font());
    auto *findLabel = new QLabel(QStringLiteral("&Text to Find:"), this);
    findLabel->setGeometry(8, 17, 78, 16);
    m_findEdit = new QLineEdit(this);
    m_findEdit->setGeometry(88, 14, 190, 21);
    findLabel->setBuddy(m_findEdit);
    m_replaceLabel = new QLabel(QStringLiteral("&Replace with:"), this);
    m_replaceLabel->setGeometry(8, 44, 78, 16);
    m_replaceEdit = new QLineEdit(this);
    m_replaceEdit->setGeometry(88, 41, 190, 21);
    m_replaceLabel->setBuddy(m_replaceEdit);

    m_options = new QGroupBox(QStringLiteral("Options"), this);
    m_caseSensitive = new QCheckBox(QStringLiteral("&Case Sensitive"), m_options);
    m_caseSensitive->setGeometry(8, 18, 125, 18);
    m_wholeWords = new QCheckBox(QStringLiteral("&Whole Words Only"), m_options);
    m_wholeWords->setGeometry(8, 38, 125, 18);
    m_prompt = new QCheckBox(QStringLiteral("&Prompt on Replace"), m_options);
    m_prompt->setGeometry(8, 58, 125, 18);
    m_prompt->setChecked(true);

    m_direction = new QGroupBox(QStringLiteral("Direction"), this);
    m_forwards = new QRadioButton(QStringLiteral("&Forwards"), m_direction);
    m_backwards = new QRadioButton(QStringLiteral("&Backwards"), m_direction);
    m_forwards->setChecked(true);

    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setDefault(true);
    m_all = new QPushButton(QStringLiteral("Replace &All"), this);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    // Buttons get only their size here, and SetMode places them for the current mode.
    for (QPushButton *b : {m_ok, m_all, m_cancel})
        b->resize(75, 25);
    // OK and Replace All differ only in m_replaceAll; both end the dialog as Accepted.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        m_replaceAll = false;
        accept();
    });
    connect(m_all, &QPushButton::clicked, this, [this] {
        m_replaceAll = true;
        done(QDialog::Accepted);
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_findEdit, &QLineEdit::textChanged, this, &TFindForm::updateButtons);
    // The constructor ends in find mode, so the replace controls start hidden.
    SetMode(fmFind);
}

TFindForm *TFindForm::Instance()
{
    return s_instance;
}

TFindForm *TFindForm::Obtain(QWidget *mainForm)
{
    // Because the QPointer clears when the dialog is deleted, a later call builds a new one
    // instead of returning a dangling pointer.
    if (!s_instance)
        s_instance = new TFindForm(mainForm);
    return s_instance;
}

void TFindForm::SetMode(Mode mode)
{
    m_mode = mode;
    const bool replace = mode == fmReplace;
    setWindowTitle(replace ? QStringLiteral("Replace text") : QStringLiteral("Find text"));
    // Both layouts use fixed sizes, and the positions below are worked out to fit each one.
    setFixedSize(304, replace ? 231 - 30 : 182 - 30);
    m_options->setGeometry(8, replace ? 72 : 41, 140, replace ? 84 : 65);
    m_direction->setGeometry(156, replace ? 72 : 41, 122, replace ? 84 : 65);
    m_forwards->setGeometry(8, replace ? 26 : 19, 100, 18);
    m_backwards->setGeometry(8, replace ? 47 : 39, 100, 18);
    m_ok->setText(replace ? QStringLiteral("Replace &One") : QStringLiteral("&OK"));
    m_ok->move(replace ? 15 : 63, replace ? 165 : 119);
    m_all->setVisible(replace);
    m_all->move(111, 165);
    m_cancel->move(replace ? 204 : 156, replace ? 165 : 119);
    m_prompt->setVisible(replace);
    m_replaceLabel->setVisible(replace);
    m_replaceEdit->setVisible(replace);
    // Runs again here so the button states follow the current find text after a mode switch.
    updateButtons();
}

void TFindForm::updateButtons()
{
    // An empty find text disables both accepting buttons.
    const bool any = !m_findEdit->text().isEmpty();
    m_ok->setEnabled(any);
    m_all->setEnabled(any);
}

void TFindForm::Load(const TFindInfo &info)
{
    // Only the texts come from info. The check boxes and direction keep their last state, since
    // the dialog object is reused.
    m_findEdit->setText(info.FindText);
    // With the old text selected, typing replaces it at once.
    m_findEdit->selectAll();
    m_replaceEdit->setText(info.ReplaceText);
}

void TFindForm::Store(TFindInfo &info) const
{
    info.FindText = m_findEdit->text();
    info.IgnoreCase = !m_caseSensitive->isChecked();
    info.WholeWords = m_wholeWords->isChecked();
    info.Forwards = m_forwards->isChecked();
    // In find mode the replace fields of info are left as they were.
    if (m_mode == fmReplace) {
        info.ReplaceText = m_replaceEdit->text();
        info.PromptOnReplace = m_prompt->isChecked();
        info.ReplaceAll = m_replaceAll;
    }
}

void TFindForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_findEdit->setFocus();
    if (m_mainForm) {
        const QRect owner = m_mainForm->frameGeometry();
        // Each time it is shown, the dialog is centred on the main window's frame.
        move(owner.center() - QPoint(width() / 2, height() / 2));
    }
}

bool ShowFindDialog(QWidget *mainForm, TFindInfo &info)
{
    TFindForm *form = TFindForm::Obtain(mainForm);
    form->SetMode(TFindForm::fmFind);
    form->Load(info);
    // A close through Replace All does not count as a find, and info is left untouched.
    if (form->exec() != QDialog::Accepted || form->ClosedWithReplaceAll())
        return false;
    form->Store(info);
    return true;
}

bool ShowReplaceDialog(QWidget *mainForm, TFindInfo &info)
{
    TFindForm *form = TFindForm::Obtain(mainForm);
    form->SetMode(TFindForm::fmReplace);
    form->Load(info);
    if (form->exec() != QDialog::Accepted)
        return false;
    form->Store(info);
    return true;
}
