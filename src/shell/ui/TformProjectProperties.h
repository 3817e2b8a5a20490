#pragma once

#include <QDialog>
#include <functional>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TProject;

// "Project Properties": title, author, description, source and publish paths and
// the categories the task, issue and roadmap editors offer.
class TformProjectProperties : public QDialog
{
    Q_OBJECT
public:
    explicit TformProjectProperties(TProject *project, QWidget *parent = nullptr);

    // The global styles dialog, which the document editor installs; while none is
    // installed "Setup global styles..." is disabled.
    using GlobalStylesEditor = std::function<void(QWidget *parent, TProject *project)>;
    static void SetGlobalStylesEditor(GlobalStylesEditor editor);

    // Writes the values into the project and saves ".project" and "publish.xml".
    void apply();

    QLineEdit *titleEdit() const { return m_title; }
    QLineEdit *sourcePathEdit() const { return m_sourcePath; }
    QListWidget *categoryList() const { return m_categories; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *renameButton() const { return m_rename; }
    QPushButton *removeButton() const { return m_remove; }
    QTabWidget *tabs() const { return m_tabs; }
    QPushButton *globalStylesButton() const { return m_globalStyles; }

private:
    void updateOk();
    void updateCategoryButtons();
    void addCategory();
    void renameCategory();

    TProject *m_project;
    QTabWidget *m_tabs;
    QLineEdit *m_title;
    QLineEdit *m_author;
    QPlainTextEdit *m_comment;
    QLineEdit *m_sourcePath;
    QLineEdit *m_publishPath;
    QListWidget *m_categories;
    QPushButton *m_add;
    QPushButton *m_rename;
    QPushButton *m_remove;
    QPushButton *m_ok;
    QPushButton *m_globalStyles;
};
