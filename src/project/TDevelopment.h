#pragma once

#include "TBaseStructItems.h"

// The group "Development": a collection with a file but no items of its own.
class TDevelopment : public TBaseStructItems
{
public:
    using TBaseStructItems::TBaseStructItems;

    int ImageIndex() const override { return 9; }
    QString GetCaption() const override { return QStringLiteral("Development"); }
    QString GetRootElement() const override { return QStringLiteral("development"); }
    QString GetItemElement() const override { return QStringLiteral("dev"); }
    int CollectionId() const override { return 103; }
    QString FileName() const override { return QStringLiteral("development.xml"); }

protected:
    std::unique_ptr<TBaseStructItem> CreateItem() override { return nullptr; }
};
