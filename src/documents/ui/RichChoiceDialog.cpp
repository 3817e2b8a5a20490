/*
 * Shows a captioned list of strings with OK and Cancel, and the current row is the result. A
 * double-click on a row accepts, and OK is enabled only while a row is current. An optional spin
 * box can be placed between the list and the buttons, and its value is read back afterwards.
 */
#include "RichChoiceDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

RichChoiceDialog::RichChoiceDialog(const QString &title, const QString &label, const QStringList &choices, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    auto *caption = new QLabel(label);
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("choices"));
    m_list->addItems(choices);
    caption->setBuddy(m_list);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(m_list, &QListWidget::currentRowChanged, this,
            [buttons](int row) { buttons->button(QDialogButtonBox::Ok)->setEnabled(row >= 0); });
    layout->addWidget(caption);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    // Selecting row 0 of a non-empty list enables OK through the row-change connection. The next
    // line sets OK's state in every case, which covers the empty list, where no row becomes
    // current.
    setChoice(choices.isEmpty() ? -1 : 0);
    buttons->button(QDialogButtonBox::Ok)->setEnabled(!choices.isEmpty());
    resize(340, 260);
}

int RichChoiceDialog::choice() const
{
    return m_list->currentRow();
}

void RichChoiceDialog::setChoice(int index)
{
    m_list->setCurrentRow(index);
}

void RichChoiceDialog::addNumberField(const QString &label, int value, int minimum, int maximum)
{
    m_number = new QSpinBox;
    m_number->setObjectName(QStringLiteral("number"));
    m_number->setRange(minimum, maximum);
    m_number->setValue(value);
    auto *form = new QFormLayout;
    form->addRow(label, m_number);
    // The layout holds caption, list and buttons at 0, 1 and 2, so inserting at 2 puts the field
    // above the buttons.
    static_cast<QVBoxLayout *>(layout())->insertLayout(2, form);
}

int RichChoiceDialog::number() const
{
    // Until addNumberField has been called this is 0, not a spin box value.
    return m_number ? m_number->value() : 0;
}
