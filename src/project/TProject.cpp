/*
 * Holds an open project: its metadata, document styles, publish profiles, folders, tree and item
 * collections, each persisted as a file in the ".tws" store inside the root folder. Opening and
 * reloading read the project file first, then the store files, then build the tree; an AppError
 * clears the project so nothing half read can be saved back. Saving serialises every file to
 * bytes, checks the disk stamps recorded at the last read or write and asks before overwriting
 * files changed on disk. RecordStoreState follows each load so IsModified and that check compare
 * against what was read.
 */
#include "TProject.h"

#include "AppError.h"
#include "InputFile.h"
#include "PathUtils.h"
#include "StoreGitFiles.h"
#include "TProjectHost.h"
#include "UserInteraction.h"
#include "XmlDocument.h"
#include "XmlValues.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <functional>

namespace {
const char NoProjectMessage[] = "No valid project found, create a new one first!";

// The store is shared through version control, but these files hold only one
// person's view of it (expanded nodes, open pages, page layouts) and every save
// rewrites them: committed, they would conflict on every merge.
const char StoreGitIgnore[] = "# One person's view of the project: not shared.\n"
                              "/.tree\n"
                              "/.editors\n"
                              "/.properties\n"
                              "/.merge-conflicts\n";

// Every node of the tree in pre-order (the numbering ".tree" uses).
void preOrder(const TStructure &s, std::vector<TStructNode *> &out)
{
    // A std::function so the lambda can call itself; two builds of the same tree shape number
    // their nodes alike, which ReloadStore relies on to restore expanded nodes by index.
    std::function<void(TStructNode *)> walk = [&](TStructNode *n) {
        out.push_back(n);
        for (const auto &c : n->Children)
            walk(c.get());
    };
    for (int i = 0; i < s.RootCount(); ++i)
        walk(s.RootNode(i));
}
} // namespace

// Profiles get a callback that computes the publish areas on demand from the current collections.
TProject::TProject()
    : Styles(std::make_unique<TDocStyles>())
    , Profiles(std::make_unique<TPublishProfiles>([this] { return PublishAreas(); }))
    , Structure(std::make_unique<TStructure>(this))
    , Folders(std::make_unique<TFolders>(this))
    , Participants(std::make_unique<TParticipants>(this))
    , Milestones(std::make_unique<TMilestones>(this))
    , Roadmaps(std::make_unique<TRoadmaps>(this))
    , Development(std::make_unique<TDevelopment>(this))
    , Documents(std::make_unique<TDocuments>(this))
    , Procedures(std::make_unique<TDevProcedures>(this))
    , Resources(std::make_unique<TDevResources>(this))
    , CodeReviews(std::make_unique<TDevCodeReviews>(this))
    , IssueLists(std::make_unique<TIssueLists>(this))
    , Documentation(std::make_unique<TDocumentation>(this))
    , Packages(std::make_unique<TPackages>(this))
    , TaskLists(std::make_unique<TTaskLists>(this))
{
}

TProject::~TProject()
{
    // The tree refers to items and folders: it goes first.
    Structure->ClearTree();
}

// withMeta false keeps the root and store folders, the metadata, the saved bytes and the disk
// stamps, which ReloadStore needs to read the same store again; true forgets them all.
void TProject::ClearProject(bool withMeta)
{
    if (withMeta) {
        RootFolder.clear();
        StoreFolder.clear();
        Title.clear();
        Author.clear();
        Comment.clear();
        SourcePath.clear();
        PublishPath.clear();
        Categories.clear();
    }
    Styles->clear();
    Profiles->Clear();
    Structure->ClearTree();
    Folders->Clear();
    for (TBaseStructItems *c : FileCollections())
        c->Clear();
    // Resources is not among the file collections, so it is cleared on its own.
    Resources->Clear();
    if (withMeta) {
        m_savedBytes.clear();
        m_diskStamps.clear();
    }
}

void TProject::SetRootFolder(const QString &folder)
{
    RootFolder = folder;
    // An empty root gives an empty store folder rather than a relative ".tws".
    StoreFolder = folder.isEmpty() ? QString() : JoinPath(folder, QStringLiteral(".tws"));
}

