#pragma once

#include "TBaseStructItems.h"

// "Code Resources": no items and no file; its node mirrors the source folder.
class TDevResources : public TBaseStructItems
{
public:
    using TBaseStructItems::TBaseStructItems;

    QString Folder;

    int ImageIndex() const override { return 14; }
    QString GetCaption() const override { return QStringLiteral("Code Resources"); }
    QString GetRootElement() const override { return QString(); }
    QString GetItemElement() const override { return QString(); }
    int CollectionId() const override { return 106; }
    void AddToTree(TStructNode *node, TStructure &structure) override;
    // The paths of the mirrored files relative to Folder, "/" separated, in node order.
    void FillStrings(TStringItems &list, bool withPath) const override;

protected:
    std::unique_ptr<TBaseStructItem> CreateItem() override { return nullptr; }

private:
    void AddFolderContent(const QString &folder, TStructNode *node, TStructure &structure, int depth);
};
