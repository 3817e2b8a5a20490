/*
 * Checks a project's store folder ".tws" without changing it and collects three lists: report
 * lines with counts per file, content summaries, and problems. Run() first reads and parses every
 * XML file, noting which files are present and which are broken. Every later load goes through
 * tryLoad, which skips absent or broken files, so each bad file is reported once. Cross-reference
 * checks run only against collections that were read, so one broken file does not cause a flood of
 * "does not exist" lines. The private check methods add to the same lists, and Run() empties them
 * first, so each call reports afresh.
 */
#include "ProjectChecker.h"

#include "AppError.h"
#include "ContentChecks.h"
#include "InputFile.h"
#include "IniFile.h"
#include "MergeConflicts.h"
#include "RecordTable.h"
#include "TextUtils.h"
#include "PathUtils.h"
#include "TDocumentsPublishSettings.h"
#include "TParticipantsPublishSettings.h"
#include "TProject.h"
#include "XmlDocument.h"
#include "XmlValues.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <map>

namespace {

// Label used in problem lines: the item's element name, its caption in double quotes and its
// formatted uid.
QString describe(const TBaseStructItem *item)
{
    return QStringLiteral("<%1> \"%2\" %3")
        .arg(item->Collection()->GetItemElement(), item->GetCaption(), Xml::formatGuid(item->Uid()));
}

} // namespace

ProjectChecker::ProjectChecker(QString rootFolder)
    : m_root(std::move(rootFolder))
{
}

// Returns the Result as an int: 0 sound, 1 problems found, 2 no project. Output order is report,
// then contents when verbose, then problems, then one closing summary line.
int ProjectChecker::Run(QTextStream &out, QTextStream &err, bool verbose)
{
    const Result r = Run();
    // Names and values come from the files: control characters are shown, never
    // printed raw, so no line can hide a NUL or break in two.
    if (r == NoProject) {
        // With no project there is nothing to report, so only the problem lines are written, and
        // they go to err.
        for (const QString &line : m_problems)
            err << "tarnwell: " << EscapeControlCharacters(line) << '\n';
        err.flush();
        return r;
    }
    for (const QString &line : m_report)
        out << EscapeControlCharacters(line) << '\n';
    if (verbose)
        for (const QString &line : m_contents)
            out << EscapeControlCharacters(line) << '\n';
    for (const QString &line : m_problems)
        out << "problem: " << EscapeControlCharacters(line) << '\n';
    if (r == Sound)
        out << "The project is sound.\n";
    else
        out << m_problems.size() << (m_problems.size() == 1 ? " problem found.\n" : " problems found.\n");
    out.flush();
    return r;
}