void TProject::EnsureFolders()
{
    QDir dir;
    if (!QFileInfo(StoreFolder).isDir())
        dir.mkpath(StoreFolder);
    if (!QFileInfo(FilesFolder()).isDir())
        dir.mkpath(FilesFolder());
}

void TProject::SetTitle(const QString &text)
{
    if (text == Title)
        return;
    Title = text;
    Structure->RefreshRootCaption();
}

QString TProject::SourceFolder() const
{
    QString relative = SourcePath;
    // Backslashes become slashes so a source path written as "src\lib" still joins under the root
    // as src/lib.
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return JoinPath(RootFolder, relative);
}

void TProject::SetSourcePath(const QString &text)
{
    if (text == SourcePath)
        return;
    SourcePath = text;
    // The resources collection follows the new folder, and its tree node, when the tree has one,
    // is refilled at once.
    Resources->Folder = SourceFolder();
    if (TStructNode *node = Structure->FindNode(Resources.get()))
        Resources->AddToTree(node, *Structure);
}

QString TProject::FilesFolder() const
{
    return JoinPath(StoreFolder, QStringLiteral("Files"));
}

QString TProject::DocumentStylesFile() const
{
    return JoinPath(FilesFolder(), QStringLiteral("DocumentStyles.ini"));
}

QList<TBaseStructItems *> TProject::FileCollections() const
{
    // Every collection with its own store file, in the order they are saved and loaded; Resources
    // is not among them.
    return {Participants.get(), Milestones.get(), Roadmaps.get(), Development.get(), Documents.get(),
            Procedures.get(), CodeReviews.get(), Documentation.get(), Packages.get(), TaskLists.get(), IssueLists.get()};
}

QList<TBaseStructItems *> TProject::ContentCollections() const
{
    // Collections whose item uids name content files in the Files folder; CleanContentFiles keeps
    // only files of these items, so Milestones and Development have none kept.
    return {Participants.get(), Roadmaps.get(), Documents.get(), Procedures.get(), CodeReviews.get(),
            Documentation.get(), Packages.get(), TaskLists.get(), IssueLists.get()};
}

QList<TBaseStructItems *> TProject::PublishableCollections() const
{
    return {Participants.get(), Milestones.get(), Roadmaps.get(), Documents.get(), Documentation.get()};
}

TPublishAreas TProject::PublishAreas() const
{
    // One area per publishable collection, with its id, settings kind and the collection itself.
    TPublishAreas areas;
    for (TBaseStructItems *c : PublishableCollections())
        areas.append({c->CollectionId(), c->PublishSettingsClass(), c});
    return areas;
}

TBaseStructItems *TProject::CollectionById(int id) const
{
    // Maps a collection id back to its collection, e.g. 101 gives Milestones as
    // TMilestones::CollectionId returns; unknown ids give null.
    switch (id) {
    case 100: return Participants.get();
    case 101: return Milestones.get();
    case 102: return Roadmaps.get();
    case 103: return Development.get();
    case 104: return Documents.get();
    case 105: return Procedures.get();
    case 106: return Resources.get();
    case 107: return CodeReviews.get();
    case 108: return Documentation.get();
    case 109: return Packages.get();
    case 110: return TaskLists.get();
    case 111: return IssueLists.get();
    default: return nullptr;
    }
}

// ---- ".project" -------------------------------------------------------------

XmlDocument TProject::ProjectDocument() const
{
    XmlDocument doc = NewXmlDocument(QStringLiteral("twproject"));
    XmlNode *meta = doc.root()->appendElement(QStringLiteral("meta"));
    Xml::writeText(meta, QStringLiteral("title"), Title);
    Xml::writeText(meta, QStringLiteral("author"), Author);
    Xml::writeCData(meta, QStringLiteral("comment"), Comment);
    Xml::writeText(meta, QStringLiteral("source"), SourcePath);
    Xml::writeText(meta, QStringLiteral("publish"), PublishPath);
    Xml::writeList(meta, QStringLiteral("categories"), QStringLiteral("category"), Categories);
    return doc;
}

