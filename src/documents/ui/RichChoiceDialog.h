#pragma once

#include <QDialog>

class QListWidget;
class QSpinBox;

// A small dialog that offers a list of choices ("Paste Special", "Change Case").
class RichChoiceDialog : public QDialog
{
    Q_OBJECT

public:
    RichChoiceDialog(const QString &title, const QString &label, const QStringList &choices, QWidget *parent = nullptr);
    int choice() const;
    void setChoice(int index);
    // An extra number below the list ("Start at:").
    void addNumberField(const QString &label, int value, int minimum, int maximum);
    int number() const;

private:
    QListWidget *m_list;
    QSpinBox *m_number = nullptr;
};