ProjectChecker::Result ProjectChecker::Run()
{
    // The lists are emptied so that a second Run() on the same checker does not add to the first
    // run's lines.
    m_report.clear();
    m_contents.clear();
    m_problems.clear();
    const QString store = JoinPath(m_root, QStringLiteral(".tws"));
    // Only the project file decides NoProject. Every other store file may be missing and is then
    // treated as empty.
    if (!QFileInfo::exists(JoinPath(store, TProject::ProjectFileName()))) {
        m_problems.append(QStringLiteral("%1: no project found (%2 is missing)")
                              .arg(m_root, JoinPath(store, TProject::ProjectFileName())));
        return NoProject;
    }

    TProject project;
    project.SetRootFolder(m_root);
    auto path = [&](const QString &name) { return JoinPath(store, name); };

    // Every XML file must be readable and parse before its content is looked at.
    QSet<QString> broken;
    std::map<QString, XmlDocument> parsed;
    QStringList xmlFiles{TProject::ProjectFileName(), QStringLiteral("publish.xml"), QStringLiteral("folders.xml")};
    // Each collection's file is read and parsed with the fixed files, so its well-formedness is
    // known before it is loaded.
    for (TBaseStructItems *c : project.FileCollections())
        xmlFiles.append(c->FileName());
    xmlFiles.append(QStringLiteral(".tree"));
    QSet<QString> present;
    for (const QString &name : xmlFiles) {
        QByteArray bytes;
        QString reason;
        const InputFileStatus status = ReadInputFile(path(name), bytes, &reason);
        // A missing file is no problem. It stays out of present, and tryLoad later skips it.
        if (status == InputFileStatus::Missing)
            continue;
        present.insert(name);
        if (status == InputFileStatus::Failed) {
            broken.insert(name);
            m_problems.append(QStringLiteral("%1: cannot be read: it %2").arg(name, reason));
            continue;
        }
        try {
            // Only well-formed documents enter parsed. Every failed or malformed file is in
            // broken, so a file that is present and not broken always has an entry in parsed.
            parsed.emplace(name, XmlDocument::parse(bytes, name));
        } catch (const AppError &e) {
            broken.insert(name);
            m_problems.append(QStringLiteral("%1: not well-formed: %2").arg(name, e.message()));
        }
    }
    // Expected roots for the files that are not collections. Collection files are checked later
    // against their own GetRootElement().
    const QHash<QString, QString> expectedRoots{{TProject::ProjectFileName(), QStringLiteral("twproject")},
                                                {QStringLiteral("publish.xml"), QStringLiteral("profiles")},
                                                {QStringLiteral("folders.xml"), QStringLiteral("folders")},
                                                {QStringLiteral(".tree"), QStringLiteral("tree")}};
    for (auto it = expectedRoots.cbegin(); it != expectedRoots.cend(); ++it) {
        const auto doc = parsed.find(it.key());
        if (doc != parsed.end() && doc->second.root()->name() != it.value()) {
            // A wrong root in ".tree" is reported but not marked broken and not said to stop the
            // project opening. For the other files, marking them broken keeps tryLoad from loading
            // them.
            const bool store = it.key() != QLatin1String(".tree");
            m_problems.append(QStringLiteral("%1: root element <%2> instead of <%3>%4")
                                  .arg(it.key(), doc->second.root()->name(), it.value(),
                                       store ? QStringLiteral("; the project does not open") : QString()));
            if (store)
                broken.insert(it.key());
        }
    }
    // GUID attributes are checked in every parsed document, including one whose root is wrong.
    for (const auto &[name, doc] : parsed)
        checkGuidAttributes(name, doc);

    // Returns false without adding a problem when the file is absent or already broken. An
    // AppError thrown by load marks the file broken and adds "name: message", so later steps see
    // it as unread.
    auto tryLoad = [&](const QString &name, auto &&load) {
        if (broken.contains(name) || !present.contains(name))
            return false;
        try {
            load();
            return true;
        } catch (const AppError &e) {
            broken.insert(name);
            m_problems.append(QStringLiteral("%1: %2").arg(name, e.message()));
            return false;
        }
    };

    // The project file is loaded again from disk rather than from parsed. Any failure shows only
    // in the problems.
    tryLoad(TProject::ProjectFileName(), [&] { project.ReadProjectDocument(XmlDocument::load(path(TProject::ProjectFileName()))); });
    checkStyles(path(QStringLiteral("styles.ini")));
    // After loading, the parsed folders.xml is scanned again, because the loaded folders do not
    // show a collection number that names no collection. parsed.at cannot throw here, since
    // tryLoad only runs this for a file that is present and not broken.
    const bool foldersRead = tryLoad(QStringLiteral("folders.xml"), [&] {
        project.Folders->LoadFromFile(path(QStringLiteral("folders.xml")));
        const XmlDocument &doc = parsed.at(QStringLiteral("folders.xml"));
        for (const XmlNode *e : doc.root()->elements(QStringLiteral("folder"))) {
            if (!e->hasAttribute(QStringLiteral("collection")))
                continue;
            // A collection attribute that cannot be read as a number becomes -1 and is reported
            // whenever CollectionById finds nothing for it.
            const int id = int(Xml::readAttrInt(e, QStringLiteral("collection"), -1));
            if (!project.CollectionById(id))
                m_problems.append(QStringLiteral("folders.xml: folder \"%1\" names the unknown collection %2")
                                      .arg(Xml::readText(e, QStringLiteral("name")), e->attribute(QStringLiteral("collection"))));
        }
    });
    // An absent folders.xml still gets a count line. A present but unreadable one gets none; its
    // problem line already says why.
    if (foldersRead || !present.contains(QStringLiteral("folders.xml")))
        m_report.append(QStringLiteral("folders.xml: %1 folders").arg(project.Folders->Count()));

    // Collections whose file is absent are counted as read and empty. Their references are then
    // still checked, so a missing milestone file makes every milestone reference a "does not
    // exist" problem.
    QSet<const TBaseStructItems *> readCollections;
    for (TBaseStructItems *c : project.FileCollections()) {
        const QString name = c->FileName();
        if (!present.contains(name)) {
            m_report.append(QStringLiteral("%1: missing, 0 items").arg(name));
            readCollections.insert(c);
            continue;
        }
        // A collection file with the wrong root is marked broken before tryLoad, so it is never
        // loaded and shows as "not read".
        if (const auto doc = parsed.find(name); doc != parsed.end() && doc->second.root()->name() != c->GetRootElement()) {
            m_problems.append(QStringLiteral("%1: root element <%2> instead of <%3>; the project does not open")
                                  .arg(name, doc->second.root()->name(), c->GetRootElement()));
            broken.insert(name);
        }
        if (!tryLoad(name, [&] { c->LoadFromFile(path(name)); })) {
            m_report.append(QStringLiteral("%1: not read").arg(name));
            continue;
        }
        readCollections.insert(c);
        // Singular for exactly one item: a count of 1 gives "…: 1 item", and 0 gives "…: 0 items".
        QString line = QStringLiteral("%1: %2 %3").arg(name).arg(c->Count()).arg(c->Count() == 1 ? QStringLiteral("item") : QStringLiteral("items"));
        if (c == project.Milestones.get())
            line += QStringLiteral(" (%1 with sub-milestones)").arg(project.Milestones->TotalCount());
        m_report.append(line);
    }
    const bool profilesRead = tryLoad(QStringLiteral("publish.xml"), [&] {
        project.Profiles->LoadFromFile(path(QStringLiteral("publish.xml")));
    });
    if (profilesRead)
        m_report.append(QStringLiteral("publish.xml: %1 profiles").arg(project.Profiles->Count()));

    const bool milestonesRead = readCollections.contains(project.Milestones.get());
    const bool participantsRead = readCollections.contains(project.Participants.get());

    // Every item with its collection's file, sub-milestones included.
    QList<TBaseStructItem *> items;
    for (TBaseStructItems *c : project.FileCollections())
        for (int i = 0; i < c->Count(); ++i) {
            items.append(c->Item(i));
            if (c == project.Milestones.get()) {
                const TMilestones *subs = project.Milestones->Milestone(i)->SubMilestones.get();
                for (int j = 0; j < subs->Count(); ++j)
                    items.append(subs->Item(j));
            }
        }

    // Maps each uid to the file of the first item that had it. It is reused for folders below, so
    // a folder uid that clashes with an item uid is caught too.
    QHash<QUuid, QString> seen;
    for (const TBaseStructItem *item : items) {
        // An item whose collection has no file name is reported under the milestones file.
        const QString file = item->Collection()->FileName().isEmpty() ? project.Milestones->FileName()
                                                                        : item->Collection()->FileName();
        // The first holder of a uid is kept and each later holder is reported against it, so three
        // items sharing a uid give two problems.
        if (seen.contains(item->Uid()))
            m_problems.append(QStringLiteral("%1: %2 has the same uid as an item of %3").arg(file, describe(item), seen.value(item->Uid())));
        else
            seen.insert(item->Uid(), file);

        // Folder membership is only checked against folders that were read. A folder of another
        // collection is also reported, because such an item is placed under a foreign folder.
        if (!item->FolderUid().isNull() && foldersRead) {
            const TFolder *folder = project.Folders->FindByUid(item->FolderUid());
            if (!folder)
                m_problems.append(QStringLiteral("%1: %2 is in the folder %3, which does not exist")
                                      .arg(file, describe(item), Xml::formatGuid(item->FolderUid())));
            else if (folder->Collection != item->Collection())
                m_problems.append(QStringLiteral("%1: %2 is in the folder \"%3\" of another collection").arg(file, describe(item), folder->Name));
        }
        // Only a milestone may carry a nonzero system folder id, and only 100 or 101. Any other
        // nonzero id on any item is reported.
        if (item->FolderId() != 0) {
            const bool milestone = dynamic_cast<const TMilestone *>(item) != nullptr;
            if (!milestone || (item->FolderId() != 100 && item->FolderId() != 101))
                m_problems.append(QStringLiteral("%1: %2 names the system folder %3, which does not exist")
                                      .arg(file, describe(item)).arg(item->FolderId()));
        }
        if (const auto *ref = dynamic_cast<const TMilestoneRefItem *>(item); ref && milestonesRead
            && !ref->MilestoneUid.isNull() && !project.Milestones->FindByUid(ref->MilestoneUid))
            m_problems.append(QStringLiteral("%1: %2 refers to the milestone %3, which does not exist")
                                  .arg(file, describe(item), Xml::formatGuid(ref->MilestoneUid)));
        if (const auto *doc = dynamic_cast<const TDocument *>(item); doc && participantsRead && !doc->AuthorUid.isNull()
            && !project.Participants->FindByUid(doc->AuthorUid))
            m_problems.append(QStringLiteral("%1: %2 names the author %3, who is no participant")
                                  .arg(file, describe(item), Xml::formatGuid(doc->AuthorUid)));
    }

    // When folders.xml is missing or unreadable, one summary line replaces the per-item checks.
    // With 3 items in folders it reads "… but 3 items are in a folder; the tree shows them outside
    // any folder".
    if (!foldersRead) {
        int inFolders = 0;
        for (const TBaseStructItem *item : items)
            if (!item->FolderUid().isNull())
                ++inFolders;
        if (inFolders > 0)
            m_problems.append(QStringLiteral("folders.xml: %1, but %2 %3 in a folder; the tree shows %4 outside any folder")
                                  .arg(present.contains(QStringLiteral("folders.xml")) ? QStringLiteral("could not be read")
                                                                                       : QStringLiteral("missing"))
                                  .arg(inFolders)
                                  .arg(inFolders == 1 ? QStringLiteral("item is") : QStringLiteral("items are"))
                                  .arg(inFolders == 1 ? QStringLiteral("it") : QStringLiteral("them")));
    }

    if (foldersRead) {
        for (int i = 0; i < project.Folders->Count(); ++i) {
            const TFolder *f = project.Folders->Item(i);
            // A folder without a uid cannot be matched by anything, so it gets no further checks.
            if (f->Uid.isNull()) {
                m_problems.append(QStringLiteral("folders.xml: folder \"%1\" has no valid guid").arg(f->Name));
                continue;
            }
            if (seen.contains(f->Uid))
                m_problems.append(QStringLiteral("folders.xml: folder \"%1\" has the same uid as an entry of %2").arg(f->Name, seen.value(f->Uid)));
            else
                seen.insert(f->Uid, QStringLiteral("folders.xml"));
            if (f->ParentUid.isNull())
                continue;
            const TFolder *parent = project.Folders->FindByUid(f->ParentUid);
            if (!parent) {
                m_problems.append(QStringLiteral("folders.xml: folder \"%1\" has the parent %2, which does not exist")
                                      .arg(f->Name, Xml::formatGuid(f->ParentUid)));
                continue;
            }
            if (parent->Collection != f->Collection)
                m_problems.append(QStringLiteral("folders.xml: folder \"%1\" and its parent \"%2\" belong to different collections")
                                      .arg(f->Name, parent->Name));
            // A parent chain that comes back to the folder hides it from the tree.
            const TFolder *p = parent;
            // The guard caps the walk at the folder count. A cycle above f that does not pass
            // through f, such as C→A→B→A, ends without a report here. A and B each report
            // themselves when their own turn comes.
            for (int guard = project.Folders->Count(); p && guard > 0; --guard) {
                if (p == f) {
                    m_problems.append(QStringLiteral("folders.xml: folder \"%1\" is its own ancestor").arg(f->Name));
                    break;
                }
                p = p->ParentUid.isNull() ? nullptr : project.Folders->FindByUid(p->ParentUid);
            }
        }
    }

    if (profilesRead) {
        for (int i = 0; i < project.Profiles->Count(); ++i) {
            const TPublishProfile *p = project.Profiles->Item(i);
            if (milestonesRead && !p->Milestone.isNull() && !project.Milestones->FindByUid(p->Milestone))
                m_problems.append(QStringLiteral("publish.xml: profile \"%1\" publishes the milestone %2, which does not exist")
                                      .arg(p->Name, Xml::formatGuid(p->Milestone)));
            // Settings for id 100 are checked against participants. The check is skipped when
            // SettingsAs yields none or when participants were not read.
            if (const auto *s = p->SettingsAs<TParticipantsPublishSettings>(100); s && participantsRead)
                for (const QUuid &u : s->LimitParticipants)
                    if (!project.Participants->FindByUid(u))
                        m_problems.append(QStringLiteral("publish.xml: profile \"%1\" selects the participant %2, who does not exist")
                                              .arg(p->Name, Xml::formatGuid(u)));
            for (int area : {104, 108}) {
                const auto *s = p->SettingsAs<TDocumentsPublishSettings>(area);
                const TBaseStructItems *docs = project.CollectionById(area);
                // CollectionById may give null, and null is never in readCollections, so a null
                // docs is skipped before it is used.
                if (!s || !readCollections.contains(docs))
                    continue;
                for (const QUuid &u : s->LimitDocuments)
                    if (!docs->FindByUid(u))
                        m_problems.append(QStringLiteral("publish.xml: profile \"%1\" selects the document %2 of %3, which does not exist")
                                              .arg(p->Name, Xml::formatGuid(u), docs->FileName()));
            }
        }
    }

    // Content files: the next full save removes those no item owns.
    bool allContentRead = true;
    QSet<QString> owned;
    for (TBaseStructItems *c : project.ContentCollections()) {
        // One unread content collection turns off the orphan search, because its items' files
        // would otherwise all look unowned and be reported.
        allContentRead = allContentRead && readCollections.contains(c);
        for (int i = 0; i < c->Count(); ++i)
            owned.insert(Xml::formatGuid(c->Item(i)->Uid()).toLower());
    }
    if (!allContentRead)
        m_report.append(QStringLiteral("Files: not searched for content files of no item, a collection that owns content files could not be read"));
    else {
        // Hidden and system files are included, and sorting by name keeps the problem order stable
        // between runs.
        const QFileInfoList files = QDir(project.FilesFolder()).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        for (const QFileInfo &fi : files) {
            const QUuid uid = Xml::parseGuid(fi.fileName());
            // Only file names that are exactly a formatted GUID, ignoring case, count as content
            // files. Other files in the folder are ignored, since parsing alone may accept other
            // spellings.
            if (uid.isNull() || Xml::formatGuid(uid).compare(fi.fileName(), Qt::CaseInsensitive) != 0)
                continue;
            // Both sides are lower-cased, so a file name that differs from the uid only in case
            // still counts as owned.
            if (!owned.contains(fi.fileName().toLower()))
                m_problems.append(QStringLiteral("Files/%1: content file of no item (the next full save deletes it)").arg(fi.fileName()));
        }
    }

    checkContentFiles(project, readCollections);
    checkEditorsList(path(QStringLiteral(".editors")), project, items);
    // What the last merge of a file could not join, while the file is as it left it.
    m_problems.append(MergeConflicts::Pending(store));

    // Sound only when no check in this run, including the merge conflicts just added, reported
    // anything.
    return m_problems.isEmpty() ? Sound : ProblemsFound;
}