void TProject::ReadProjectDocument(const XmlDocument &doc)
{
    // Read as empty, the next save would write the project's title, paths and
    // categories away: refuse it instead.
    if (doc.root()->name() != QLatin1String("twproject"))
        throw AppError(QStringLiteral("%1: root element <%2> instead of <twproject>")
                           .arg(ProjectFileName(), doc.root()->name()));
    const XmlNode *meta = doc.root()->firstElement(QStringLiteral("meta"));
    // A project file without <meta> is accepted and reads as empty metadata.
    if (!meta) {
        Title.clear();
        Author.clear();
        Comment.clear();
        SourcePath.clear();
        PublishPath.clear();
        Categories.clear();
    } else {
        Title = Xml::readText(meta, QStringLiteral("title"));
        Author = Xml::readText(meta, QStringLiteral("author"));
        Comment = Xml::readCData(meta, QStringLiteral("comment"));
        SourcePath = Xml::readText(meta, QStringLiteral("source"));
        PublishPath = Xml::readText(meta, QStringLiteral("publish"));
        Categories = Xml::readList(meta, QStringLiteral("categories"), QStringLiteral("category"));
    }
    // The resources folder follows the source path just read.
    Resources->Folder = SourceFolder();
}

// ---- plain list files -------------------------------------------------------

QStringList TProject::ReadLines(const QString &fileName)
{
    QByteArray bytes;
    // Any status but Ok, such as a missing file, reads as no lines.
    if (ReadInputFile(fileName, bytes) != InputFileStatus::Ok)
        return {};
    return TPublishTemplate::SplitLines(QString::fromUtf8(bytes));
}

void TProject::WriteLines(const QString &fileName, const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += line.toUtf8();
        // Each line ends in a newline, the last one included; the file is then replaced
        // atomically.
        bytes += '\n';
    }
    WriteFileAtomically(fileName, bytes);
}

// ---- saving -----------------------------------------------------------------

QMap<QString, QByteArray> TProject::StoreFileBytes() const
{
    QMap<QString, QByteArray> bytes;
    // Keyed by file name within the store; this map is what IsModified compares and SaveProject
    // writes.
    bytes.insert(ProjectFileName(), ProjectDocument().toBytes());
    bytes.insert(QStringLiteral("publish.xml"), Profiles->ToDocument().toBytes());
    bytes.insert(QStringLiteral("folders.xml"), Folders->ToDocument().toBytes());
    for (TBaseStructItems *c : FileCollections())
        bytes.insert(c->FileName(), c->ToDocument().toBytes());
    return bytes;
}

bool TProject::IsModified() const
{
    // A closed project is never modified; comparing bytes means an edit undone by hand counts as
    // unmodified again.
    return IsOpen() && StoreFileBytes() != m_savedBytes;
}

QStringList TProject::TrackedStoreFiles() const
{
    QStringList names{ProjectFileName(), QStringLiteral("publish.xml"), QStringLiteral("folders.xml")};
    for (TBaseStructItems *c : FileCollections())
        names.append(c->FileName());
    // styles.ini is watched for disk changes but is not in StoreFileBytes, since SaveStyles writes
    // it on its own.
    names.append(QStringLiteral("styles.ini"));
    return names;
}

void TProject::RecordStoreState()
{
    m_savedBytes = StoreFileBytes();
    // Stamps are cleared even when closed, so a closed project reports no disk changes.
    m_diskStamps.clear();
    if (!IsOpen())
        return;
    for (const QString &name : TrackedStoreFiles())
        m_diskStamps.insert(name, FileStamp::of(JoinPath(StoreFolder, name)));
}

QStringList TProject::StoreFilesChangedOnDisk() const
{
    QStringList changed;
    if (!IsOpen())
        return changed;
    for (const QString &name : TrackedStoreFiles())
        if (m_diskStamps.value(name).changedOnDisk(JoinPath(StoreFolder, name)))
            changed.append(name);
    return changed;
}

