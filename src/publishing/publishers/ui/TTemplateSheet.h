#pragma once

#include "TPublishSheet.h"

class QPushButton;
class QVBoxLayout;
class TPublishTemplate;

// A sheet whose collection publishes through a template: "Edit Template..." and
// "Set default Template" below the sheet's own controls. The sheet edits a copy of
// the template text; SaveTemplate writes it back.
class TTemplateSheet : public TPublishSheet
{
    Q_OBJECT
public:
    TTemplateSheet(const QString &defaultFile, QWidget *parent);

    QString TemplateText() const { return m_text; }
    void SetTemplateText(const QString &text) { m_text = text; }
    // Loads the settings' template from the default file and takes it as the text.
    void SetDefaultTemplate();
    void EditTemplate();

    QPushButton *EditButton() const { return m_edit; }
    QPushButton *DefaultButton() const { return m_default; }

protected:
    // Where subclasses put their controls, above the buttons.
    QVBoxLayout *Body() const { return m_body; }
    void LoadTemplate(TPublishTemplate *tpl, const QString &text, bool defaultWhenBlank);
    void SaveTemplate(QString &templateText, TPublishTemplate &tpl) const;

private:
    QString m_defaultFile;
    QString m_text;
    TPublishTemplate *m_template = nullptr;
    QVBoxLayout *m_body;
    QPushButton *m_edit;
    QPushButton *m_default;
};
