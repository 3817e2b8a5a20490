#pragma once

#include "TPublishSheet.h"

#include <QByteArray>
#include <functional>

class QCheckBox;
class QListWidget;
class QPushButton;

// Options of a document collection: which documents, which output types, and the
// page template.
class TshtDocument : public TPublishSheet
{
    Q_OBJECT
public:
    // The page template editor (the document editor in page-template mode), which
    // the document editor installs; while none is installed the button is disabled.
    using PageTemplateEditor = std::function<void(QWidget *parent, QByteArray &pageTemplate, QString &pageStyle)>;
    static void SetPageTemplateEditor(PageTemplateEditor editor);

    explicit TshtDocument(QWidget *parent = nullptr);

    void SetCollection(TBaseStructItems *collection) override;
    void LoadSettings(TBasePublishSettings *settings) override;
    void SaveSettings(TBasePublishSettings *settings) override;

    QListWidget *Documents() const { return m_documents; }
    // The output types, bits 0 to 3 of PublishTypes.
    QList<QCheckBox *> Types() const { return m_types; }
    QPushButton *PageTemplateButton() const { return m_editPage; }
    QString PageStyle() const { return m_pageStyle; }

private:
    void EditPageTemplate();

    QListWidget *m_documents;
    QList<QCheckBox *> m_types;
    QPushButton *m_editPage;
    QPushButton *m_default;
    QByteArray *m_pageTemplate = nullptr;
    QString m_pageStyle;
};
