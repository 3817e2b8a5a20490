#pragma once

#include "TItemDialog.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDevCodeReview;

// "Code Review Editor": the reviewed file (chosen once, read-only afterwards), the
// status and a comment.
class TformEditor_CodeReview : public TItemDialog
{
    Q_OBJECT
public:
    explicit TformEditor_CodeReview(QWidget *parent = nullptr);

    void LoadItem(const TDevCodeReview *item);
    // Writes the values back and refreshes the item's node.
    void StoreItem(TDevCodeReview *item) const;
    static bool Execute(QWidget *parent, TDevCodeReview *item);

    // "...": the file chooser over the project's source files.
    void ChooseFile();

    QLineEdit *fileEdit() const { return m_file; }
    QPushButton *browseButton() const { return m_browse; }
    QComboBox *statusCombo() const { return m_status; }
    QPlainTextEdit *commentMemo() const { return m_comment; }

private:
    QStringList m_sourceFiles;
    QLineEdit *m_file;
    QPushButton *m_browse;
    QComboBox *m_status;
    QPlainTextEdit *m_comment;
};
