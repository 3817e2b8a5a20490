#pragma once

#include "TMessageKind.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

// The shared message dialog: an icon, a word-wrapped message, "OK" and, when
// there are detail lines, a "Details >>" button that expands a list below.
class TFormSharedDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TFormSharedDialog(QWidget *parent = nullptr);

    TMessageKind kind() const { return m_kind; }
    void setKind(TMessageKind kind) { m_kind = kind; }
    QString message() const { return m_message; }
    void setMessage(const QString &message) { m_message = message; }
    const QStringList &details() const { return m_details; }
    // Adds details: an element with line feeds becomes several lines (CRs removed,
    // empty pieces dropped).
    void addDetails(const QStringList &details);

    QPushButton *okButton() const { return m_ok; }
    QPushButton *detailsButton() const { return m_detailsButton; }
    QListWidget *detailList() const { return m_list; }
    QLabel *iconLabel() const { return m_icon; }
    QLabel *messageLabel() const { return m_label; }
    bool detailsExpanded() const { return m_expanded; }
    // Toggles the detail list, as the details button does.
    void toggleDetails();

    static constexpr int CollapsedHeight = 143;
    static constexpr int ExpandedHeight = 275;
    static constexpr int RecollapsedHeight = 135;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void prepare();

    TMessageKind m_kind = mkInformation;
    QString m_message;
    QStringList m_details;
    QLabel *m_icon;
    QLabel *m_label;
    QPushButton *m_ok;
    QPushButton *m_detailsButton;
    QListWidget *m_list;
    bool m_expanded = false;
    bool m_prepared = false;
};

// Shows the shared dialog modally.
void ShowMessageDialog(TMessageKind kind, const QString &message, const QStringList &details = {},
                       QWidget *parent = nullptr);
// The "Problem Occurred" dialog without details.
void ShowErrorMessage(const QString &message, QWidget *parent = nullptr);
