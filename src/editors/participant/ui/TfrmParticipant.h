#pragma once

#include "RecordTable.h"
#include "TBaseFrame.h"

class RecordGrid;
class WorkListModel;

// The worklist editor page of a participant: hours per day, grouped by month with
// monthly and overall totals.
class TfrmParticipant : public TBaseFrame
{
    Q_OBJECT
public:
    explicit TfrmParticipant(QWidget *parent = nullptr);
    ~TfrmParticipant() override;

    QString EditorCaption() const override { return tr("Worklist Editor"); }
    void LoadContent(const QString &file) override;
    void SaveContent() override;
    void Activate() override;

    WorkListModel *WorkData() const { return m_work; }
    const RecordTable &MilestonesData() const { return m_milestones; }
    RecordGrid *WorkGrid() const { return m_grid; }

protected:
    void ApplyProperties() override;
    void RecordProperties() override;

private:
    void refreshMilestones();

    WorkListModel *m_work;
    RecordGrid *m_grid;
    RecordTable m_milestones;
    bool m_loading = false;
};

void RegisterParticipantEditorPages();
