#pragma once

#include "TPublishProgress.h"

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;

// "Publishing...": the milestone, section and item being published and a bar. It
// has no close button and refuses to close until the run allows it.
class TformPublishProgress : public QDialog, public TPublishProgress
{
    Q_OBJECT
public:
    explicit TformPublishProgress(QWidget *parent = nullptr);

    bool MayClose = false;

    void SetMaximum(int steps) override;
    void SetMilestone(const QString &fullVersion) override;
    void SetSection(const QString &caption) override;
    void SetItem(const QString &name, bool advance) override;

    QLabel *MilestoneLabel() const { return m_milestone; }
    QLabel *SectionLabel() const { return m_section; }
    QLabel *ItemLabel() const { return m_item; }
    QProgressBar *Bar() const { return m_bar; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    // Paints now; item steps of a long run repaint at most every 30 ms.
    void Repaint(bool force);

    QLabel *m_milestone;
    QLabel *m_section;
    QLabel *m_item;
    QProgressBar *m_bar;
    QElapsedTimer m_sincePaint;
};
