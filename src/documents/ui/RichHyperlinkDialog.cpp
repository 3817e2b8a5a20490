/*
 * Edits a hyperlink's shown text and its target address. OK is enabled only while the trimmed
 * address is non-empty. The caller fills the fields through setText() and setTarget(), and reads
 * text() and the trimmed target() afterwards.
 */
#include "RichHyperlinkDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

RichHyperlinkDialog::RichHyperlinkDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("Hyperlink"));
    auto *form = new QFormLayout;
    m_text = new QLineEdit;
    m_text->setObjectName(QStringLiteral("text"));
    m_target = new QLineEdit;
    m_target->setObjectName(QStringLiteral("target"));
    m_target->setPlaceholderText(QStringLiteral("https://"));
    form->addRow(tr("&Text to display:"), m_text);
    form->addRow(tr("&Address:"), m_target);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // An address is required.
    auto update = [this, buttons] { buttons->button(QDialogButtonBox::Ok)->setEnabled(!m_target->text().trimmed().isEmpty()); };
    connect(m_target, &QLineEdit::textChanged, this, update);
    // Called once here so OK starts disabled for an empty address, before any text change happens.
    update();
    auto *main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addWidget(buttons);
    resize(420, sizeHint().height());
}

void RichHyperlinkDialog::setText(const QString &text, bool editable)
{
    m_text->setText(text);
    // When not editable, the field still shows the text but the user cannot change it; text()
    // still returns that text.
    m_text->setEnabled(editable);
}

void RichHyperlinkDialog::setTarget(const QString &target) { m_target->setText(target); }
QString RichHyperlinkDialog::text() const { return m_text->text(); }
// Trimmed in the same way as the OK check, so an accepted address has no surrounding spaces.
QString RichHyperlinkDialog::target() const { return m_target->text().trimmed(); }
