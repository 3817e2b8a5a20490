/*
 * Stores a code review item as the base attributes plus a file text, a status key attribute and a
 * comment in CDATA. It resolves the stored relative path against a base folder, and it reads that
 * file's decoded lines for display.
 */
#include "TDevCodeReview.h"

#include "InputFile.h"
#include "ItemStatus.h"
#include "PathUtils.h"
#include "TPublishTemplate.h"
#include "XmlValues.h"


QString TDevCodeReview::SourceFile(const QString &base) const
{
    // Stored with "/" on every platform; this platform's separator is "/" too.
    QString relative = File;
    // Any backslash is turned into "/" before joining, so a path written with "\" still resolves.
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return JoinPath(base, relative);
}

void TDevCodeReview::LoadSource(const QString &base, QStringList &lines) const
{
    lines.clear();
    QByteArray bytes;
    // Any read status other than Ok leaves the lines empty.
    if (ReadInputFile(SourceFile(base), bytes) != InputFileStatus::Ok)
        return;
    lines = TPublishTemplate::SplitLines(TPublishTemplate::DecodeText(bytes));
}

QString TDevCodeReview::GetColumnText() const
{
    return StatusNameOf(Status);
}

void TDevCodeReview::SaveToXml(XmlNode *e) const
{
    TBaseStructItem::SaveToXml(e);
    Xml::writeText(e, QStringLiteral("file"), File);
    // The status is written as its key and mapped back through StatusFromKey on load.
    Xml::writeAttr(e, QStringLiteral("status"), StatusKeyOf(Status));
    Xml::writeCData(e, QStringLiteral("comment"), Comment);
}

void TDevCodeReview::LoadFromXml(const XmlNode *e)
{
    TBaseStructItem::LoadFromXml(e);
    File = Xml::readText(e, QStringLiteral("file"));
    Status = StatusFromKey(Xml::readAttr(e, QStringLiteral("status")));
    Comment = Xml::readCData(e, QStringLiteral("comment"));
}
