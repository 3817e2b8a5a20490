#pragma once

#include "TPublishTemplate.h"

#include <QDialog>

class QPlainTextEdit;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

// "Text Editor": a plain text area for templates with an optional list of the
// template's parameters; double-clicking a parameter inserts "$NAME" at the caret.
class TformTextEditor : public QDialog
{
    Q_OBJECT
public:
    explicit TformTextEditor(QWidget *parent = nullptr);

    // Fills the parameter list (name and description) and shows it.
    void SetParams(const TTemplateParams &params);
    void setText(const QString &text);
    QString text() const;

    // Edits text modally; true (and text replaced) on "Save and Close".
    static bool EditText(QWidget *parent, QString &text, const TTemplateParams *params = nullptr);

    QPlainTextEdit *editor() const { return m_editor; }
    QTreeWidget *paramList() const { return m_params; }
    QToolBar *toolBar() const { return m_toolBar; }

private:
    void InsertParam(QTreeWidgetItem *item);

    QToolBar *m_toolBar;
    QPlainTextEdit *m_editor;
    QTreeWidget *m_params;
};
