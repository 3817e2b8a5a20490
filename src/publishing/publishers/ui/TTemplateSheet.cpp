/*
 * Base sheet for collections that publish through a template. LoadTemplate binds the settings'
 * template object and a working copy of its text. The two buttons either edit that copy or replace
 * it with the default file's text, and SaveTemplate writes the copy back to both the caller's
 * string and the template.
 */
#include "TTemplateSheet.h"

#include "AppError.h"
#include "AppFolders.h"
#include "TPublishTemplate.h"
#include "TformTextEditor.h"
#include "UserInteraction.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TTemplateSheet::TTemplateSheet(const QString &defaultFile, QWidget *parent)
    : TPublishSheet(parent)
    , m_defaultFile(defaultFile)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    m_body = new QVBoxLayout;
    layout->addLayout(m_body, 1);
    auto *buttons = new QHBoxLayout;
    m_edit = new QPushButton(tr("Edit Template..."), this);
    m_edit->setObjectName(QStringLiteral("EditTemplate"));
    m_default = new QPushButton(tr("Set default Template"), this);
    m_default->setObjectName(QStringLiteral("SetDefaultTemplate"));
    buttons->addWidget(m_edit);
    buttons->addWidget(m_default);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(m_edit, &QPushButton::clicked, this, &TTemplateSheet::EditTemplate);
    connect(m_default, &QPushButton::clicked, this, &TTemplateSheet::SetDefaultTemplate);
}

void TTemplateSheet::SetDefaultTemplate()
{
    // Before LoadTemplate there is no template, and the button does nothing.
    if (!m_template)
        return;
    try {
        // The file name is appended to DefaultsFolder directly, with no separator added here.
        m_template->LoadFromFile(AppFolders::current().DefaultsFolder + m_defaultFile);
        // If loading throws, m_text keeps its previous value.
        m_text = m_template->Text();
    } catch (const AppError &e) {
        ShowProblem(e.message());
    }
}

void TTemplateSheet::EditTemplate()
{
    // Without a template the editor gets no parameter list.
    TformTextEditor::EditText(this, m_text, m_template ? &m_template->Params : nullptr);
}

void TTemplateSheet::LoadTemplate(TPublishTemplate *tpl, const QString &text, bool defaultWhenBlank)
{
    m_template = tpl;
    m_text = text;
    // Whitespace-only text counts as blank and is replaced by the default template when asked.
    if (defaultWhenBlank && m_text.trimmed().isEmpty())
        SetDefaultTemplate();
}

void TTemplateSheet::SaveTemplate(QString &templateText, TPublishTemplate &tpl) const
{
    // Both targets receive the same text so they cannot disagree.
    templateText = m_text;
    tpl.SetText(m_text);
}
