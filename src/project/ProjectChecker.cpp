#include "ProjectChecker.h"

#include "AppError.h"
#include "PathUtils.h"
#include "TDocumentsPublishSettings.h"
#include "TParticipantsPublishSettings.h"
#include "TProject.h"
#include "XmlDocument.h"
#include "XmlValues.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTextStream>

namespace {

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

int ProjectChecker::Run(QTextStream &out)
{
    const Result r = Run();
    for (const QString &line : m_report)
        out << line << '\n';
    for (const QString &line : m_problems)
        out << "problem: " << line << '\n';
    if (r == Sound)
        out << "The project is sound.\n";
    else if (r == ProblemsFound)
        out << m_problems.size() << (m_problems.size() == 1 ? " problem found.\n" : " problems found.\n");
    out.flush();
    return r;
}

ProjectChecker::Result ProjectChecker::Run()
{
    m_report.clear();
    m_problems.clear();
    const QString store = JoinPath(m_root, QStringLiteral(".tws"));
    if (!QFileInfo::exists(JoinPath(store, TProject::ProjectFileName()))) {
        m_problems.append(QStringLiteral("%1: no project found (%2 is missing)")
                              .arg(m_root, JoinPath(store, TProject::ProjectFileName())));
        return NoProject;
    }

    TProject project;
    project.SetRootFolder(m_root);
    auto path = [&](const QString &name) { return JoinPath(store, name); };

    // Every XML file must parse before its content is looked at.
    QSet<QString> broken;
    QStringList xmlFiles{TProject::ProjectFileName(), QStringLiteral("publish.xml"), QStringLiteral("folders.xml")};
    for (TBaseStructItems *c : project.FileCollections())
        xmlFiles.append(c->FileName());
    xmlFiles.append(QStringLiteral(".tree"));
    for (const QString &name : xmlFiles) {
        if (!QFileInfo::exists(path(name)))
            continue;
        try {
            XmlDocument::load(path(name));
        } catch (const AppError &e) {
            broken.insert(name);
            m_problems.append(QStringLiteral("%1: not well-formed: %2").arg(name, e.message()));
        }
    }
    auto tryLoad = [&](const QString &name, auto &&load) {
        if (broken.contains(name) || !QFileInfo::exists(path(name)))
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

    tryLoad(TProject::ProjectFileName(), [&] { project.ReadProjectDocument(XmlDocument::load(path(TProject::ProjectFileName()))); });
    project.Styles->LoadFromIni(path(QStringLiteral("styles.ini")));
    const bool foldersRead = tryLoad(QStringLiteral("folders.xml"), [&] {
        project.Folders->LoadFromFile(path(QStringLiteral("folders.xml")));
        const XmlDocument doc = XmlDocument::load(path(QStringLiteral("folders.xml")));
        for (const XmlNode *e : doc.root()->elements(QStringLiteral("folder"))) {
            if (!e->hasAttribute(QStringLiteral("collection")))
                continue;
            const int id = int(Xml::readAttrInt(e, QStringLiteral("collection"), -1));
            if (!project.CollectionById(id))
                m_problems.append(QStringLiteral("folders.xml: folder \"%1\" names the unknown collection %2")
                                      .arg(Xml::readText(e, QStringLiteral("name")), e->attribute(QStringLiteral("collection"))));
        }
    });
    if (foldersRead || !QFileInfo::exists(path(QStringLiteral("folders.xml"))))
        m_report.append(QStringLiteral("folders.xml: %1 folders").arg(project.Folders->Count()));

    QSet<const TBaseStructItems *> readCollections;
    for (TBaseStructItems *c : project.FileCollections()) {
        const QString name = c->FileName();
        if (!QFileInfo::exists(path(name))) {
            m_report.append(QStringLiteral("%1: missing, 0 items").arg(name));
            readCollections.insert(c);
            continue;
        }
        if (!tryLoad(name, [&] { c->LoadFromFile(path(name)); })) {
            m_report.append(QStringLiteral("%1: not read").arg(name));
            continue;
        }
        readCollections.insert(c);
        const XmlDocument doc = XmlDocument::load(path(name));
        if (doc.root()->name() != c->GetRootElement())
            m_problems.append(QStringLiteral("%1: root element <%2> instead of <%3>; its items are ignored")
                                  .arg(name, doc.root()->name(), c->GetRootElement()));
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

    QHash<QUuid, QString> seen;
    for (const TBaseStructItem *item : items) {
        const QString file = item->Collection()->FileName().isEmpty() ? project.Milestones->FileName()
                                                                        : item->Collection()->FileName();
        if (seen.contains(item->Uid()))
            m_problems.append(QStringLiteral("%1: %2 has the same uid as an item of %3").arg(file, describe(item), seen.value(item->Uid())));
        else
            seen.insert(item->Uid(), file);

        if (!item->FolderUid().isNull() && foldersRead) {
            const TFolder *folder = project.Folders->FindByUid(item->FolderUid());
            if (!folder)
                m_problems.append(QStringLiteral("%1: %2 is in the folder %3, which does not exist")
                                      .arg(file, describe(item), Xml::formatGuid(item->FolderUid())));
            else if (folder->Collection != item->Collection())
                m_problems.append(QStringLiteral("%1: %2 is in the folder \"%3\" of another collection").arg(file, describe(item), folder->Name));
        }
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

    if (foldersRead) {
        for (int i = 0; i < project.Folders->Count(); ++i) {
            const TFolder *f = project.Folders->Item(i);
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
            if (const auto *s = p->SettingsAs<TParticipantsPublishSettings>(100); s && participantsRead)
                for (const QUuid &u : s->LimitParticipants)
                    if (!project.Participants->FindByUid(u))
                        m_problems.append(QStringLiteral("publish.xml: profile \"%1\" selects the participant %2, who does not exist")
                                              .arg(p->Name, Xml::formatGuid(u)));
            for (int area : {104, 108}) {
                const auto *s = p->SettingsAs<TDocumentsPublishSettings>(area);
                const TBaseStructItems *docs = project.CollectionById(area);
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
        allContentRead = allContentRead && readCollections.contains(c);
        for (int i = 0; i < c->Count(); ++i)
            owned.insert(Xml::formatGuid(c->Item(i)->Uid()).toLower());
    }
    if (!allContentRead)
        m_report.append(QStringLiteral("Files: not checked, a collection that owns content files could not be read"));
    else {
        const QFileInfoList files = QDir(project.FilesFolder()).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        for (const QFileInfo &fi : files) {
            const QUuid uid = Xml::parseGuid(fi.fileName());
            if (uid.isNull() || Xml::formatGuid(uid).compare(fi.fileName(), Qt::CaseInsensitive) != 0)
                continue;
            if (!owned.contains(fi.fileName().toLower()))
                m_problems.append(QStringLiteral("Files/%1: content file of no item (the next full save deletes it)").arg(fi.fileName()));
        }
    }

    return m_problems.isEmpty() ? Sound : ProblemsFound;
}
