/*
 * Answers the application's questions to the user with Qt dialogs. Each method first picks a
 * parent through parentWidget(), which prefers an open modal dialog, then the stored parent, then
 * the active window, so the dialog stacks over what the user is looking at. confirm and
 * confirmDiscard turn the abstract button sets into QMessageBox buttons through buttonSet and turn
 * the pressed button back into an answer through answerOf. The overwrite/reload/cancel set
 * bypasses both helpers and is built by hand. Property editing is handed to an optional callback
 * set from outside.
 */
#include "WidgetUserInteraction.h"

#include "TFormSharedDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

QWidget *WidgetUserInteraction::parentWidget() const
{
    // Parenting to an open modal dialog keeps the new dialog above it.
    if (QWidget *active = QApplication::activeModalWidget())
        return active;
    // m_parent is a QPointer, so it reads null once its widget is destroyed; activeWindow may also
    // be null, which leaves the dialog without a parent.
    return m_parent ? m_parent.data() : QApplication::activeWindow();
}

bool WidgetUserInteraction::inputBox(const QString &caption, const QString &prompt, QString &value)
{
    // value is both the initial text and the result; it is left untouched when the user cancels.
    bool ok = false;
    const QString text = QInputDialog::getText(parentWidget(), caption, prompt, QLineEdit::Normal, value, &ok);
    if (ok)
        value = text;
    return ok;
}

namespace {

QMessageBox::StandardButtons buttonSet(UserInteraction::Buttons buttons)
{
    switch (buttons) {
    case UserInteraction::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case UserInteraction::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case UserInteraction::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case UserInteraction::SaveDiscardCancel: return QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
    // This set needs custom buttons and is handled by overwriteReloadCancel before buttonSet is
    // reached; the fallback here is a lone Ok.
    case UserInteraction::OverwriteReloadCancel: break;
    }
    return QMessageBox::Ok;
}

// Positive buttons map to Yes and negative ones to No; anything else, including a value that is no
// standard button, counts as Cancel.
UserInteraction::Answer answerOf(int button)
{
    switch (button) {
    case QMessageBox::Yes:
    case QMessageBox::Ok:
    case QMessageBox::Save: return UserInteraction::Yes;
    case QMessageBox::No:
    case QMessageBox::Discard: return UserInteraction::No;
    default: return UserInteraction::Cancel;
    }
}

// A file changed on disk since it was read: Cancel, which changes nothing, is the default.
UserInteraction::Answer overwriteReloadCancel(QWidget *parent, const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::NoButton, parent);
    QPushButton *overwrite = box.addButton(QObject::tr("Overwrite"), QMessageBox::AcceptRole);
    QPushButton *reload = box.addButton(QObject::tr("Reload"), QMessageBox::DestructiveRole);
    QPushButton *cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    // For added custom buttons, exec's return value is not a standard button, so the pressed
    // button is found through clickedButton. Escape or closing the box reports the escape button,
    // which gives Cancel.
    box.exec();
    if (box.clickedButton() == overwrite)
        return UserInteraction::Yes;
    if (box.clickedButton() == reload)
        return UserInteraction::No;
    return UserInteraction::Cancel;
}

} // namespace

UserInteraction::Answer WidgetUserInteraction::confirm(const QString &caption, const QString &text, Buttons buttons)
{
    if (buttons == OverwriteReloadCancel)
        return overwriteReloadCancel(parentWidget(), caption, text);
    return answerOf(QMessageBox::question(parentWidget(), caption, text, buttonSet(buttons)));
}

UserInteraction::Answer WidgetUserInteraction::confirmDiscard(const QString &caption, const QString &text,
                                                              Buttons buttons)
{
    if (buttons == OverwriteReloadCancel)
        return overwriteReloadCancel(parentWidget(), caption, text);
    QMessageBox box(QMessageBox::Warning, caption, text, buttonSet(buttons), parentWidget());
    // A careless Enter must keep the work: the safe answer is the default.
    const QMessageBox::StandardButton safe = buttons == YesNo ? QMessageBox::No : QMessageBox::Cancel;
    box.setDefaultButton(safe);
    box.setEscapeButton(safe);
    return answerOf(box.exec());
}

void WidgetUserInteraction::message(TMessageKind kind, const QString &text, const QStringList &details)
{
    ShowMessageDialog(kind, text, details, parentWidget());
}

QString WidgetUserInteraction::chooseFolder(const QString &caption, const QString &startFolder)
{
    return QFileDialog::getExistingDirectory(parentWidget(), caption, startFolder);
}

bool WidgetUserInteraction::editItemProperties(TBaseStructItem *item)
{
    // Without an editor set, this returns false and shows nothing.
    return m_propertyEditor ? m_propertyEditor(parentWidget(), item) : false;
}
