/*
 * Declares the document item, with its status, title, author, comment and publish setup. It also
 * declares two collections of documents: the specification (devdocu.xml, id 104) and the
 * documentation (documentation.xml, id 108). The second inherits the root and item element names,
 * the publish sheet and the item type from the first, and changes only its caption, image, id,
 * publish folder and file.
 */
#pragma once

#include "TBaseStructItem.h"
#include "TBaseStructItems.h"
#include "TDocumentPublishSetup.h"

// A specification or documentation document; its topics are in the content file.
class TDocument : public TBaseStructItem
{
public:
    // Raises AppError when the default web index template cannot be read.
    explicit TDocument(TBaseStructItems *collection);

    int Status = 0;
    QString Title;
    QUuid AuthorUid;
    QString Comment;
    // Created by the constructor and owned by the document.
    std::unique_ptr<TDocumentPublishSetup> PublishSetup;
    // A cached display name: only AuthorUid is saved, and SetAuthor fills this name again on load.
    QString AuthorName;

    // Stores the uid; a null uid empties the name, a uid of no participant keeps it.
    void SetAuthor(const QUuid &uid);

    int ImageIndex() const override { return 11; }
    QString GetCaption() const override { return Title; }
    QString GetColumnText() const override;
    QString GetHint() const override;
    QString EditorClass() const override { return QStringLiteral("TfrmDocument"); }
    void SaveToXml(XmlNode *element) const override;
    void LoadFromXml(const XmlNode *element) override;
};

// "Specification" (devdocu.xml).
class TDocuments : public TBaseStructItems
{
public:
    using TBaseStructItems::TBaseStructItems;
    // The cast holds because CreateItem here, and in TDocumentation, makes only TDocument objects.
    TDocument *Document(int index) const { return static_cast<TDocument *>(Item(index)); }

    int ImageIndex() const override { return 10; }
    QString GetCaption() const override { return QStringLiteral("Specification"); }
    QString GetRootElement() const override { return QStringLiteral("documentation"); }
    QString GetItemElement() const override { return QStringLiteral("document"); }
    bool AllowsFolders() const override { return true; }
    int CollectionId() const override { return 104; }
    QString PublishSheetClass() const override { return QStringLiteral("TshtDocument"); }
    // Selects the documents' kind of publish settings in the publish dialog.
    TPublishSettingsKind PublishSettingsClass() const override { return TPublishSettingsKind::pkDocuments; }
    QString PublishFolder() const override { return QStringLiteral("Specification"); }
    QString FileName() const override { return QStringLiteral("devdocu.xml"); }

protected:
    std::unique_ptr<TBaseStructItem> CreateItem() override { return std::make_unique<TDocument>(this); }
};

// "Documentation" (documentation.xml).
class TDocumentation : public TDocuments
{
public:
    using TDocuments::TDocuments;

    int ImageIndex() const override { return 17; }
    QString GetCaption() const override { return QStringLiteral("Documentation"); }
    // A distinct id, so folders stored with it attach to this collection and not to the
    // specification.
    int CollectionId() const override { return 108; }
    QString PublishFolder() const override { return QStringLiteral("Documentation"); }
    QString FileName() const override { return QStringLiteral("documentation.xml"); }
};
