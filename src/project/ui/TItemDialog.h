#pragma once

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QFormLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

// The frame every item property dialog shares: a form of labelled controls, "OK"
// (default) and "Cancel" at the bottom right, and required edits that keep "OK"
// disabled while their trimmed text is empty.
class TItemDialog : public QDialog
{
    Q_OBJECT
public:
    TItemDialog(const QString &caption, const QSize &initialSize, QWidget *parent = nullptr);

    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }
    QFormLayout *form() const { return m_form; }

    // Re-evaluates whether "OK" is enabled.
    void UpdateOk();

protected:
    // Registers an edit whose trimmed text must not be empty.
    void AddRequired(QLineEdit *edit);
    // Whether the dialog's values may be confirmed; the base checks the required edits.
    virtual bool CanConfirm() const;
    void showEvent(QShowEvent *event) override;

    QLineEdit *AddEdit(const QString &label, const QString &name);
    QPlainTextEdit *AddMemo(const QString &label, const QString &name);
    // A drop-down list of the eight status names, at "None".
    QComboBox *AddStatusChoice(const QString &label, const QString &name);

    QVBoxLayout *m_outer;

private:
    QFormLayout *m_form;
    QDialogButtonBox *m_buttons;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QList<QLineEdit *> m_required;
    QSize m_initialSize;
};
