/*
 * A resizable window for editing plain text in a monospaced font, optionally with a parameter list
 * under the editor. Double-clicking a parameter inserts "$" followed by its name at the caret.
 * EditText is the entry point: it loads the text, shows the list only when parameters are given,
 * and hands the edited text back only when "Save and Close" was chosen.
 */
#include "TformTextEditor.h"

#include <QAction>
#include <QFont>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTextCursor>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

TformTextEditor::TformTextEditor(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                          | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Text Editor"));
    setSizeGripEnabled(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_toolBar = new QToolBar(this);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction *save = m_toolBar->addAction(QStringLiteral("Save and Close"));
    QAction *close = m_toolBar->addAction(QStringLiteral("Close"));
    save->setObjectName(QStringLiteral("saveAndClose"));
    close->setObjectName(QStringLiteral("close"));
    // "Save and Close" accepts and "Close" rejects, and EditText reads the text back only on
    // acceptance.
    connect(save, &QAction::triggered, this, &QDialog::accept);
    connect(close, &QAction::triggered, this, &QDialog::reject);
    layout->addWidget(m_toolBar);

    auto *split = new QSplitter(Qt::Vertical, this);
    m_editor = new QPlainTextEdit(split);
    m_editor->setObjectName(QStringLiteral("text"));
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab types a tab character instead of moving focus, as template text may need it.
    m_editor->setTabChangesFocus(false);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(13);
    m_editor->setFont(font);
    // Tab stops are eight spaces wide in this font.
    m_editor->setTabStopDistance(QFontMetricsF(font).horizontalAdvance(QLatin1Char(' ')) * 8);

    m_params = new QTreeWidget(split);
    m_params->setObjectName(QStringLiteral("params"));
    m_params->setRootIsDecorated(false);
    m_params->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_params->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Description")});
    m_params->header()->resizeSection(0, 200);
    m_params->header()->setStretchLastSection(true);
    m_params->setToolTip(QStringLiteral("Double-click a parameter to insert it at the caret"));
    // The list stays hidden unless SetParams is called.
    m_params->hide();
    connect(m_params, &QTreeWidget::itemDoubleClicked, this, &TformTextEditor::InsertParam);
    // The editor gets four parts of any extra height for every one part the parameter list gets.
    split->setStretchFactor(0, 4);
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);
    resize(754, 585);
    m_editor->setFocus();
}

void TformTextEditor::SetParams(const TTemplateParams &params)
{
    // Replaces any earlier list and shows it, even when the params list is empty.
    m_params->clear();
    for (const TTemplateParameter &p : params)
        m_params->addTopLevelItem(new QTreeWidgetItem(QStringList{p.Name, p.Description}));
    m_params->show();
}

void TformTextEditor::setText(const QString &text)
{
    m_editor->setPlainText(text);
}

QString TformTextEditor::text() const
{
    return m_editor->toPlainText();
}

void TformTextEditor::InsertParam(QTreeWidgetItem *item)
{
    if (!item)
        return;
    QTextCursor cursor = m_editor->textCursor();
    // Inserts at the caret, replacing any selected text. For example, a parameter named "Title"
    // becomes "$Title".
    cursor.insertText(QLatin1Char('$') + item->text(0));
    m_editor->setTextCursor(cursor);
    // Focus goes back to the editor so typing can continue after a double-click.
    m_editor->setFocus();
}

bool TformTextEditor::EditText(QWidget *parent, QString &text, const TTemplateParams *params)
{
    TformTextEditor editor(parent);
    editor.setText(text);
    if (params)
        editor.SetParams(*params);
    // The caller's text is left unchanged when the window is closed any way other than "Save and
    // Close".
    if (editor.exec() != QDialog::Accepted)
        return false;
    text = editor.text();
    return true;
}
