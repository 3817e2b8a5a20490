/*
 * Builds a participant's hint and reads and writes its XML after the base item's fields: nick and
 * colour as attributes, names and e-mail as text elements, the comment as CDATA.
 */
#include "TParticipant.h"

#include "XmlValues.h"

QString TParticipant::GetHint() const
{
    return QStringLiteral("Nick: %1\nFullname: %2\nCompany: %3\nE-Mail: %4\nComment:\n%5")
        .arg(Nick, Fullname, Company, Email, Comment);
}

void TParticipant::SaveToXml(XmlNode *e) const
{
    TBaseStructItem::SaveToXml(e);
    Xml::writeAttr(e, QStringLiteral("nick"), Nick);
    Xml::writeText(e, QStringLiteral("fullname"), Fullname);
    Xml::writeText(e, QStringLiteral("company"), Company);
    Xml::writeText(e, QStringLiteral("email"), Email);
    Xml::writeAttrInt(e, QStringLiteral("color"), Color);
    Xml::writeCData(e, QStringLiteral("comment"), Comment);
}

void TParticipant::LoadFromXml(const XmlNode *e)
{
    TBaseStructItem::LoadFromXml(e);
    Nick = Xml::readAttr(e, QStringLiteral("nick"));
    Fullname = Xml::readText(e, QStringLiteral("fullname"));
    Company = Xml::readText(e, QStringLiteral("company"));
    Email = Xml::readText(e, QStringLiteral("email"));
    // A missing colour attribute reads as 0; the value read is narrowed to 32 bits.
    Color = qint32(Xml::readAttrInt(e, QStringLiteral("color"), 0));
    Comment = Xml::readCData(e, QStringLiteral("comment"));
}
