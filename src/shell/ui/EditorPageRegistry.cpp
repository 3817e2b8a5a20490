/*
 * Keeps one map for the whole process from editor key to page factory, and creates pages by key.
 */
#include "EditorPageRegistry.h"

#include <QHash>

static QHash<QString, EditorPageRegistry::Factory> &factories()
{
    // A function-local static, built on first use; adding a key that is already there replaces its
    // factory.
    static QHash<QString, EditorPageRegistry::Factory> map;
    return map;
}

void EditorPageRegistry::add(const QString &key, Factory factory)
{
    factories().insert(key, std::move(factory));
}

bool EditorPageRegistry::contains(const QString &key)
{
    return factories().contains(key);
}

TBaseFrame *EditorPageRegistry::create(const QString &key, QWidget *parent)
{
    const auto it = factories().constFind(key);
    return it == factories().constEnd() ? nullptr : it.value()(parent);
}
