/*
 * Declares the Find/Replace dialog: a form whose buttons emit signals for the owner to act on,
 * with getters for the text, the replacement and the search flags.
 */
#pragma once

#include <QDialog>
#include <QTextDocument>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Find" and "Replace" (one modeless dialog with or without the replace row).
class RichFindDialog : public QDialog
{
    Q_OBJECT

public:
    explicit RichFindDialog(QWidget *parent = nullptr);

    void setReplaceMode(bool replace);
    bool replaceMode() const { return m_replaceMode; }
    QString findText() const;
    void setFindText(const QString &text);
    QString replaceText() const;
    void setReplaceText(const QString &text);
    QTextDocument::FindFlags flags() const;
    void setMessage(const QString &text);

signals:
    // Emitted on button clicks only; the dialog never searches by itself.
    void findNext();
    void replaceOne();
    void replaceAll();

private:
    // Mirrors the last setReplaceMode() call; false from construction.
    bool m_replaceMode = false;
    QLineEdit *m_find, *m_replace;
    QLabel *m_replaceLabel, *m_message;
    QCheckBox *m_case, *m_word;
    QRadioButton *m_up;
    QPushButton *m_replaceButton, *m_replaceAllButton;
};
