/*
 * Installs itself as the active user interaction when constructed and puts the previous one back
 * when destroyed, so instances nest and must be destroyed in reverse order. Each question is
 * logged first, then answered from the matching queue in order. An empty queue or a missing
 * property editor adds one to unexpected and gives a cancelling answer.
 */
#include "ScriptedUserInteraction.h"

ScriptedUserInteraction::ScriptedUserInteraction()
    : m_previous(UserInteraction::install(this))
{
}

ScriptedUserInteraction::~ScriptedUserInteraction()
{
    UserInteraction::install(m_previous);
}

bool ScriptedUserInteraction::inputBox(const QString &caption, const QString &prompt, QString &value)
{
    prompts.append(prompt);
    if (inputs.isEmpty()) {
        ++unexpected;
        return false;
    }
    // A nullopt entry uses up a turn and cancels the box, leaving value untouched.
    const std::optional<QString> answer = inputs.dequeue();
    if (!answer)
        return false;
    value = *answer;
    return true;
}

UserInteraction::Answer ScriptedUserInteraction::confirm(const QString &caption, const QString &text, Buttons buttons)
{
    confirmTexts.append(text);
    if (confirmations.isEmpty()) {
        ++unexpected;
        return Cancel;
    }
    return confirmations.dequeue();
}

UserInteraction::Answer ScriptedUserInteraction::confirmDiscard(const QString &caption, const QString &text,
                                                                Buttons buttons)
{
    discardTexts.append(text);
    // The text lands in both discardTexts and confirmTexts, and the answer comes from the same
    // confirmations queue.
    return confirm(caption, text, buttons);
}

void ScriptedUserInteraction::message(TMessageKind kind, const QString &text, const QStringList &details)
{
    messages.append({kind, text, details});
}

QString ScriptedUserInteraction::chooseFolder(const QString &caption, const QString &startFolder)
{
    prompts.append(caption);
    if (folders.isEmpty()) {
        ++unexpected;
        return QString();
    }
    return folders.dequeue();
}

bool ScriptedUserInteraction::editItemProperties(TBaseStructItem *item)
{
    if (!propertyEditor) {
        ++unexpected;
        return false;
    }
    return propertyEditor(item);
}
