#pragma once

#include "TMessageKind.h"

#include <QString>
#include <QStringList>

class TBaseStructItem;

// Everything model code needs to ask of the user. The GUI installs an
// implementation with real dialogs; tests install a scripted one. Model code never
// includes a widget header: it calls UserInteraction::current().
class UserInteraction
{
public:
    enum Answer { Yes, No, Cancel };
    // SaveDiscardCancel answers Yes for Save and No for Discard. OverwriteReloadCancel: a file
    // changed on disk since it was read; Yes overwrites it, No reloads it (dropping the edits),
    // Cancel does neither.
    enum Buttons { YesNo, YesNoCancel, OkCancel, SaveDiscardCancel, OverwriteReloadCancel };

    virtual ~UserInteraction() = default;

    // Asks for a text; false when the user cancelled. value holds the default on entry.
    virtual bool inputBox(const QString &caption, const QString &prompt, QString &value) = 0;
    // A confirmation; OkCancel answers Yes for OK.
    virtual Answer confirm(const QString &caption, const QString &text, Buttons buttons) = 0;
    // A question whose Yes (or Discard) throws the user's work away: asked with the
    // warning icon, the safe answer (No or Cancel) as the default button.
    virtual Answer confirmDiscard(const QString &caption, const QString &text, Buttons buttons)
    {
        return confirm(caption, text, buttons);
    }
    // A message in the shared message dialog.
    virtual void message(TMessageKind kind, const QString &text, const QStringList &details = {}) = 0;
    // A folder; empty when cancelled.
    virtual QString chooseFolder(const QString &caption, const QString &startFolder) = 0;
    // The item's property dialog; true when confirmed.
    virtual bool editItemProperties(TBaseStructItem *item) = 0;

    // The implementation in force; a silent one until the program or a test installs its own.
    static UserInteraction &current();
    // Installs ui (not owned) and returns the previous one; nullptr restores the silent one.
    static UserInteraction *install(UserInteraction *ui);
};

// Convenience for the most common message.
inline void ShowProblem(const QString &text)
{
    UserInteraction::current().message(mkProblem, text);
}
