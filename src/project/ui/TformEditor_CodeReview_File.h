#pragma once

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

// "Choose Source File": the files below the project's source folder, with a search
// field that selects the first entry matching a wildcard pattern.
class TformEditor_CodeReview_File : public QDialog
{
    Q_OBJECT
public:
    explicit TformEditor_CodeReview_File(QWidget *parent = nullptr);

    void SetFiles(const QStringList &files);
    // The selected entry; empty when none.
    QString SelectedFile() const;

    QLineEdit *searchEdit() const { return m_search; }
    QListWidget *fileList() const { return m_list; }
    QPushButton *okButton() const { return m_ok; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Search(const QString &text);
    void UpdateOk();

    QLineEdit *m_search;
    QListWidget *m_list;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    // "OK" follows what the user picked in the list, not what the search moved to.
    bool m_userPicked = false;
};