bool TProject::SaveProject(bool full)
{
    if (!IsOpen())
        return false;
    const QMap<QString, QByteArray> bytes = StoreFileBytes();
    QStringList names{ProjectFileName(), QStringLiteral("publish.xml")};
    // A partial save writes only the project file and publish.xml; a full one adds folders.xml and
    // every collection file, then cleans content files and writes the state files.
    if (full) {
        names.append(QStringLiteral("folders.xml"));
        for (TBaseStructItems *c : FileCollections())
            names.append(c->FileName());
    }
    // A colleague's change that arrived through version control is never replaced
    // without a question (a file that is gone has nothing to lose).
    QStringList changed;
    for (const QString &name : std::as_const(names)) {
        const QString path = JoinPath(StoreFolder, name);
        if (m_diskStamps.value(name).changedOnDisk(path) && QFileInfo::exists(path))
            changed.append(name);
    }
    if (!changed.isEmpty()) {
        const auto answer = UserInteraction::current().confirm(
            QStringLiteral("Changed on Disk"),
            QStringLiteral("These project files were changed on disk since they were read (by a version-control "
                           "update, for example):\n%1\n\nOverwrite them with your version, reload them from disk "
                           "(your unsaved changes to the project structure are lost), or cancel the save?")
                .arg(changed.join(QLatin1Char('\n'))),
            UserInteraction::OverwriteReloadCancel);
        // No means reload: the store is read again and this save is dropped whether or not the
        // reload worked.
        if (answer == UserInteraction::No) {
            QString why;
            if (!ReloadStore(&why))
                ShowProblem(why);
            return false;
        }
        // Only Yes goes on to write; cancel or any other answer leaves the files alone.
        if (answer != UserInteraction::Yes)
            return false;
    }
    EnsureFolders();
    for (const QString &name : std::as_const(names)) {
        const QString path = JoinPath(StoreFolder, name);
        const QByteArray data = bytes.value(name);
        WriteFileAtomically(path, data);
        // Saved bytes and stamps are updated per file as it is written, so the record matches
        // every file already written.
        m_savedBytes.insert(name, data);
        m_diskStamps.insert(name, FileStamp::ofBytes(path, data));
    }
    if (!full)
        return true;
    // Runs only on a full save, after the collection files are written, and removes content files
    // of items no longer present.
    CleanContentFiles();

    const QString tree = JoinPath(StoreFolder, QStringLiteral(".tree"));
    // The state file is unhidden for the write and hidden again afterwards; .editors below is
    // handled the same way.
    SetHidden(tree, false);
    Structure->SaveExpanded(tree);
    SetHidden(tree, true);

    const QString editors = JoinPath(StoreFolder, QStringLiteral(".editors"));
    SetHidden(editors, false);
    QStringList lines;
    // Without a host an empty .editors is written, so no pages are reopened on the next open.
    if (m_host)
        for (const QUuid &uid : m_host->OpenEditorUids())
            lines.append(Xml::formatGuid(uid));
    WriteLines(editors, lines);
    SetHidden(editors, true);
    return true;
}

bool TProject::ReloadStore(QString *why)
{
    if (!IsOpen())
        return false;
    const QString projectFile = JoinPath(StoreFolder, ProjectFileName());
    // Read into a scratch project first: a file caught half-written, or broken by a
    // merge, leaves this project as it is.
    {
        // The scratch project is destroyed at the end of this block, before this project is
        // touched.
        TProject fresh;
        try {
            fresh.SetRootFolder(RootFolder);
            fresh.ReadProjectDocument(LoadXmlDocument(projectFile));
            fresh.LoadStore();
            fresh.Structure->BuildTree();
        } catch (const AppError &e) {
            if (why)
                *why = e.message();
            return false;
        }
        // A reload that would drop an item whose open page has unsaved edits is refused before
        // anything changes; the message names it by caption, or by uid when this project lacks it
        // too.
        if (m_host) {
            for (const QUuid &uid : m_host->ModifiedEditorUids()) {
                if (!fresh.Structure->FindItemByUid(uid)) {
                    const TBaseStructItem *item = Structure->FindItemByUid(uid);
                    if (why)
                        *why = QStringLiteral("\"%1\" was removed on disk, but its page has unsaved changes.")
                                   .arg(item ? item->GetCaption() : Xml::formatGuid(uid));
                    return false;
                }
            }
        }
    }
    std::vector<TStructNode *> nodes;
    preOrder(*Structure, nodes);
    // Expanded nodes are remembered by pre-order index since all nodes are rebuilt; an item added
    // or removed on disk shifts the indexes after it.
    std::vector<size_t> expanded;
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i]->Expanded)
            expanded.push_back(i);
    try {
        // ClearProject(false) keeps the root folder and metadata needed to find and read the store
        // again.
        ClearProject(false);
        ReadProjectDocument(LoadXmlDocument(projectFile));
        LoadStore();
        Structure->BuildTree();
    } catch (const AppError &e) {
        // Changed again between the two reads: nothing half read may stay.
        ClearProject(true);
        // The host is told even on failure, since the items it showed are gone.
        if (m_host)
            m_host->ItemsReloaded();
        if (why)
            *why = e.message();
        return false;
    }
    nodes.clear();
    preOrder(*Structure, nodes);
    for (size_t i : expanded)
        if (i < nodes.size())
            Structure->SetExpanded(nodes[i], true);
    // What was just read becomes the new baseline for IsModified and the disk-change check.
    RecordStoreState();
    if (m_host) {
        m_host->ItemsReloaded();
        m_host->RefreshProfileMenus();
    }
    return true;
}

