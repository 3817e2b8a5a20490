#pragma once

#include "TFindInfo.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QGroupBox;

// The find and replace dialog, built once and reused (it remembers whether it
// was last closed with Replace All).
class TFindForm : public QDialog
{
    Q_OBJECT
public:
    enum Mode { fmFind, fmReplace };

    explicit TFindForm(QWidget *mainForm);

    void SetMode(Mode mode);
    Mode GetMode() const { return m_mode; }
    // Fills the controls from info, and info from the controls.
    void Load(const TFindInfo &info);
    void Store(TFindInfo &info) const;
    bool ClosedWithReplaceAll() const { return m_replaceAll; }

    QLineEdit *FindEdit() const { return m_findEdit; }
    QLineEdit *ReplaceEdit() const { return m_replaceEdit; }
    QCheckBox *CaseSensitiveBox() const { return m_caseSensitive; }
    QCheckBox *WholeWordsBox() const { return m_wholeWords; }
    QCheckBox *PromptBox() const { return m_prompt; }
    QRadioButton *ForwardsButton() const { return m_forwards; }
    QRadioButton *BackwardsButton() const { return m_backwards; }
    QPushButton *OkButton() const { return m_ok; }
    QPushButton *ReplaceAllButton() const { return m_all; }

    // The one dialog of the program (created on first use); null before that.
    static TFindForm *Instance();
    static TFindForm *Obtain(QWidget *mainForm);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateButtons();

    Mode m_mode = fmFind;
    QWidget *m_mainForm;
    QLabel *m_replaceLabel;
    QLineEdit *m_findEdit;
    QLineEdit *m_replaceEdit;
    QGroupBox *m_options;
    QGroupBox *m_direction;
    QCheckBox *m_caseSensitive;
    QCheckBox *m_wholeWords;
    QCheckBox *m_prompt;
    QRadioButton *m_forwards;
    QRadioButton *m_backwards;
    QPushButton *m_ok;
    QPushButton *m_all;
    QPushButton *m_cancel;
    bool m_replaceAll = false;
};

// Shows the dialog in find mode; true when confirmed (info then holds the request).
bool ShowFindDialog(QWidget *mainForm, TFindInfo &info);
// Shows it in replace mode; true for Replace One or Replace All.
bool ShowReplaceDialog(QWidget *mainForm, TFindInfo &info);
