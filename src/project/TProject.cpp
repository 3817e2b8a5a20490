#include "TProject.h"

#include "AppError.h"
#include "InputFile.h"
#include "PathUtils.h"
#include "TProjectHost.h"
#include "UserInteraction.h"
#include "XmlDocument.h"
#include "XmlValues.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {
const char NoProjectMessage[] = "No valid project found, create a new one first!";
}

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
    Resources->Clear();
}

void TProject::SetRootFolder(const QString &folder)
{
    RootFolder = folder;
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
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return JoinPath(RootFolder, relative);
}

void TProject::SetSourcePath(const QString &text)
{
    if (text == SourcePath)
        return;
    SourcePath = text;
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
    return {Participants.get(), Milestones.get(), Roadmaps.get(), Development.get(), Documents.get(),
            Procedures.get(), CodeReviews.get(), Documentation.get(), Packages.get(), TaskLists.get(), IssueLists.get()};
}

QList<TBaseStructItems *> TProject::ContentCollections() const
{
    return {Participants.get(), Roadmaps.get(), Documents.get(), Procedures.get(), CodeReviews.get(),
            Documentation.get(), Packages.get(), TaskLists.get(), IssueLists.get()};
}

QList<TBaseStructItems *> TProject::PublishableCollections() const
{
    return {Participants.get(), Milestones.get(), Roadmaps.get(), Documents.get(), Documentation.get()};
}

TPublishAreas TProject::PublishAreas() const
{
    TPublishAreas areas;
    for (TBaseStructItems *c : PublishableCollections())
        areas.append({c->CollectionId(), c->PublishSettingsClass(), c});
    return areas;
}

TBaseStructItems *TProject::CollectionById(int id) const
{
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
    const XmlNode *meta = doc.root()->firstElement(QStringLiteral("meta"));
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
    Resources->Folder = SourceFolder();
}

// ---- plain list files -------------------------------------------------------

QStringList TProject::ReadLines(const QString &fileName)
{
    QByteArray bytes;
    if (ReadInputFile(fileName, bytes) != InputFileStatus::Ok)
        return {};
    return TPublishTemplate::SplitLines(QString::fromUtf8(bytes));
}

void TProject::WriteLines(const QString &fileName, const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += line.toUtf8();
        bytes += '\n';
    }
    WriteFileAtomically(fileName, bytes);
}

// ---- saving -----------------------------------------------------------------

void TProject::SaveProject(bool full)
{
    if (!IsOpen())
        return;
    const XmlDocument doc = ProjectDocument();
    EnsureFolders();
    doc.save(JoinPath(StoreFolder, ProjectFileName()));
    Profiles->SaveToFile(JoinPath(StoreFolder, QStringLiteral("publish.xml")));
    if (!full)
        return;
    Folders->SaveToFile(JoinPath(StoreFolder, QStringLiteral("folders.xml")));
    for (TBaseStructItems *c : FileCollections())
        c->SaveToFile(JoinPath(StoreFolder, c->FileName()));
    CleanContentFiles();

    const QString tree = JoinPath(StoreFolder, QStringLiteral(".tree"));
    SetHidden(tree, false);
    Structure->SaveExpanded(tree);
    SetHidden(tree, true);

    const QString editors = JoinPath(StoreFolder, QStringLiteral(".editors"));
    SetHidden(editors, false);
    QStringList lines;
    if (m_host)
        for (const QUuid &uid : m_host->OpenEditorUids())
            lines.append(Xml::formatGuid(uid));
    WriteLines(editors, lines);
    SetHidden(editors, true);
}

void TProject::CleanContentFiles()
{
    if (!IsOpen())
        return;
    // Names compare without regard to case, as on the file systems the store is
    // shared with: a content file written as {abc...} still belongs to {ABC...}.
    QSet<QString> owned;
    for (TBaseStructItems *c : ContentCollections())
        for (int i = 0; i < c->Count(); ++i)
            owned.insert(Xml::formatGuid(c->Item(i)->Uid()).toLower());
    const QFileInfoList files = QDir(FilesFolder()).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &fi : files) {
        const QString name = fi.fileName();
        // Only files named like a content file are ours to remove.
        const QUuid uid = Xml::parseGuid(name);
        if (uid.isNull() || Xml::formatGuid(uid).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (!owned.contains(name.toLower()))
            QFile::remove(fi.absoluteFilePath());
    }
}

void TProject::SaveStyles()
{
    const QString stylesFile = JoinPath(StoreFolder, QStringLiteral("styles.ini"));
    if (!Styles->SaveToIni(stylesFile))
        throw AppError(QStringLiteral("Unable to write <%1>").arg(stylesFile));
}

// ---- opening ------------------------------------------------------------------

void TProject::LoadStore()
{
    Styles->LoadFromIni(JoinPath(StoreFolder, QStringLiteral("styles.ini")));
    Profiles->LoadFromFile(JoinPath(StoreFolder, QStringLiteral("publish.xml")));
    Folders->LoadFromFile(JoinPath(StoreFolder, QStringLiteral("folders.xml")));
    for (TBaseStructItems *c : FileCollections())
        c->LoadFromFile(JoinPath(StoreFolder, c->FileName()));
}

bool TProject::OpenProject(const QString &folder)
{
    if (m_host)
        m_host->CloseAllEditors();
    ClearProject(true);
    const QString store = JoinPath(folder, QStringLiteral(".tws"));
    if (!QFileInfo::exists(JoinPath(store, ProjectFileName()))) {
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
    for (const QString &line : lines) {
        const QUuid uid = Xml::parseGuid(line);
        if (uid.isNull())
            continue;
        if (TBaseStructItem *item = Structure->FindItemByUid(uid)) {
            try {
                item->OpenEditor(item->ContentFile());
            } catch (const AppError &e) {
                ShowProblem(e.message());
            }
        }
    }
}

void TProject::InitProject(const QString &folder)
{
    ClearProject(false);
    SetRootFolder(folder);
    EnsureFolders();
    Resources->Folder = SourceFolder();
    Styles->add(QStringLiteral("Normal"));
    Structure->BuildTree();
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
    Title = LastPathElement(QDir::cleanPath(folder));
    InitProject(folder);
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
    return m_host ? m_host->EditProjectProperties(this) : false;
}