void ProjectChecker::checkGuidAttributes(const QString &fileName, const XmlDocument &doc)
{
    // References are GUIDs; anything else reads as "none" and silently breaks the link.
    // (A bad "uid" or folder "guid" is reported where the item or folder is read.)
    static const QStringList names{QStringLiteral("milestone"), QStringLiteral("folder-guid"), QStringLiteral("parent"),
                                   QStringLiteral("author")};
    // A depth-first walk with an explicit stack reaches every element at any depth without
    // recursion. Children are popped last-first, so problems do not follow document order.
    std::vector<const XmlNode *> pending{doc.root()};
    while (!pending.empty()) {
        const XmlNode *e = pending.back();
        pending.pop_back();
        for (const auto &child : e->children())
            if (child->isElement())
                pending.push_back(child.get());
        for (const XmlNode::Attribute &a : e->attributes()) {
            // Skipped: attributes not in the list, blank values, values that parse as a GUID, and
            // the formatted null GUID. The null GUID parses to null, so without this test an
            // explicit "none" would be reported.
            if (!names.contains(a.name) || a.value.trimmed().isEmpty() || !Xml::parseGuid(a.value).isNull()
                || a.value.trimmed() == Xml::formatGuid(QUuid()))
                continue;
            // The element is named by its title text, then its name text, then its name attribute,
            // then its version attribute. If all are empty, only the element name is shown.
            QString caption = Xml::readText(e, QStringLiteral("title"));
            if (caption.isEmpty())
                caption = Xml::readText(e, QStringLiteral("name"));
            if (caption.isEmpty())
                caption = e->attribute(QStringLiteral("name"), e->attribute(QStringLiteral("version")));
            m_problems.append(QStringLiteral("%1: <%2>%3: %4=\"%5\" is not a GUID (it reads as none)")
                                  .arg(fileName, e->name(),
                                       caption.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(caption), a.name,
                                       a.value));
        }
    }
}

