#pragma once

#include <QUuid>
#include <QWidget>

class QComboBox;
class QPushButton;
class TMilestone;
class TProject;

// A drop-down list of the project's milestones (each full version, sub-milestones
// right after their milestone) with a "<None>" button that clears the selection.
class TMilestoneChoice : public QWidget
{
    Q_OBJECT
public:
    explicit TMilestoneChoice(QWidget *parent = nullptr);

    void Fill(const TProject *project);
    // Selects the entry of that milestone; none when there is no such entry.
    void SelectUid(const QUuid &uid);
    TMilestone *SelectedMilestone() const;
    // The selected milestone's uid; the null uid when none is selected.
    QUuid SelectedUid() const;
    QString SelectedText() const;

    QComboBox *combo() const { return m_combo; }
    QPushButton *noneButton() const { return m_none; }

private:
    QComboBox *m_combo;
    QPushButton *m_none;
    QList<TMilestone *> m_milestones;
};