void TProject::CleanContentFiles()
{
    if (!IsOpen())
        return;
    // Names compare without regard to case, as on the file systems the store is
    // shared with: a content file written as {abc...} still belongs to {ABC...}.
    QSet<QString> owned;
    // Uids are lowercased so the set compares without regard to case.
    for (TBaseStructItems *c : ContentCollections())
        for (int i = 0; i < c->Count(); ++i)
            owned.insert(Xml::formatGuid(c->Item(i)->Uid()).toLower());
    // Hidden and system files are listed too, so they are cleaned as well.
    const QFileInfoList files = QDir(FilesFolder()).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &fi : files) {
        const QString name = fi.fileName();
        // Only files named like a content file are ours to remove.
        const QUuid uid = Xml::parseGuid(name);
        // A name counts only when it parses as a uid and formats back to the same text ignoring
        // case, so any other file, one with an extension included, is kept.
        if (uid.isNull() || Xml::formatGuid(uid).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (!owned.contains(name.toLower()))
            QFile::remove(fi.absoluteFilePath());
    }
}

void TProject::SaveStyles()
{
    const QString stylesFile = JoinPath(StoreFolder, QStringLiteral("styles.ini"));
    // A failed write throws; on success only the stamp is recorded, as styles.ini has no entry in
    // the saved bytes.
    if (!Styles->SaveToIni(stylesFile))
        throw AppError(QStringLiteral("Unable to write <%1>").arg(stylesFile));
    m_diskStamps.insert(QStringLiteral("styles.ini"), FileStamp::of(stylesFile));
}

// ---- opening ------------------------------------------------------------------

void TProject::LoadStore()
{
    // Reads styles, publish profiles, folders and then each file collection from the store;
    // callers build the tree afterwards.
    Styles->LoadFromIni(JoinPath(StoreFolder, QStringLiteral("styles.ini")));
    Profiles->LoadFromFile(JoinPath(StoreFolder, QStringLiteral("publish.xml")));
    Folders->LoadFromFile(JoinPath(StoreFolder, QStringLiteral("folders.xml")));
    for (TBaseStructItems *c : FileCollections())
        c->LoadFromFile(JoinPath(StoreFolder, c->FileName()));
}

bool TProject::OpenProject(const QString &folder)
{
    const QString store = JoinPath(folder, QStringLiteral(".tws"));
    const bool exists = QFileInfo::exists(JoinPath(store, ProjectFileName()));
    // The host may refuse before anything is closed; a missing project file skips that question
    // and is reported only after the current project is cleared.
    if (exists && m_host && !m_host->MayOpenProject(folder))
        return false;
    if (m_host)
        m_host->CloseAllEditors();
    // Cleared before the missing-file case returns, so a failed open leaves no project loaded.
    ClearProject(true);
    if (!exists) {
        ShowProblem(QString::fromLatin1(NoProjectMessage));
        return false;
    }
    try {
        SetRootFolder(folder);
        ReadProjectDocument(LoadXmlDocument(JoinPath(StoreFolder, ProjectFileName())));
        LoadStore();
        Structure->BuildTree();
    } catch (const AppError &e) {
        // Nothing half loaded may be saved over the files on disk: close the project.
        ClearProject(true);
        ShowProblem(e.message());
        return false;
    }
    try {
        Structure->LoadExpanded(JoinPath(StoreFolder, QStringLiteral(".tree")));
    } catch (const AppError &e) {
        // Only which nodes were expanded is lost (a merge conflict in a state file
        // every save rewrites): the project opens, the next full save repairs it.
        Structure->LoadExpanded(QString());
        UserInteraction::current().message(mkWarning, e.message());
    }
    // The baseline is taken after the tree is built and before any page reopens.
    RecordStoreState();
    ReopenEditors();
    if (m_host) {
        m_host->AddRecentProject(folder);
        m_host->RefreshProfileMenus();
    }
    return true;
}

