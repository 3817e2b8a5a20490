#pragma once

#include <QDialog>
#include <QUuid>

class QPushButton;
class TMilestone;
class TMilestoneChoice;
class TProject;

// "Milestone Section Editor": the milestone a section of a page is shown for.
class TformEditor_Doc_Milestone : public QDialog
{
    Q_OBJECT
public:
    explicit TformEditor_Doc_Milestone(const TProject *project, QWidget *parent = nullptr);

    // Preselects the milestone of a marker (none when the text names none).
    void SelectMilestone(const QString &guid);
    TMilestone *SelectedMilestone() const;

    TMilestoneChoice *MilestoneBox;
    QPushButton *OKBtn;

private:
    void UpdateOk();
};
