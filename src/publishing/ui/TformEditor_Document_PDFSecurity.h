#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QListWidget;
class TDocumentPublishSetup;

// "PDF Security Settings": protection, the owner and user passwords (never shown
// as text) and the permissions; passwords and permissions are editable only while
// protection is enabled.
class TformEditor_Document_PDFSecurity : public QDialog
{
    Q_OBJECT
public:
    explicit TformEditor_Document_PDFSecurity(QWidget *parent = nullptr);

    void LoadSetup(const TDocumentPublishSetup &setup);
    void StoreSetup(TDocumentPublishSetup &setup) const;
    // Runs the dialog; on "OK" the values go into setup at once.
    static bool Execute(QWidget *parent, TDocumentPublishSetup &setup);

    QCheckBox *protectCheck() const { return m_protect; }
    QLineEdit *ownerEdit() const { return m_owner; }
    QLineEdit *userEdit() const { return m_user; }
    QListWidget *permissionList() const { return m_permissions; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void UpdateProtection();

    QCheckBox *m_protect;
    QLineEdit *m_owner;
    QLineEdit *m_user;
    QListWidget *m_permissions;
};
