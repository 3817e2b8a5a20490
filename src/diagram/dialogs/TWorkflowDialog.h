#pragma once

#include <QDialog>
#include <functional>

class QGroupBox;
class QHBoxLayout;
class QPushButton;
class QSpinBox;
class QVBoxLayout;
class TWorkflowEngineCore;
class TWorkflowObject;

// The frame the diagram dialogs share: a fixed border with only the system menu
// (unless resizable), the controls on top and "&OK" (default) and "&Cancel" at the
// bottom right. Modal dialogs are filled from the engine (LoadFrom) and, when
// confirmed, change it (ApplyTo).
class TWorkflowDialog : public QDialog
{
    Q_OBJECT
public:
    TWorkflowDialog(const QString &caption, QWidget *parent, bool resizable = false);

    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

    virtual void LoadFrom(TWorkflowEngineCore &) {}
    virtual void ApplyTo(TWorkflowEngineCore &) {}

    // One undo step of that kind around apply for every selected object, in
    // selection order, then everything is painted again.
    static void ApplyToSelection(TWorkflowEngineCore &core, int undoKind,
                                 const std::function<void(TWorkflowObject *)> &apply);

protected:
    QVBoxLayout *body() const { return m_body; }
    QHBoxLayout *buttonRow() const { return m_buttonRow; }
    // A group box with a grid of label/field rows.
    QGroupBox *AddGroup(const QString &title);
    // An up-down field without thousands separators.
    static QSpinBox *NewSpin(int minimum, int maximum, const QString &name);
    void showEvent(QShowEvent *event) override;

private:
    QVBoxLayout *m_body;
    QHBoxLayout *m_buttonRow;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    bool m_resizable;
};
