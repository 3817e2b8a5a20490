#pragma once

#include "TTemplateSheet.h"

class QComboBox;

// Options of the roadmap pages: grouped by category or by type.
class TshtRoadmap : public TTemplateSheet
{
    Q_OBJECT
public:
    explicit TshtRoadmap(QWidget *parent = nullptr);

    void LoadSettings(TBasePublishSettings *settings) override;
    void SaveSettings(TBasePublishSettings *settings) override;

    QComboBox *GroupBy() const { return m_groupBy; }

private:
    QComboBox *m_groupBy;
};