void ProjectChecker::checkStyles(const QString &fileName)
{
    QByteArray bytes;
    QString reason;
    const InputFileStatus status = ReadInputFile(fileName, bytes, &reason);
    if (status == InputFileStatus::Missing)
        return;
    if (status == InputFileStatus::Failed) {
        m_problems.append(QStringLiteral("styles.ini: cannot be read: it %1").arg(reason));
        return;
    }
    // A NUL byte stops the check before the INI parse, and such a file gets no style count.
    if (bytes.contains('\0')) {
        m_problems.append(QStringLiteral("styles.ini: holds NUL bytes; it is no text file"));
        return;
    }
    IniFile ini;
    ini.loadFromText(QString::fromUtf8(bytes));
    // CRLF, CR and LF all end a line, so line numbers match what an editor shows. The reported
    // numbers count from 1.
    const QStringList lines = QString::fromUtf8(bytes).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    int bad = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const QString t = lines.at(i).trimmed();
        // A line is accepted when it is blank, a ";" or "#" comment, a "[" line that also holds
        // "]", or a key with "=" after at least one character. "=x" is therefore reported.
        if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'))
            || (t.startsWith(QLatin1Char('[')) && t.contains(QLatin1Char(']'))) || t.indexOf(QLatin1Char('=')) > 0)
            continue;
        // The first five bad lines are shown, each cut to 80 characters. The rest are counted, so
        // 8 bad lines give five lines plus "3 more such lines".
        if (++bad <= 5)
            m_problems.append(QStringLiteral("styles.ini: line %1 is neither a section, a key nor a comment: \"%2\"")
                                  .arg(i + 1).arg(t.left(80)));
    }
    if (bad > 5)
        m_problems.append(QStringLiteral("styles.ini: %1 more such lines").arg(bad - 5));
    // The style count is the number of INI sections parsed from the same text, counted even when
    // some lines were reported.
    m_report.append(QStringLiteral("styles.ini: %1 styles").arg(ini.sections().size()));
}

