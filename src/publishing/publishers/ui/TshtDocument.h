#pragma once

#include "TPublishSheet.h"

#include <QByteArray>
#include <functional>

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
    QListWidget *Types() const { return m_types; }
    QPushButton *PageTemplateButton() const { return m_editPage; }
    QString PageStyle() const { return m_pageStyle; }

private:
    void EditPageTemplate();

    QListWidget *m_documents;
    QListWidget *m_types;
    QPushButton *m_editPage;
    QPushButton *m_default;
    QByteArray *m_pageTemplate = nullptr;
    QString m_pageStyle;
};
