/*
 * Declares the participant option sheet: a participant checklist and an optional date range on top
 * of the template sheet.
 */
#pragma once

#include "TTemplateSheet.h"

class QCheckBox;
class QDateEdit;
class QListWidget;

// Options of the participants' worklist pages: which participants, which months,
// and the template.
class TshtParticipants : public TTemplateSheet
{
    Q_OBJECT
public:
    explicit TshtParticipants(QWidget *parent = nullptr);

    void SetCollection(TBaseStructItems *collection) override;
    void LoadSettings(TBasePublishSettings *settings) override;
    void SaveSettings(TBasePublishSettings *settings) override;

    // These return the live widgets, so a change made through them is what SaveSettings later
    // reads.
    QListWidget *Participants() const { return m_list; }
    QCheckBox *LimitBetween() const { return m_limit; }
    QDateEdit *LimitFrom() const { return m_from; }
    QDateEdit *LimitTo() const { return m_to; }

private:
    QListWidget *m_list;
    QCheckBox *m_limit;
    QDateEdit *m_from;
    QDateEdit *m_to;
};