void ProjectChecker::checkContentFiles(const TProject &project, const QSet<const TBaseStructItems *> &readCollections)
{
    // A reference is checked against a collection only when that collection was read.
    ContentChecks::References references;
    // A hook left unset means the content checks skip that kind of reference. The lambdas hold
    // project by reference and are used only within this call.
    if (readCollections.contains(project.Milestones.get()))
        references.isMilestone = [&](const QUuid &uid) { return project.Milestones->FindByUid(uid) != nullptr; };
    if (readCollections.contains(project.Participants.get()))
        references.isParticipant = [&](const QUuid &uid) { return project.Participants->FindByUid(uid) != nullptr; };
    int checked = 0;
    for (TBaseStructItems *c : project.ContentCollections()) {
        if (!readCollections.contains(c))
            continue;
        for (int i = 0; i < c->Count(); ++i) {
            const TBaseStructItem *item = c->Item(i);
            const QString name = QStringLiteral("Files/") + Xml::formatGuid(item->Uid());
            QByteArray bytes;
            QString reason;
            const InputFileStatus status = ReadInputFile(item->ContentFile(), bytes, &reason);
            if (status == InputFileStatus::Missing)
                continue;
            // Unreadable files and files of an unknown editor class count as checked; only missing
            // files do not.
            ++checked;
            if (status == InputFileStatus::Failed) {
                m_problems.append(QStringLiteral("%1: content of %2 cannot be read: it %3").arg(name, describe(item), reason));
                continue;
            }
            // Contents whose editor class ContentChecks does not know are read but not looked
            // into.
            if (!ContentChecks::Knows(item->EditorClass()))
                continue;
            try {
                const ContentChecks::Findings found = ContentChecks::Check(item->EditorClass(), bytes, name, references);
                for (const QString &problem : found.problems)
                    m_problems.append(QStringLiteral("%1: content of %2 %3").arg(name, describe(item), problem));
                if (!found.summary.isEmpty())
                    m_contents.append(QStringLiteral("%1: \"%2\": %3").arg(c->FileName(), item->GetCaption(), found.summary));
            } catch (const AppError &e) {
                m_problems.append(QStringLiteral("%1: content of %2 cannot be read: %3").arg(name, describe(item), e.message()));
            } catch (const std::exception &e) {
                // Memory running out on a hostile file ends this file's check, not the run.
                m_problems.append(QStringLiteral("%1: content of %2 cannot be read: %3")
                                      .arg(name, describe(item), QString::fromLocal8Bit(e.what())));
            }
        }
    }
    m_report.append(QStringLiteral("Files: %1 content %2 checked").arg(checked).arg(checked == 1 ? QStringLiteral("file") : QStringLiteral("files")));
}

