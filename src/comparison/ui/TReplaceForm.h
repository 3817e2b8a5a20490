#pragma once

#include "TFindInfo.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// The prompt shown before each replacement: Replace, Skip, All or Cancel.
class TReplaceForm : public QDialog
{
    Q_OBJECT
public:
    explicit TReplaceForm(QWidget *parent = nullptr);

    void SetTexts(const QString &findText, const QString &replaceText);
    // Skip and All make sense only when the find dialog asked for Replace All.
    void SetMultiple(bool multiple);
    TReplaceAnswer Answer() const { return m_answer; }

    QPushButton *OkButton() const { return m_ok; }
    QPushButton *SkipButton() const { return m_skip; }
    QPushButton *AllButton() const { return m_all; }
    QPushButton *CancelButton() const { return m_cancel; }

private:
    QLineEdit *m_find;
    QLineEdit *m_replace;
    QPushButton *m_ok, *m_skip, *m_all, *m_cancel;
    TReplaceAnswer m_answer = TReplaceAnswer::Cancel;
};

// Asks about one replacement next to point (client coordinates of control).
TReplaceAnswer AskReplace(QWidget *control, QPoint point);
