/*
 * Declares the milestone option sheet: a template sheet with one checklist of three options.
 */
#pragma once

#include "TTemplateSheet.h"

class QListWidget;

// Options of the milestone index pages.
class TshtMilestones : public TTemplateSheet
{
    Q_OBJECT
public:
    explicit TshtMilestones(QWidget *parent = nullptr);

    void LoadSettings(TBasePublishSettings *settings) override;
    void SaveSettings(TBasePublishSettings *settings) override;

    QListWidget *Options() const { return m_options; }

private:
    QListWidget *m_options;
};
