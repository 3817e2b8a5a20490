#pragma once

#include "UserInteraction.h"

#include <QList>
#include <QQueue>
#include <functional>
#include <optional>

// The user-interaction seam for tests: answers come from queues the test fills,
// and every question asked is recorded. An unexpected question fails loudly
// through the recorded log and gets a cancelling answer.
class ScriptedUserInteraction : public UserInteraction
{
public:
    ScriptedUserInteraction();
    ~ScriptedUserInteraction() override;

    struct Message
    {
        TMessageKind kind;
        QString text;
        QStringList details;
    };

    // Answers, taken in order.
    QQueue<std::optional<QString>> inputs;   // nullopt cancels
    QQueue<Answer> confirmations;
    QQueue<QString> folders;                 // empty cancels
    std::function<bool(TBaseStructItem *)> propertyEditor;

    // What was asked.
    QStringList prompts;
    QStringList confirmTexts;
    // The questions among confirmTexts that were asked as able to discard work.
    QStringList discardTexts;
    QList<Message> messages;
    int unexpected = 0;

    bool inputBox(const QString &caption, const QString &prompt, QString &value) override;
    Answer confirm(const QString &caption, const QString &text, Buttons buttons) override;
    Answer confirmDiscard(const QString &caption, const QString &text, Buttons buttons) override;
    void message(TMessageKind kind, const QString &text, const QStringList &details) override;
    QString chooseFolder(const QString &caption, const QString &startFolder) override;
    bool editItemProperties(TBaseStructItem *item) override;

private:
    UserInteraction *m_previous;
};
