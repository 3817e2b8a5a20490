/*
 * Publishes a project under one profile into an output folder on disk. Execute sets the progress
 * maximum, resolves the output folder and refuses it if emptying it would hit the project, then
 * takes one of two paths. With no milestone in the profile it creates and clears the output folder
 * and publishes every top-level milestone with its sub-milestones. Otherwise it publishes only the
 * named milestone. PublishMilestone creates the milestone folders and PublishAreas builds one
 * TPublishContext per selected collection for CollectionPublishers. Every context points at the
 * same m_state, so worklists, templates and claimed file names carry over between milestones.
 */
#include "TPublishRun.h"

#include "AppError.h"
#include "CollectionPublishers.h"
#include "HtmlText.h"
#include "ItemPublishers.h"
#include "PathUtils.h"
#include "TProject.h"
#include "TPublishProgress.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// The path with symbolic links resolved as far as it exists.
QString ResolvedPath(const QString &path)
{
    // Walks up from the path until a part exists, keeping the missing tail in rest. For "/a/b/c"
    // where only "/a" exists, rest becomes "/b/c" and existing becomes "/a"; "/a" is then
    // canonicalized and "/b/c" is appended again.
    QString existing = QDir::cleanPath(path);
    QString rest;
    while (!existing.isEmpty() && !QFileInfo::exists(existing)) {
        const qsizetype slash = existing.lastIndexOf(QLatin1Char('/'));
        if (slash < 0) {
            existing.clear();
            break;
        }
        rest = existing.mid(slash) + rest;
        // A slash at index 0 means the next parent is the filesystem root, which must stay "/"
        // rather than become empty.
        existing = slash == 0 ? QStringLiteral("/") : existing.left(slash);
    }
    // canonicalFilePath() returns an empty string when it cannot resolve the path, so the
    // unresolved existing part is used instead.
    const QString canonical = existing.isEmpty() ? QString() : QFileInfo(existing).canonicalFilePath();
    return QDir::cleanPath((canonical.isEmpty() ? existing : canonical) + rest);
}

// True when path equals folder or starts with folder plus '/'. The added slash keeps "/proj2" from
// counting as inside "/proj". The comparison is a plain, case-sensitive string match, so both
// paths should be resolved the same way first.
bool IsInside(const QString &path, const QString &folder)
{
    if (path == folder)
        return true;
    return path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

// QDir::mkpath also creates missing parent folders and succeeds when the folder already exists;
// only a real failure raises AppError.
void MakeFolder(const QString &folder)
{
    if (!QDir().mkpath(folder))
        throw AppError(QCoreApplication::translate("Publish", "Cannot create the folder \"%1\".").arg(folder));
}

} // namespace

TPublishRun::TPublishRun(TProject &project, TPublishProfile &profile)
    : m_project(project)
    , m_profile(profile)
{
}

QString TPublishRun::NotFoundText()
{
    return QCoreApplication::translate("Publish", "One of the Milestones that should be published has not been "
                                                  "found. Publishing has been stopped.");
}

QString TPublishRun::PublishedText()
{
    return QCoreApplication::translate("Publish", "Project has been published.");
}

int TPublishRun::CountSteps(const TProject &project, const TPublishProfile &profile)
{
    // One step per item for each milestone. With three milestones and two areas of 4 and 5 items,
    // that gives 3 × 9 = 27; with a single milestone in the profile it gives 9. Area ids that
    // match no collection add nothing, and a project without milestones gives 0.
    int milestones = 1;
    if (profile.Milestone.isNull())
        milestones = project.Milestones ? project.Milestones->TotalCount() : 0;
    int items = 0;
    for (int id : profile.Areas)
        if (const TBaseStructItems *c = project.CollectionById(id))
            items += c->Count();
    return milestones * items;
}

QString TPublishRun::OutputFolder(const TProject &project, const TPublishProfile &profile)
{
    // The profile's path wins only when it is not blank after trimming. Relative paths are taken
    // from RootFolder, absolute ones stay as they are: root "/p" and "out\web" give "/p/out/web".
    QString path = profile.PublishTo.trimmed().isEmpty() ? project.PublishPath : profile.PublishTo;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(QDir(project.RootFolder).absoluteFilePath(path));
}

QString TPublishRun::CheckOutputFolder(const TProject &project, const QString &folder)
{
    // All three paths are resolved through symbolic links, so a link cannot hide that the output
    // folder is really the root or lies in the store.
    const QString out = ResolvedPath(QDir(project.RootFolder).absoluteFilePath(folder));
    const QString root = ResolvedPath(QDir(project.RootFolder).absolutePath());
    // With no StoreFolder set, the store is taken to be ".tws" inside the resolved root.
    const QString store = ResolvedPath(project.StoreFolder.isEmpty() ? JoinPath(root, QStringLiteral(".tws"))
                                                                      : project.StoreFolder);
    // Arguments are reversed here: this asks whether the root lies inside the output folder (or
    // equals it).
    if (IsInside(root, out))
        return QCoreApplication::translate("Publish",
                                           "The publish folder \"%1\" is the project's folder or contains it: "
                                           "publishing empties that folder and would delete the project. Choose "
                                           "another publish path.")
            .arg(out);
    // The store itself, or any folder below it, is refused.
    if (IsInside(out, store))
        return QCoreApplication::translate("Publish",
                                           "The publish folder \"%1\" lies inside the project's store \"%2\": "
                                           "publishing empties that folder and would damage the project. Choose "
                                           "another publish path.")
            .arg(out, store);
    return QString();
}

