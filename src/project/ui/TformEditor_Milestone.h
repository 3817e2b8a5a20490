#pragma once

#include "TItemDialog.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class TMilestone;

// "Milestone Editor". For a top-level milestone it also lists the sub-milestones,
// whose "Add...", "Edit..." and "Remove" act on the milestone at once; for a
// sub-milestone those controls, the type and the divider are disabled.
class TformEditor_Milestone : public TItemDialog
{
    Q_OBJECT
public:
    explicit TformEditor_Milestone(QWidget *parent = nullptr);

    // Shows the milestone's values; the dialog keeps the milestone for the
    // sub-milestone buttons.
    void LoadItem(TMilestone *item);
    // Writes the values back and refreshes the milestone's node.
    void StoreItem(TMilestone *item) const;
    static bool Execute(QWidget *parent, TMilestone *item);

    void AddSubMilestone();
    void EditSubMilestone();
    void RemoveSubMilestone();

    QLineEdit *versionEdit() const { return m_version; }
    QComboBox *statusCombo() const { return m_status; }
    QComboBox *typeCombo() const { return m_type; }
    QLineEdit *codeEdit() const { return m_code; }
    QDateEdit *planDateEdit() const { return m_planDate; }
    QDateEdit *effectDateEdit() const { return m_effectDate; }
    QPlainTextEdit *commentMemo() const { return m_comment; }
    QListWidget *subList() const { return m_subList; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *editButton() const { return m_edit; }
    QPushButton *removeButton() const { return m_remove; }
    QLineEdit *dividerEdit() const { return m_divider; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void UpdateSubButtons();
    void SetSubFormEnabled(bool enabled);
    // The milestone's node shows its sub-milestones as they are now.
    static void RebuildSubNodes(TMilestone *item);

    TMilestone *m_item = nullptr;
    double m_loadedPlan = 0;
    double m_loadedEffect = 0;
    QLineEdit *m_version;
    QComboBox *m_status;
    QComboBox *m_type;
    QLineEdit *m_code;
    QDateEdit *m_planDate;
    QDateEdit *m_effectDate;
    QPlainTextEdit *m_comment;
    QWidget *m_subPanel;
    QListWidget *m_subList;
    QPushButton *m_add;
    QPushButton *m_edit;
    QPushButton *m_remove;
    QLineEdit *m_divider;
};
