#pragma once

#include <QList>
#include <QString>
#include <QUuid>

class TBaseStructItem;
class TProject;

// What the project asks of the main window: its editor pages, the recent-project
// list, the profile menus and the project properties dialog. The GUI implements it;
// without a host these calls do nothing.
class TProjectHost
{
public:
    virtual ~TProjectHost() = default;

    // Closes every editor page without saving its content.
    virtual void CloseAllEditors() = 0;
    // Closes the item's editor page, if one is open, without saving.
    virtual void CloseEditor(TBaseStructItem *item) = 0;
    // Opens (or activates) the item's editor page on contentFile.
    virtual void OpenEditor(TBaseStructItem *item, const QString &contentFile) = 0;
    // The items of the open editor pages in page order, then the active page's item.
    virtual QList<QUuid> OpenEditorUids() const = 0;
    virtual void AddRecentProject(const QString &folder) = 0;
    virtual void RefreshProfileMenus() = 0;
    // The project properties dialog; true when confirmed.
    virtual bool EditProjectProperties(TProject *project) = 0;
    // Asked before the project in folder is opened; false keeps the current one.
    virtual bool MayOpenProject(const QString &folder)
    {
        Q_UNUSED(folder);
        return true;
    }
    // The items of the open pages that hold unsaved changes.
    virtual QList<QUuid> ModifiedEditorUids() const { return {}; }
    // The project's files were read again (TProject::ReloadStore): every item is a
    // new object. Pages find their item again by uid; pages whose item is gone close.
    virtual void ItemsReloaded() {}
    // The project's document styles changed: open document pages merge them again.
    virtual void RefreshDocumentEditors() {}
};
