#pragma once

#include <QDialog>

class QPushButton;
class QTreeWidget;

// "Insert Placeholder": the placeholders a page or page template can hold.
class TformEditor_Doc_PlaceHolder : public QDialog
{
    Q_OBJECT
public:
    explicit TformEditor_Doc_PlaceHolder(QWidget *parent = nullptr);

    // The chosen name ("TITLE"); empty when nothing is selected.
    QString SelectedName() const;

    QTreeWidget *List;
    QPushButton *OKBtn;

private:
    void UpdateOk();
};
