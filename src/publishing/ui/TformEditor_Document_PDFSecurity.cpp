/*
 * Edits the PDF security part of a publish setup: the protection flag, owner and user passwords,
 * and a bit mask of permissions. Execute builds the dialog, LoadSetup fills it, exec runs it, and
 * StoreSetup writes it back only on acceptance. List item i of the permission list stands for bit
 * i of PdfPermissions, following the order of PermissionNames. UpdateProtection keeps the
 * passwords and list enabled only while the protection box is checked. It runs at construction, on
 * every toggle, after loading and on show.
 */
#include "TformEditor_Document_PDFSecurity.h"

#include "TDocumentPublishSetup.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QLineEdit *newPasswordEdit(QWidget *parent, const QString &name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    // Typed characters are shown as mask characters, never as text.
    edit->setEchoMode(QLineEdit::Password);
    // No copying out of the field, no input method showing what is typed.
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhNoPredictiveText | Qt::ImhSensitiveData);
    return edit;
}

// Besides enabling or disabling, gives the widget's base (field background) the style's Button
// color while disabled, so a disabled field looks greyed out instead of white.
void paintEnabled(QWidget *w, bool enabled)
{
    w->setEnabled(enabled);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, w->style()->standardPalette().color(enabled ? QPalette::Base : QPalette::Button));
    w->setPalette(pal);
}

} // namespace

TformEditor_Document_PDFSecurity::TformEditor_Document_PDFSecurity(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("PDF Security Settings"));
    auto *layout = new QVBoxLayout(this);
    m_protect = new QCheckBox(QStringLiteral("Protection Enabled"), this);
    m_protect->setObjectName(QStringLiteral("protect"));
    layout->addWidget(m_protect);

    auto *passwords = new QGroupBox(QStringLiteral("Passwords:"), this);
    auto *pwForm = new QFormLayout(passwords);
    m_owner = newPasswordEdit(passwords, QStringLiteral("ownerPassword"));
    m_user = newPasswordEdit(passwords, QStringLiteral("userPassword"));
    pwForm->addRow(QStringLiteral("Owner:"), m_owner);
    pwForm->addRow(QStringLiteral("User:"), m_user);
    layout->addWidget(passwords);

    auto *permissions = new QGroupBox(QStringLiteral("Permissions:"), this);
    auto *permLayout = new QVBoxLayout(permissions);
    m_permissions = new QListWidget(permissions);
    m_permissions->setObjectName(QStringLiteral("permissions"));
    for (const QString &name : TDocumentPublishSetup::PermissionNames()) {
        auto *item = new QListWidgetItem(name, m_permissions);
        // Each permission is a checkbox item; its check state, not the selection, is what
        // StoreSetup reads.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
    permLayout->addWidget(m_permissions);
    layout->addWidget(permissions, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    connect(m_protect, &QCheckBox::toggled, this, &TformEditor_Document_PDFSecurity::UpdateProtection);
    resize(276, 283);
    // The box starts unchecked, so the passwords and permissions start disabled.
    UpdateProtection();
}

void TformEditor_Document_PDFSecurity::showEvent(QShowEvent *event)
{
    UpdateProtection();
    QDialog::showEvent(event);
}

void TformEditor_Document_PDFSecurity::UpdateProtection()
{
    const bool on = m_protect->isChecked();
    paintEnabled(m_owner, on);
    paintEnabled(m_user, on);
    paintEnabled(m_permissions, on);
}

void TformEditor_Document_PDFSecurity::LoadSetup(const TDocumentPublishSetup &setup)
{
    m_protect->setChecked(setup.PdfProtect);
    m_owner->setText(setup.OwnerPassword);
    m_user->setText(setup.UserPassword);
    for (int i = 0; i < m_permissions->count(); ++i)
        m_permissions->item(i)->setCheckState(setup.PdfPermissions & (1 << i) ? Qt::Checked : Qt::Unchecked);
    // setChecked emits toggled only when the state changes. This call updates the fields when the
    // loaded value equals the current one.
    UpdateProtection();
}

void TformEditor_Document_PDFSecurity::StoreSetup(TDocumentPublishSetup &setup) const
{
    setup.PdfProtect = m_protect->isChecked();
    // Passwords are stored as typed even when protection is off, so they come back if protection
    // is re-enabled.
    setup.OwnerPassword = m_owner->text();
    setup.UserPassword = m_user->text();
    // The mask is rebuilt from zero. For example, items 0 and 3 checked give 9, and bits beyond
    // the list's count are cleared.
    int permissions = 0;
    for (int i = 0; i < m_permissions->count(); ++i)
        if (m_permissions->item(i)->checkState() == Qt::Checked)
            permissions |= 1 << i;
    setup.PdfPermissions = permissions;
}

bool TformEditor_Document_PDFSecurity::Execute(QWidget *parent, TDocumentPublishSetup &setup)
{
    // On cancel the setup is left untouched and false is returned.
    TformEditor_Document_PDFSecurity dialog(parent);
    dialog.LoadSetup(setup);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.StoreSetup(setup);
    return true;
}
