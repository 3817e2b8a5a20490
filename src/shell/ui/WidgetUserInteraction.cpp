#include "WidgetUserInteraction.h"

#include "TFormSharedDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

QWidget *WidgetUserInteraction::parentWidget() const
{
    if (QWidget *active = QApplication::activeModalWidget())
        return active;
    return m_parent ? m_parent.data() : QApplication::activeWindow();
}

bool WidgetUserInteraction::inputBox(const QString &caption, const QString &prompt, QString &value)
{
    bool ok = false;
    const QString text = QInputDialog::getText(parentWidget(), caption, prompt, QLineEdit::Normal, value, &ok);
    if (ok)
        value = text;
    return ok;
}

UserInteraction::Answer WidgetUserInteraction::confirm(const QString &caption, const QString &text, Buttons buttons)
{
    if (buttons == OverwriteReloadCancel) {
        QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::NoButton, parentWidget());
        QPushButton *overwrite = box.addButton(QObject::tr("Overwrite"), QMessageBox::AcceptRole);
        QPushButton *reload = box.addButton(QObject::tr("Reload"), QMessageBox::DestructiveRole);
        QPushButton *cancel = box.addButton(QMessageBox::Cancel);
        box.setDefaultButton(cancel);
        box.setEscapeButton(cancel);
        box.exec();
        if (box.clickedButton() == overwrite)
            return Yes;
        if (box.clickedButton() == reload)
            return No;
        return Cancel;
    }
    QMessageBox::StandardButtons set;
    switch (buttons) {
    case YesNo: set = QMessageBox::Yes | QMessageBox::No; break;
    case YesNoCancel: set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case OkCancel: set = QMessageBox::Ok | QMessageBox::Cancel; break;
    case OverwriteReloadCancel: break;
    }
    const auto answer = QMessageBox::question(parentWidget(), caption, text, set);
    switch (answer) {
    case QMessageBox::Yes:
    case QMessageBox::Ok: return Yes;
    case QMessageBox::No: return No;
    default: return Cancel;
    }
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
    return m_propertyEditor ? m_propertyEditor(parentWidget(), item) : false;
}
