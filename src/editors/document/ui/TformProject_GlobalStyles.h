#pragma once

#include <QDialog>
#include <functional>

class QListWidget;
class QPushButton;
class QTabWidget;
class TDocStyle;
class TProject;

// "Global Styles": creates, renames, deletes and formats the project's document
// styles. It works on the project's styles directly; "Close" saves "styles.ini" and
// merges the styles into every open document page.
class TformProject_GlobalStyles : public QDialog
{
    Q_OBJECT
public:
    explicit TformProject_GlobalStyles(TProject *project, QWidget *parent = nullptr);

    // Shows the dialog modally on project.
    static void Execute(QWidget *parent, TProject *project);

    void NewStyle();
    void RenameStyle();
    void DeleteStyle();
    void EditTextStyle();
    void EditParagraph();
    void EditBorder();
    // Saves "styles.ini", refreshes the open document pages and closes the dialog.
    void CloseAndSave();

    TDocStyle *SelectedStyle() const;

    // Runs the font, paragraph and border dialogs; replaceable (tests answer them).
    std::function<int(QDialog &)> runDialog;

    QTabWidget *Pages;
    QListWidget *StyleList;
    QPushButton *NewBtn;
    QPushButton *RenameBtn;
    QPushButton *DeleteBtn;
    QPushButton *TextStyleBtn;
    QPushButton *ParagraphBtn;
    QPushButton *BorderBtn;
    QPushButton *CloseBtn;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FillList();
    void UpdateButtons();
    bool NameTaken(const QString &name) const;
    TProject *m_project;
};
