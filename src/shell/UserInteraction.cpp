/*
 * Keeps the process-wide interaction that current() returns. Until install() sets one, a silent
 * implementation declines every question. install() never stores null, so current() can always
 * dereference.
 */
#include "UserInteraction.h"

namespace {

// Used where nobody can be asked (a command-line run): cancels every question.
class SilentInteraction : public UserInteraction
{
public:
    bool inputBox(const QString &, const QString &, QString &) override { return false; }
    Answer confirm(const QString &, const QString &, Buttons) override { return Cancel; }
    void message(TMessageKind, const QString &, const QStringList &) override {}
    QString chooseFolder(const QString &, const QString &) override { return QString(); }
    bool editItemProperties(TBaseStructItem *) override { return false; }
};

SilentInteraction g_silent;
UserInteraction *g_current = &g_silent;

} // namespace

UserInteraction &UserInteraction::current()
{
    return *g_current;
}

UserInteraction *UserInteraction::install(UserInteraction *ui)
{
    // Gives nullptr instead of the silent object, so passing the result back to install() restores
    // it in either case.
    UserInteraction *previous = g_current == &g_silent ? nullptr : g_current;
    g_current = ui ? ui : &g_silent;
    return previous;
}
