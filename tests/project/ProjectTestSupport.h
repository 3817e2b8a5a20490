/*
 * Test support for project code: FakeHost stands in for the main window and records each request
 * the project makes of it (editors opened and closed, recent folders, menu refreshes, property
 * edits), so tests can assert on the calls. The ProjectTest helpers set up the app folders, copy a
 * fixture tree and read or write files.
 */
#pragma once

#include "AppFolders.h"
#include "TBaseStructItem.h"
#include "TProject.h"
#include "TProjectHost.h"
#include "XmlValues.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

// The main window's side of the project, recorded.
class FakeHost : public TProjectHost
{
public:
    QList<QUuid> pages;
    // Set by OpenEditor and cleared only by CloseAllEditors; CloseEditor leaves it unchanged.
    QUuid active;
    QStringList openedFiles;
    QList<TBaseStructItem *> closed;
    QStringList recent;
    int closeAll = 0;
    int profileRefreshes = 0;
    bool propertiesResult = true;
    // Runs before propertiesResult is returned, so a test can change the project as a dialog
    // would.
    std::function<void(TProject *)> onProperties;

    void CloseAllEditors() override
    {
        ++closeAll;
        pages.clear();
        active = QUuid();
    }
    void CloseEditor(TBaseStructItem *item) override
    {
        closed.append(item);
        pages.removeAll(item->Uid());
    }
    void OpenEditor(TBaseStructItem *item, const QString &file) override
    {
        openedFiles.append(file);
        if (!pages.contains(item->Uid()))
            pages.append(item->Uid());
        active = item->Uid();
    }
    QList<QUuid> OpenEditorUids() const override
    {
        // The active uid is appended after the page list, so an item opened through OpenEditor
        // appears twice.
        QList<QUuid> result = pages;
        if (!active.isNull())
            result.append(active);
        return result;
    }
    // Prepending keeps the newest folder first.
    void AddRecentProject(const QString &folder) override { recent.prepend(folder); }
    void RefreshProfileMenus() override { ++profileRefreshes; }
    bool EditProjectProperties(TProject *project) override
    {
        if (onProperties)
            onProperties(project);
        return propertiesResult;
    }
};

namespace ProjectTest {

inline void initFolders()
{
    AppFolders::initialize(QStringLiteral(TW_RUNTIME_DIR), QStringLiteral("tarnwell-tests"));
}

// Copies a folder tree (hidden files included).
inline void copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Example: from "/d/golden" and path "/d/golden/a/b.xml" give to + "/a/b.xml".
        const QString target = to + path.mid(from.size());
        if (QFileInfo(path).isDir())
            QDir().mkpath(target);
        else
            QFile::copy(path, target);
    }
}

inline QString goldenFixture()
{
    return QStringLiteral(TW_SOURCE_DIR "/tests/project/data/golden");
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    // An unreadable file gives an empty array, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // An open or write failure is not reported.
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

inline QUuid uid(const char *text)
{
    return Xml::parseGuid(QLatin1String(text));
}

} // namespace ProjectTest
