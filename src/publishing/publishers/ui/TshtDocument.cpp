/*
 * Builds the option sheet for a document collection: a checklist of the collection's documents,
 * four output-type checkboxes and a page template button. LoadSettings copies a settings object
 * into the widgets and remembers where its page template lives; SaveSettings writes the widgets
 * back. The page template editor is one function shared by all sheets and installed from outside.
 */
#include "TshtDocument.h"

#include "TDocument.h"
#include "TDocumentsPublishSettings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A function-local static, so a single editor serves every sheet and is empty until
// SetPageTemplateEditor installs one.
TshtDocument::PageTemplateEditor &pageTemplateEditor()
{
    static TshtDocument::PageTemplateEditor editor;
    return editor;
}

QListWidgetItem *addCheckItem(QListWidget *list, const QString &text)
{
    auto *item = new QListWidgetItem(text, list);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    item->setCheckState(Qt::Unchecked);
    return item;
}
} // namespace

void TshtDocument::SetPageTemplateEditor(PageTemplateEditor editor)
{
    pageTemplateEditor() = std::move(editor);
}

TshtDocument::TshtDocument(QWidget *parent)
    : TPublishSheet(parent)
{
    setObjectName(QStringLiteral("shtDocument"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(new QLabel(tr("Limit to:"), this));
    m_documents = new QListWidget(this);
    m_documents->setObjectName(QStringLiteral("LimitDocuments"));
    layout->addWidget(m_documents, 1);
    layout->addWidget(new QLabel(tr("Publish Types:"), this));
    auto *types = new QGridLayout;
    const QStringList typeNames = {tr("Website (Html)"), tr("Word® Document"), tr("Adobe® PDF® Document"),
                                   tr("Text Document")};
    // The checkbox index is the bit number, laid out two per row: bits 0 and 1 are on the first
    // row, bits 2 and 3 on the second.
    for (int bit = 0; bit < typeNames.size(); ++bit) {
        auto *check = new QCheckBox(typeNames.at(bit), this);
        check->setObjectName(QStringLiteral("PublishType%1").arg(bit));
        types->addWidget(check, bit / 2, bit % 2);
        m_types.append(check);
    }
    layout->addLayout(types);
    auto *buttons = new QHBoxLayout;
    m_editPage = new QPushButton(tr("Edit Page Template..."), this);
    m_editPage->setObjectName(QStringLiteral("EditPageTemplate"));
    m_default = new QPushButton(tr("Set default Template"), this);
    m_default->setObjectName(QStringLiteral("SetDefaultTemplate"));
    buttons->addWidget(m_editPage);
    buttons->addWidget(m_default);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    // Checked once at construction, so an editor installed later does not enable sheets that
    // already exist.
    const bool haveEditor = bool(pageTemplateEditor());
    m_editPage->setEnabled(haveEditor);
    if (!haveEditor)
        m_editPage->setToolTip(tr("The page template editor is not part of this build."));
    connect(m_editPage, &QPushButton::clicked, this, &TshtDocument::EditPageTemplate);
}

// Lists only items that are TDocument, each labelled with its folder path and title and carrying
// its uid. Saved limits for documents not in the list are dropped on the next SaveSettings.
void TshtDocument::SetCollection(TBaseStructItems *collection)
{
    TPublishSheet::SetCollection(collection);
    m_documents->clear();
    if (!collection)
        return;
    for (int i = 0; i < collection->Count(); ++i) {
        const auto *doc = dynamic_cast<const TDocument *>(collection->Item(i));
        if (!doc)
            continue;
        addCheckItem(m_documents, collection->FolderPath(doc, QStringLiteral("/")) + doc->Title)
            ->setData(Qt::UserRole, doc->Uid());
    }
}

void TshtDocument::LoadSettings(TBasePublishSettings *base)
{
    auto *settings = dynamic_cast<TDocumentsPublishSettings *>(base);
    if (!settings)
        return;
    for (int i = 0; i < m_documents->count(); ++i) {
        QListWidgetItem *item = m_documents->item(i);
        item->setCheckState(settings->LimitDocuments.contains(item->data(Qt::UserRole).toUuid()) ? Qt::Checked
                                                                                                 : Qt::Unchecked);
    }
    // Example: PublishTypes 5 has bits 0 and 2 set, which checks the first and the third box.
    for (int bit = 0; bit < 4; ++bit)
        m_types.at(bit)->setChecked(settings->PublishTypes & (1 << bit));
    // Keeps a pointer into the settings object, so the editor changes the template in place and
    // that object must outlive the sheet's use. The page style is kept as a copy and is only
    // written back by SaveSettings.
    m_pageTemplate = &settings->PageTemplate;
    m_pageStyle = settings->PageStyle;
}

void TshtDocument::SaveSettings(TBasePublishSettings *base)
{
    auto *settings = dynamic_cast<TDocumentsPublishSettings *>(base);
    if (!settings)
        return;
    settings->LimitDocuments.clear();
    for (int i = 0; i < m_documents->count(); ++i)
        if (m_documents->item(i)->checkState() == Qt::Checked)
            settings->LimitDocuments.append(m_documents->item(i)->data(Qt::UserRole).toUuid());
    int types = 0;
    for (int bit = 0; bit < 4; ++bit)
        if (m_types.at(bit)->isChecked())
            types |= 1 << bit;
    settings->PublishTypes = types;
    settings->PageStyle = m_pageStyle;
}

// Does nothing until an editor is installed and settings have been loaded.
void TshtDocument::EditPageTemplate()
{
    if (pageTemplateEditor() && m_pageTemplate)
        pageTemplateEditor()(this, *m_pageTemplate, m_pageStyle);
}
