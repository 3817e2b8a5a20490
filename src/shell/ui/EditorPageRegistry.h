#pragma once

#include <QString>
#include <functional>

class QWidget;
class TBaseFrame;

// Which editor page class edits which item kind. Items name their editor by a key
// ("TfrmTaskList"); the UI library of each editor registers a factory for it, so
// the main window needs no knowledge of the concrete pages.
class EditorPageRegistry
{
public:
    using Factory = std::function<TBaseFrame *(QWidget *parent)>;

    static void add(const QString &key, Factory factory);
    static bool contains(const QString &key);
    // A new page, or nullptr when no page is registered for key.
    static TBaseFrame *create(const QString &key, QWidget *parent);
};
