#pragma once

#include "TIssueData.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TProject;

// "Issue Editor": one issue spread over six tabs.
class TformEditor_IssueList_Issue : public QDialog
{
    Q_OBJECT
public:
    // project gives the categories, participants and milestones; may be null.
    explicit TformEditor_IssueList_Issue(TProject *project, QWidget *parent = nullptr);

    void setIssueId(const QString &id);
    void fillFrom(const TIssueData &issue);
    void storeInto(TIssueData &issue) const;

    QLabel *IdLbl;
    QTabWidget *Tabs;
    QComboBox *TypeBox;
    QComboBox *CategoryBox;
    QComboBox *PriorityBox;
    QComboBox *ReportedByBox;
    QCheckBox *CompletedCheck;
    QDateEdit *CompletedDateBox;
    QPlainTextEdit *RequestMemo;
    QPlainTextEdit *ImplementationMemo;
    QPlainTextEdit *NewIdeasMemo;
    QPlainTextEdit *SolutionMemo;
    QComboBox *AssignedToBox;
    QComboBox *StatusBox;
    QComboBox *ClosureBox;
    QCheckBox *VerifiedCheck;
    QDateEdit *VerifiedBox;
    QCheckBox *FinishedCheck;
    QDateEdit *FinishedBox;
    QComboBox *MilestoneBox;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateControls();
    TIssueData m_filled; // as filled in: unchanged dates keep their time, unknown values survive
};
