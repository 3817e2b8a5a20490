/*
 * Builds a document item whose author is kept both as a participant uid and as a cached name
 * looked up from the project's participants. Each document owns its publish settings, which are
 * saved as a nested element.
 */
#include "TDocument.h"

#include "ItemStatus.h"
#include "TParticipant.h"
#include "TProject.h"
#include "XmlNode.h"
#include "XmlValues.h"

TDocument::TDocument(TBaseStructItems *collection)
    : TBaseStructItem(collection)
    , PublishSetup(std::make_unique<TDocumentPublishSetup>())
{
}

void TDocument::SetAuthor(const QUuid &uid)
{
    AuthorUid = uid;
    // A null uid clears the name. With no project, or with a uid that no participant has, the
    // previous name stays.
    if (uid.isNull()) {
        AuthorName.clear();
        return;
    }
    TProject *project = Project();
    if (!project)
        return;
    if (const TBaseStructItem *p = project->Participants->FindByUid(uid))
        AuthorName = p->GetCaption();
}

QString TDocument::GetColumnText() const
{
    return StatusNameOf(Status);
}

QString TDocument::GetHint() const
{
    return QStringLiteral("%1\nAuthor: %2\nComment:\n%3").arg(Title, AuthorName, Comment);
}

void TDocument::SaveToXml(XmlNode *e) const
{
    TBaseStructItem::SaveToXml(e);
    Xml::writeAttr(e, QStringLiteral("status"), StatusKeyOf(Status));
    Xml::writeText(e, QStringLiteral("title"), Title);
    // The author attribute is written even when the uid is null.
    Xml::writeAttrGuid(e, QStringLiteral("author"), AuthorUid);
    Xml::writeCData(e, QStringLiteral("comment"), Comment);
    PublishSetup->SaveToXml(e->appendElement(QStringLiteral("publish-settings")));
}

void TDocument::LoadFromXml(const XmlNode *e)
{
    TBaseStructItem::LoadFromXml(e);
    Status = StatusFromKey(Xml::readAttr(e, QStringLiteral("status")));
    Title = Xml::readText(e, QStringLiteral("title"));
    // The name resolves only if the participant is already loaded into the project.
    SetAuthor(Xml::readAttrGuid(e, QStringLiteral("author")));
    Comment = Xml::readCData(e, QStringLiteral("comment"));
    // Without a <publish-settings> element, the setup created by the constructor is kept.
    if (const XmlNode *ps = e->firstElement(QStringLiteral("publish-settings")))
        PublishSetup->LoadFromXml(ps);
}
