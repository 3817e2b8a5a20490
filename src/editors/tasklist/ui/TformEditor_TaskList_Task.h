#pragma once

#include "TTaskData.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

// "Task Editor": every field of one task.
class TformEditor_TaskList_Task : public QDialog
{
    Q_OBJECT
public:
    explicit TformEditor_TaskList_Task(const QStringList &categories, QWidget *parent = nullptr);

    void fillFrom(const TTaskData &task);
    void storeInto(TTaskData &task) const;

    QLineEdit *SubjectEdit;
    QCheckBox *DueDateCheck;
    QDateEdit *DueDateBox;
    QComboBox *PriorityBox;
    QComboBox *CategoryBox;
    QComboBox *StatusBox;
    QSpinBox *ProgressEdit;
    QCheckBox *CompletedCheck;
    QPlainTextEdit *CommentMemo;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateControls();
    // The due date as filled in, so an unchanged date keeps its time of day.
    qint64 m_filledDue = 0;
};
