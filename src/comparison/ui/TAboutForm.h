#pragma once

#include <QDialog>

// "Duoscan - About": the program's icon and name and an OK button.
class TAboutForm : public QDialog
{
    Q_OBJECT
public:
    explicit TAboutForm(QWidget *mainForm);

protected:
    void showEvent(QShowEvent *event) override;
};