void TProject::ReopenEditors()
{
    const QStringList lines = ReadLines(JoinPath(StoreFolder, QStringLiteral(".editors")));
    if (lines.size() <= 1 || !m_host)
        return;
    // Lines that are not uids, and uids of items no longer in the tree, are skipped.
    for (const QString &line : lines) {
        const QUuid uid = Xml::parseGuid(line);
        if (uid.isNull())
            continue;
        if (TBaseStructItem *item = Structure->FindItemByUid(uid)) {
            try {
                item->OpenEditor(item->ContentFile());
            } catch (const AppError &e) {
                // A page that fails to open is reported and the remaining pages still open.
                ShowProblem(e.message());
            }
        }
    }
}

void TProject::InitProject(const QString &folder)
{
    // Keeps the metadata already set, such as the title NewProject derives from the folder name.
    ClearProject(false);
    SetRootFolder(folder);
    EnsureFolders();
    const QString ignore = JoinPath(StoreFolder, QStringLiteral(".gitignore"));
    // An existing .gitignore or .gitattributes is never overwritten.
    if (!QFileInfo::exists(ignore))
        WriteFileAtomically(ignore, StoreGitIgnore);
    const QString attributes = JoinPath(StoreFolder, QStringLiteral(".gitattributes"));
    if (!QFileInfo::exists(attributes))
        WriteFileAtomically(attributes, StoreGitAttributes());
    Resources->Folder = SourceFolder();
    // A new project starts with a single style, "Normal".
    Styles->add(QStringLiteral("Normal"));
    Structure->BuildTree();
    // The fresh state becomes the baseline for IsModified and the disk-change check.
    RecordStoreState();
    if (m_host) {
        m_host->AddRecentProject(folder);
        m_host->RefreshProfileMenus();
    }
}

bool TProject::NewProject()
{
    UserInteraction &ui = UserInteraction::current();
    const QString folder = ui.chooseFolder(
        QStringLiteral("Select the base directory for your project. This folder should be part of your VCS to allow sharing data:"),
        QString());
    if (folder.isEmpty())
        return false;
    // Saving a new project over an existing one would replace its files and remove
    // its content files: offer to open it instead.
    if (QFileInfo::exists(JoinPath(JoinPath(folder, QStringLiteral(".tws")), ProjectFileName()))) {
        if (ui.confirm(QStringLiteral("New Project"),
                       QStringLiteral("This folder already holds a project. Open it instead?"),
                       UserInteraction::YesNo) == UserInteraction::Yes)
            return OpenProject(folder);
        return false;
    }
    if (m_host)
        m_host->CloseAllEditors();
    ClearProject(true);
    // The default title is the folder's last path element: "/work/Alpha/" cleans to "/work/Alpha"
    // and gives "Alpha".
    Title = LastPathElement(QDir::cleanPath(folder));
    InitProject(folder);
    // The dialog's answer is not checked: a full save follows either way.
    EditProjectProperties();
    SaveProject(true);
    return true;
}

bool TProject::OpenProjectPrompt()
{
    const QString folder = UserInteraction::current().chooseFolder(
        QStringLiteral("Select the base directory of your project where your Tarnwell Project is located:"), QString());
    if (folder.isEmpty())
        return false;
    return OpenProject(folder);
}

bool TProject::EditProjectProperties()
{
    // Without a host there is no dialog and the answer is false.
    return m_host ? m_host->EditProjectProperties(this) : false;
}
