/*
 * Publishes a project without a window. A stream-backed UserInteraction is installed for the whole
 * call and restored on every exit. The project is opened, the profile is resolved (the named one,
 * else the active one), and TPublishRun executes with a StreamProgress that prints one line per
 * step to err. The outcome becomes an exit code: 2 for an unreadable project or a missing profile,
 * 1 for a missing milestone or an AppError, and 0 otherwise.
 */
#include "PublishCommand.h"

#include "AppError.h"
#include "TProject.h"
#include "TPublishProgress.h"
#include "TPublishRun.h"
#include "UserInteraction.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

namespace {

// Messages of the project model go to standard error; questions are cancelled.
class StreamInteraction : public UserInteraction
{
public:
    explicit StreamInteraction(QTextStream &err) : m_err(err) {}
    bool inputBox(const QString &, const QString &, QString &) override { return false; }
    Answer confirm(const QString &, const QString &, Buttons) override { return Cancel; }
    // The message kind is ignored: every message gets the same prefix, with its details indented
    // by two blanks.
    void message(TMessageKind kind, const QString &text, const QStringList &details) override
    {
        m_err << "tarnwell: " << text << '\n';
        for (const QString &d : details)
            m_err << "  " << d << '\n';
        // Flushed after each message, so the text is written before the run goes on.
        m_err.flush();
    }
    QString chooseFolder(const QString &, const QString &) override { return QString(); }
    bool editItemProperties(TBaseStructItem *) override { return false; }

private:
    QTextStream &m_err;
};

// One line per milestone, section and item.
class StreamProgress : public TPublishProgress
{
public:
    explicit StreamProgress(QTextStream &err) : m_err(err) {}
    void SetMaximum(int steps) override { m_max = steps; }
    void SetMilestone(const QString &fullVersion) override { line(QStringLiteral("milestone ") + fullVersion); }
    void SetSection(const QString &caption) override { line(QStringLiteral("  section ") + caption); }
    // A call without advance repeats the current count. For example, with a maximum of 10, two
    // advancing items and then a non-advancing one print [1/10], [2/10] and [2/10].
    void SetItem(const QString &name, bool advance) override
    {
        if (advance)
            ++m_step;
        line(QStringLiteral("    [%1/%2] %3").arg(m_step).arg(m_max).arg(name));
    }

private:
    void line(const QString &text)
    {
        m_err << text << '\n';
        m_err.flush();
    }
    QTextStream &m_err;
    int m_max = 0;
    int m_step = 0;
};

} // namespace

int RunPublishCommand(const QString &root, const QString &profileName, QTextStream &err)
{
    StreamInteraction interaction(err);
    // install hands back the previous interaction; Restore's destructor reinstalls it on every
    // return path and when an exception leaves this function.
    UserInteraction *previous = UserInteraction::install(&interaction);
    struct Restore
    {
        UserInteraction *previous;
        ~Restore() { UserInteraction::install(previous); }
    } restore{previous};

    TProject project;
    const QString folder = QDir(root).absolutePath();
    // An unreadable project ends the command with 2; any messages go through the stream
    // interaction.
    if (!project.OpenProject(folder))
        return 2;
    const QString name = profileName.isEmpty() ? project.Profiles->Active : profileName;
    // An empty profile name, whether passed or taken from the active profile, finds no profile.
    TPublishProfile *profile = name.isEmpty() ? nullptr : project.Profiles->FindByName(name);
    if (!profile) {
        if (name.isEmpty())
            err << "tarnwell: the project has no active publish profile; name one with --profile.\n";
        else
            err << "tarnwell: the project has no publish profile \"" << name << "\".\n";
        // Lists the profile names that do exist, so the user can pick one with --profile.
        QStringList names;
        project.Profiles->GetNames(names);
        if (!names.isEmpty())
            err << "Profiles: " << names.join(QStringLiteral(", ")) << '\n';
        err.flush();
        return 2;
    }
    err << "Publishing \"" << project.Title << "\" with profile \"" << profile->Name << "\" into "
        << TPublishRun::OutputFolder(project, *profile) << '\n';
    StreamProgress progress(err);
    try {
        TPublishRun run(project, *profile);
        // A missing milestone is reported through NotFoundText and exits with 1; other results of
        // Execute count as published.
        if (run.Execute(&progress) == TPublishRun::rsMilestoneNotFound) {
            err << "tarnwell: " << TPublishRun::NotFoundText() << '\n';
            err.flush();
            return 1;
        }
    } catch (const AppError &e) {
        err << "tarnwell: " << e.message() << '\n';
        err.flush();
        return 1;
    }
    err << TPublishRun::PublishedText() << '\n';
    err.flush();
    return 0;
}
