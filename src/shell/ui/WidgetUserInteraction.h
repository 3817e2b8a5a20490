#pragma once

#include "UserInteraction.h"

#include <QPointer>
#include <QWidget>
#include <functional>

// The user-interaction seam answered with real dialogs, parented to a window.
class WidgetUserInteraction : public UserInteraction
{
public:
    using PropertyEditor = std::function<bool(QWidget *parent, TBaseStructItem *item)>;

    explicit WidgetUserInteraction(QWidget *parent = nullptr) : m_parent(parent) {}
    void setParentWidget(QWidget *parent) { m_parent = parent; }
    // The property dialogs live in the UI libraries of the item kinds; the main
    // window hands their dispatcher in here.
    void setPropertyEditor(PropertyEditor editor) { m_propertyEditor = std::move(editor); }

    bool inputBox(const QString &caption, const QString &prompt, QString &value) override;
    Answer confirm(const QString &caption, const QString &text, Buttons buttons) override;
    Answer confirmDiscard(const QString &caption, const QString &text, Buttons buttons) override;
    void message(TMessageKind kind, const QString &text, const QStringList &details) override;
    QString chooseFolder(const QString &caption, const QString &startFolder) override;
    bool editItemProperties(TBaseStructItem *item) override;

private:
    QWidget *parentWidget() const;
    QPointer<QWidget> m_parent;
    PropertyEditor m_propertyEditor;
};
