#pragma once

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QPushButton;
class QVBoxLayout;
class TWorkflowEngineCore;

// "Find Text": a modeless dialog, on top of the other windows, that searches the
// texts of the diagram's shapes with the engine. Its "Find what:" entries form a
// history (at most MaxHistory, oldest dropped first) kept in the engine's dialog
// options file when one is set. It saves the histories and deletes itself when
// closed (close it before its engine goes).
class TformWorkflowFindText : public QDialog
{
    Q_OBJECT
public:
    static constexpr int MaxHistory = 15;

    TformWorkflowFindText(TWorkflowEngineCore &core, QWidget *parent = nullptr);
    ~TformWorkflowFindText() override;

    QComboBox *FindCombo;
    QGroupBox *ScopeGroup;
    QButtonGroup *Scope;
    QCheckBox *MatchCaseBox;
    QCheckBox *WholeWordsBox;
    QPushButton *FindNextButton;
    QPushButton *CancelButton;

    TWorkflowEngineCore &Core() const { return m_core; }
    // 0 selection, 1 current layer, 2 all layers.
    int SearchScope() const;
    // 1 match case + 2 whole words.
    int SearchOptions() const;
    QStringList FindHistory() const;

    // Adds text to a history combo box unless it is there; drops the oldest
    // entries beyond MaxHistory.
    static void AddToHistory(QComboBox *combo, const QString &text);
    static void LoadHistory(QComboBox *combo, const QString &iniFile, const QString &section);
    static void SaveHistory(const QComboBox *combo, const QString &iniFile, const QString &section);

    void FindNext();

protected:
    // For the derived dialogs: their caption, the caption of the search button and
    // the section of their "Find what:" history.
    TformWorkflowFindText(TWorkflowEngineCore &core, QWidget *parent, const QString &caption,
                          const QString &findButtonCaption, const QString &findSection);
    // Runs the engine's search for the find text.
    virtual void RunSearch(const QString &text, int scope, int options);
    virtual void LoadHistories();
    virtual void SaveHistories();
    virtual void UpdateButtons();
    QString OptionsFile() const;

    QGridLayout *m_fields;       // labelled rows on the left
    QVBoxLayout *m_buttons;      // buttons on the right
    QVBoxLayout *m_left;

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void build(const QString &caption, const QString &findButtonCaption);
    TWorkflowEngineCore &m_core;
    QString m_findSection;
    QString m_lastFindText;
};