// Searches two levels only, checking each top-level milestone before its sub-milestones, and
// returns the first match.
const TMilestone *TPublishRun::FindMilestone(const TProject &project, const QUuid &uid)
{
    if (!project.Milestones)
        return nullptr;
    for (int i = 0; i < project.Milestones->Count(); ++i) {
        const TMilestone *m = project.Milestones->Milestone(i);
        if (m->Uid() == uid)
            return m;
        for (int j = 0; j < m->SubMilestones->Count(); ++j)
            if (m->SubMilestones->Milestone(j)->Uid() == uid)
                return m->SubMilestones->Milestone(j);
    }
    return nullptr;
}

TPublishRun::Result TPublishRun::Execute(TPublishProgress *progress)
{
    TPublishProgress::Scope scope(progress);
    // m_progress may be null; every progress call in this class is guarded for that.
    m_progress = progress;
    if (m_progress)
        m_progress->SetMaximum(CountSteps(m_project, m_profile));

    const QString root = OutputFolder(m_project, m_profile);
    // Checked before any folder is created or emptied, so a refused path leaves the disk
    // untouched.
    if (const QString problem = CheckOutputFolder(m_project, root); !problem.isEmpty())
        throw AppError(problem);

    // A null uid in the profile means the whole project.
    if (m_profile.Milestone.isNull()) {
        MakeFolder(root);
        ClearFolder(root);
        // Order follows the project's top-level list; sub-milestones are published inside
        // PublishMilestone.
        for (int i = 0; i < m_project.Milestones->Count(); ++i)
            PublishMilestone(root, m_project.Milestones->Milestone(i), false);
        return rsPublished;
    }
    const TMilestone *milestone = FindMilestone(m_project, m_profile.Milestone);
    // Not finding the milestone is reported as a result, not raised, and nothing has been written
    // yet.
    if (!milestone)
        return rsMilestoneNotFound;
    MakeFolder(root);
    // Here root gets DeleteFilesByExt rather than ClearFolder; PublishMilestone then clears only
    // this milestone's own folder.
    DeleteFilesByExt(root, QString());
    PublishMilestone(root, milestone, true);
    return rsPublished;
}

void TPublishRun::PublishMilestone(const QString &root, const TMilestone *milestone, bool single)
{
    // Existing folders are cleared only for a single milestone, because in whole-project mode
    // Execute has already cleared the root.
    const QString folder = JoinPath(root, ItemPublishers::MilestoneFolderName(milestone));
    if (!QFileInfo::exists(folder))
        MakeFolder(folder);
    else if (single)
        ClearFolder(folder);
    PublishAreas(folder, root, milestone);
    // A single published milestone does not bring its sub-milestones along.
    if (single)
        return;
    for (int i = 0; i < milestone->SubMilestones->Count(); ++i) {
        const TMilestone *sub = milestone->SubMilestones->Milestone(i);
        // Sub-milestone folders sit directly in root beside their parent's folder, not nested in
        // it.
        const QString subFolder = JoinPath(root, ItemPublishers::MilestoneFolderName(sub));
        MakeFolder(subFolder);
        PublishAreas(subFolder, root, sub);
    }
}

// Walks the profile's areas in order; ids with no collection are skipped without reporting
// anything.
void TPublishRun::PublishAreas(const QString &folder, const QString &root, const TMilestone *milestone)
{
    if (m_progress)
        m_progress->SetMilestone(milestone->FullVersion());
    for (int id : std::as_const(m_profile.Areas)) {
        TBaseStructItems *collection = m_project.CollectionById(id);
        if (!collection)
            continue;
        if (m_progress)
            m_progress->SetSection(collection->GetCaption());
        const QString publishFolder = collection->PublishFolder();
        QString target = folder;
        // A collection with its own publish folder writes into a sub-folder whose name has passed
        // HtmlText::SafeFileName; otherwise pages go straight into the milestone folder.
        if (!publishFolder.isEmpty()) {
            target = JoinPath(folder, HtmlText::SafeFileName(publishFolder));
            MakeFolder(target);
        }
        // A fresh context is built for each collection, but Run always points at the run's shared
        // state.
        TPublishContext context;
        context.RootFolder = root;
        context.TargetFolder = target;
        context.Settings = m_profile.SettingsFor(id);
        context.Profile = &m_profile;
        context.Project = &m_project;
        context.Milestone = milestone;
        context.Run = &m_state;
        if (context.Settings) {
            CollectionPublishers::PublishItems(collection, context);
        } else {
            // A collection the profile keeps no settings for has nothing to publish.
            for (int i = 0; i < collection->Count(); ++i)
                CollectionPublishers::ReportItem(CollectionPublishers::DisplayName(collection->Item(i)));
        }
    }
}
