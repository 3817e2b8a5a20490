#pragma once

#include "TItemDialog.h"

#include <QUuid>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class TMilestoneChoice;
class TMilestoneRefItem;
class TProject;

// The dialogs of items that name a milestone: "Title:" (required), optionally
// "Status:", "Milestone:" with its "<None>" button, optionally "Comment:".
class TMilestoneItemDialog : public TItemDialog
{
    Q_OBJECT
public:
    enum Part { WithStatus = 1, WithComment = 2 };

    TMilestoneItemDialog(const QString &caption, const QSize &initialSize, int parts, QWidget *parent = nullptr);

    QLineEdit *titleEdit() const { return m_title; }
    QComboBox *statusCombo() const { return m_status; }   // nullptr without status
    TMilestoneChoice *milestoneChoice() const { return m_milestone; }
    QPlainTextEdit *commentMemo() const { return m_comment; } // nullptr without comment

protected:
    void LoadCommon(const TMilestoneRefItem *item, const QString &title, int status, const QString &comment);
    // Sets the milestone reference from the choice (the null uid when none is selected).
    void StoreMilestone(TMilestoneRefItem *item) const;
    QString CommentText() const;

private:
    QLineEdit *m_title;
    QComboBox *m_status = nullptr;
    TMilestoneChoice *m_milestone;
    QPlainTextEdit *m_comment = nullptr;
};
