/*
 * Converts a list of TIssueData to and from XML with an "issues" root and one "issue" element per
 * record. Loading, from a file or from bytes, streams the records through XmlDocument callbacks;
 * readIssue turns each element named "issue" into a record and any other element is skipped.
 * Saving builds each issue in a scratch node, hands it to XmlRecordWriter and empties the scratch,
 * so the scratch node holds only one issue at a time. The request and the three notes fields are
 * written as CDATA, the rest as plain text.
 */
#include "IssueListContent.h"

#include "XmlDocument.h"
#include "XmlRecordWriter.h"
#include "XmlValues.h"

namespace {

qint64 readInt(const XmlNode *e, const QString &name)
{
    return Xml::parseInt(Xml::readText(e, name));
}

QUuid readGuid(const XmlNode *e, const QString &name)
{
    return Xml::parseGuid(Xml::readText(e, name));
}

void writeInt(XmlNode *e, const QString &name, qint64 value)
{
    Xml::writeText(e, name, Xml::formatInt(value));
}

void writeGuid(XmlNode *e, const QString &name, const QUuid &value)
{
    Xml::writeText(e, name, Xml::formatGuid(value));
}

void readIssue(const XmlNode *e, std::vector<TIssueData> &issues)
{
    TIssueData d;
    d.id = Xml::readText(e, QStringLiteral("id"));
    // The cast keeps only the low eight bits, so a stored type of 300 reads back as 44; priority,
    // status and closurecat are narrowed the same way.
    d.type = quint8(readInt(e, QStringLiteral("type")));
    d.area = Xml::readText(e, QStringLiteral("area"));
    d.request = Xml::readCData(e, QStringLiteral("request"));
    d.submittedby = readGuid(e, QStringLiteral("submittedby"));
    d.priority = quint8(readInt(e, QStringLiteral("priority")));
    // completeby, completed and verified keep the full 64-bit value read, with no narrowing.
    d.completeby = readInt(e, QStringLiteral("completeby"));
    d.assignedto = readGuid(e, QStringLiteral("assignedto"));
    d.status = quint8(readInt(e, QStringLiteral("status")));
    d.completed = readInt(e, QStringLiteral("completed"));
    d.verified = readInt(e, QStringLiteral("verified"));
    d.inversion = readGuid(e, QStringLiteral("inversion"));
    d.closurecat = quint8(readInt(e, QStringLiteral("closurecat")));
    d.implementation = Xml::readCData(e, QStringLiteral("notes-implementation"));
    d.newideas = Xml::readCData(e, QStringLiteral("notes-newideas"));
    d.resolution = Xml::readCData(e, QStringLiteral("notes-resolution"));
    issues.push_back(std::move(d));
}

void writeIssues(XmlRecordWriter &writer, const std::vector<TIssueData> &issues)
{
    XmlNode scratch(XmlNode::Element);
    for (const TIssueData &d : issues) {
        // The element names here must match those readIssue looks up, or a field written under one
        // name is not read back.
        XmlNode *e = scratch.appendElement(QStringLiteral("issue"));
        Xml::writeText(e, QStringLiteral("id"), d.id);
        writeInt(e, QStringLiteral("type"), d.type);
        Xml::writeText(e, QStringLiteral("area"), d.area);
        Xml::writeCData(e, QStringLiteral("request"), d.request);
        writeGuid(e, QStringLiteral("submittedby"), d.submittedby);
        writeInt(e, QStringLiteral("priority"), d.priority);
        // Whole seconds in plain digits: a real of single precision would move the date.
        writeInt(e, QStringLiteral("completeby"), d.completeby);
        writeGuid(e, QStringLiteral("assignedto"), d.assignedto);
        writeInt(e, QStringLiteral("status"), d.status);
        writeInt(e, QStringLiteral("completed"), d.completed);
        writeInt(e, QStringLiteral("verified"), d.verified);
        writeGuid(e, QStringLiteral("inversion"), d.inversion);
        writeInt(e, QStringLiteral("closurecat"), d.closurecat);
        Xml::writeCData(e, QStringLiteral("notes-implementation"), d.implementation);
        Xml::writeCData(e, QStringLiteral("notes-newideas"), d.newideas);
        Xml::writeCData(e, QStringLiteral("notes-resolution"), d.resolution);
        writer.write(*e);
        // Without this each issue would stay a child of the scratch node until the loop ends.
        scratch.clearChildren();
    }
}

} // namespace

std::vector<TIssueData> IssueListContent::load(const QString &fileName)
{
    // Issue by issue: a list of 100,000 issues never exists as one XML tree.
    std::vector<TIssueData> issues;
    XmlDocument::loadRecords(fileName, [&issues](const XmlNode &e) {
        if (e.name() == QLatin1String("issue"))
            readIssue(&e, issues);
    });
    return issues;
}

std::vector<TIssueData> IssueListContent::parse(const QByteArray &bytes, const QString &sourceName)
{
    std::vector<TIssueData> issues;
    // Handles records the same way as load, but over bytes already in memory; sourceName is passed
    // to parseRecords unchanged.
    XmlDocument::parseRecords(bytes, sourceName, [&issues](const XmlNode &e) {
        if (e.name() == QLatin1String("issue"))
            readIssue(&e, issues);
    });
    return issues;
}

QByteArray IssueListContent::toBytes(const std::vector<TIssueData> &issues)
{
    XmlRecordWriter writer(QStringLiteral("issues"));
    writeIssues(writer, issues);
    // finish returns the finished document as bytes, where save writes it to a file.
    return writer.finish();
}

void IssueListContent::save(const std::vector<TIssueData> &issues, const QString &fileName)
{
    XmlRecordWriter writer(QStringLiteral("issues"));
    writeIssues(writer, issues);
    writer.save(fileName);
}