void ProjectChecker::checkEditorsList(const QString &fileName, const TProject &project,
                                      const QList<TBaseStructItem *> &items)
{
    // The project is not used. Items are known only through the items list passed in, which
    // includes sub-milestones.
    Q_UNUSED(project);
    QByteArray bytes;
    QString reason;
    const InputFileStatus status = ReadInputFile(fileName, bytes, &reason);
    if (status == InputFileStatus::Missing)
        return;
    if (status == InputFileStatus::Failed) {
        m_problems.append(QStringLiteral(".editors: cannot be read: it %1").arg(reason));
        return;
    }
    QSet<QUuid> known;
    for (const TBaseStructItem *item : items)
        known.insert(item->Uid());
    const QStringList lines = QString::fromUtf8(bytes).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    int pages = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty())
            continue;
        // Each non-blank line must be the uid of a known item. Folder uids are not in the set, so
        // a line naming a folder is reported as a missing item.
        const QUuid uid = Xml::parseGuid(line);
        if (uid.isNull())
            m_problems.append(QStringLiteral(".editors: line %1 \"%2\" is not a GUID").arg(i + 1).arg(line.left(80)));
        else if (!known.contains(uid))
            m_problems.append(QStringLiteral(".editors: line %1 names the item %2, which does not exist").arg(i + 1).arg(line));
        else
            ++pages;
    }
    m_report.append(QStringLiteral(".editors: %1 open %2").arg(pages).arg(pages == 1 ? QStringLiteral("page") : QStringLiteral("pages")));
}
