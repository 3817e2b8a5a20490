#pragma once

#include "TItemDialog.h"

#include <QColor>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TParticipant;

// "Participant Editor": nick, full name (required), company, e-mail, comment and the
// colour of the participant's swatch.
class TformEditor_Participant : public TItemDialog
{
    Q_OBJECT
public:
    explicit TformEditor_Participant(QWidget *parent = nullptr);

    void LoadItem(const TParticipant *item);
    // Writes the values back and refreshes the item's node.
    void StoreItem(TParticipant *item) const;
    static bool Execute(QWidget *parent, TParticipant *item);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    // The system colour dialog, preset with the panel's colour.
    void ChooseColor();

    QLineEdit *nickEdit() const { return m_nick; }
    QLineEdit *fullnameEdit() const { return m_fullname; }
    QComboBox *companyCombo() const { return m_company; }
    QLineEdit *emailEdit() const { return m_email; }
    QPlainTextEdit *commentMemo() const { return m_comment; }
    QPushButton *colorPanel() const { return m_colorPanel; }

private:
    QLineEdit *m_nick;
    QLineEdit *m_fullname;
    QComboBox *m_company;
    QLineEdit *m_email;
    QPlainTextEdit *m_comment;
    QPushButton *m_colorPanel;
    QColor m_color = Qt::black;
    // The stored value as loaded: a system colour survives when the panel is not changed.
    qint32 m_loadedValue = 0;
};
