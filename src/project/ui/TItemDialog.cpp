/*
 * Builds the shared frame of the property dialogs: a vertical layout holding a growing form and a
 * button box whose OK accepts and Cancel rejects. Subclasses add rows through AddEdit, AddMemo and
 * AddStatusChoice and register required edits; each text change in those edits, and each showing,
 * re-runs the virtual CanConfirm to enable or disable OK.
 */
#include "TItemDialog.h"

#include "ItemStatus.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TItemDialog::TItemDialog(const QString &caption, const QSize &initialSize, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_initialSize(initialSize)
{
    setWindowTitle(caption);
    m_outer = new QVBoxLayout(this);
    m_form = new QFormLayout;
    m_form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Stretch 1 gives the form all extra height, so the buttons stay at the bottom when the dialog
    // grows.
    m_outer->addLayout(m_form, 1);
    m_buttons = new QDialogButtonBox(this);
    m_ok = m_buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    m_cancel = m_buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    m_ok->setObjectName(QStringLiteral("ok"));
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_ok->setDefault(true);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_outer->addWidget(m_buttons);
}

void TItemDialog::showEvent(QShowEvent *event)
{
    // The listed size is the smallest the dialog opens with; fonts may ask for more.
    const QSize hint = minimumSizeHint();
    // Example: an initial size of 366x179 with a minimum hint of 400x150 opens at 400x179.
    resize(qMax(m_initialSize.width(), hint.width()), qMax(m_initialSize.height(), hint.height()));
    // Runs before showing so OK reflects values a subclass loaded before exec.
    UpdateOk();
    QDialog::showEvent(event);
}

void TItemDialog::AddRequired(QLineEdit *edit)
{
    m_required.append(edit);
    connect(edit, &QLineEdit::textChanged, this, &TItemDialog::UpdateOk);
    UpdateOk();
}

bool TItemDialog::CanConfirm() const
{
    // Whitespace-only text counts as empty, so an edit holding "  " keeps OK disabled.
    for (const QLineEdit *e : m_required)
        if (e->text().trimmed().isEmpty())
            return false;
    return true;
}

void TItemDialog::UpdateOk()
{
    // CanConfirm is virtual, so subclass checks take part here too.
    m_ok->setEnabled(CanConfirm());
}

QLineEdit *TItemDialog::AddEdit(const QString &label, const QString &name)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(name);
    m_form->addRow(label, edit);
    return edit;
}

QPlainTextEdit *TItemDialog::AddMemo(const QString &label, const QString &name)
{
    auto *memo = new QPlainTextEdit(this);
    memo->setObjectName(name);
    // Tab moves to the next control instead of inserting a tab character.
    memo->setTabChangesFocus(true);
    memo->setMinimumHeight(40);
    m_form->addRow(label, memo);
    return memo;
}

QComboBox *TItemDialog::AddStatusChoice(const QString &label, const QString &name)
{
    auto *combo = new QComboBox(this);
    combo->setObjectName(name);
    QStringList names;
    FillStatusNames(names);
    combo->addItems(names);
    combo->setCurrentIndex(0);
    m_form->addRow(label, combo);
    return combo;
}
