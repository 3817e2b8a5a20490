#pragma once

#include "TBaseStructItem.h"
#include "TBaseStructItems.h"

#include <QStringList>

// Review notes on a snapshot of one source file (path relative to the source folder,
// "/" as separator); the notes are in the content file.
class TDevCodeReview : public TBaseStructItem
{
public:
    using TBaseStructItem::TBaseStructItem;

    QString File;
    int Status = 0;
    QString Comment;

    QString SourceFile(const QString &base) const;
    // The lines of SourceFile(base); empty when the file does not exist.
    void LoadSource(const QString &base, QStringList &lines) const;

    int ImageIndex() const override { return 16; }
    QString GetCaption() const override { return File; }
    QString GetColumnText() const override;
    QString GetHint() const override { return Comment; }
    QString EditorClass() const override { return QStringLiteral("TfrmCodeReview"); }
    void SaveToXml(XmlNode *element) const override;
    void LoadFromXml(const XmlNode *element) override;
};

class TDevCodeReviews : public TBaseStructItems
{
public:
    using TBaseStructItems::TBaseStructItems;

    int ImageIndex() const override { return 15; }
    QString GetCaption() const override { return QStringLiteral("Code Reviews"); }
    QString GetRootElement() const override { return QStringLiteral("code-review"); }
    QString GetItemElement() const override { return QStringLiteral("review"); }
    bool AllowsFolders() const override { return true; }
    int CollectionId() const override { return 107; }
    QString FileName() const override { return QStringLiteral("code_reviews.xml"); }

protected:
    std::unique_ptr<TBaseStructItem> CreateItem() override { return std::make_unique<TDevCodeReview>(this); }
};
