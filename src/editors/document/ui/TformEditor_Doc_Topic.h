#pragma once

#include <QDateTime>
#include <QDialog>
#include <QUuid>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TMilestoneChoice;
class TParticipant;
class TProject;
struct TDocTopicRecord;

// "Book/Topic Editor": title, author, status and milestone of a book or topic. The
// "Create" view asks where a new node goes; the "Edit" view shows the record's dates.
class TformEditor_Doc_Topic : public QDialog
{
    Q_OBJECT
public:
    explicit TformEditor_Doc_Topic(const TProject *project, QWidget *parent = nullptr);

    // The "Create" view, empty.
    void SetCreateView();
    // The "Edit" view filled from record.
    void LoadRecord(const TDocTopicRecord &record);
    // Writes title, author, status and milestone into record.
    void StoreRecord(TDocTopicRecord &record) const;
    // "Add to selection" is chosen (Create view).
    bool AddToSelection() const;

    QLineEdit *TitleEdit;
    QComboBox *AuthorBox;
    QComboBox *StatusBox;
    TMilestoneChoice *MilestoneBox;
    QRadioButton *AddToSelectionRadio;
    QRadioButton *AddAtTopLevelRadio;
    QLabel *CreatedLabel;
    QLabel *ModifiedLabel;
    QStackedWidget *Views;
    QPushButton *OKBtn;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void UpdateOk();
    QList<TParticipant *> m_participants;
};
