/*
 * Reads and writes task trees as XML. Loading streams each top-level "task" element as one record
 * into readTask, which fills a node and recurses into nested "task" elements for sub-tasks.
 * Writing builds each top-level task in a scratch element, hands it to XmlRecordWriter under a
 * "tasks" root, and clears it again.
 */
#include "TaskListContent.h"

#include "XmlDocument.h"
#include "XmlRecordWriter.h"
#include "XmlValues.h"

namespace {

const QString kTask = QStringLiteral("task");

quint8 readByte(const XmlNode *e, const QString &name)
{
    return quint8(Xml::parseInt(Xml::readText(e, name)));
}

void readTask(const XmlNode *e, TTaskNode *node)
{
    TTaskData &d = node->data;
    d.done = Xml::parseBool(Xml::readText(e, QStringLiteral("done")));
    d.priority = readByte(e, QStringLiteral("priority"));
    d.subject = Xml::readText(e, QStringLiteral("subject"));
    d.completeness = readByte(e, QStringLiteral("completeness"));
    d.status = readByte(e, QStringLiteral("status"));
    d.category = Xml::readText(e, QStringLiteral("category"));
    d.finishdate = Xml::parseInt(Xml::readText(e, QStringLiteral("finishdate")));
    d.comment = Xml::readCData(e, QStringLiteral("comment"));
    // Nested "task" elements become children in document order; other child elements are the
    // task's own fields.
    for (const auto &c : e->children())
        if (c->isElement() && c->name() == kTask)
            readTask(c.get(), node->addChild(std::make_unique<TTaskNode>()));
    node->expanded = Xml::readAttrBool(e, QStringLiteral("expanded"));
}

void writeTask(XmlNode *parent, const TTaskNode &node)
{
    XmlNode *e = parent->appendElement(kTask);
    // The expanded attribute is written only for nodes that have children, so a leaf always reads
    // back as not expanded.
    if (node.expanded && !node.children.empty())
        Xml::writeAttrBool(e, QStringLiteral("expanded"), true);
    const TTaskData &d = node.data;
    Xml::writeText(e, QStringLiteral("done"), Xml::formatBool(d.done));
    Xml::writeText(e, QStringLiteral("priority"), Xml::formatInt(d.priority));
    Xml::writeText(e, QStringLiteral("subject"), d.subject);
    Xml::writeText(e, QStringLiteral("completeness"), Xml::formatInt(d.completeness));
    Xml::writeText(e, QStringLiteral("status"), Xml::formatInt(d.status));
    Xml::writeText(e, QStringLiteral("category"), d.category);
    // Whole seconds in plain digits: a real of single precision would move the date.
    Xml::writeText(e, QStringLiteral("finishdate"), Xml::formatInt(d.finishdate));
    Xml::writeCData(e, QStringLiteral("comment"), d.comment);
    for (const auto &c : node.children)
        writeTask(e, *c);
}

void writeTasks(XmlRecordWriter &writer, const TTaskNode &root)
{
    // Only one top-level task's subtree exists in the scratch element at a time. It is cleared
    // after each write, so front() is always the task just appended.
    XmlNode scratch(XmlNode::Element);
    for (const auto &c : root.children) {
        writeTask(&scratch, *c);
        writer.write(*scratch.children().front());
        scratch.clearChildren();
    }
}

} // namespace

std::unique_ptr<TTaskNode> TaskListContent::load(const QString &fileName)
{
    // Task by task: a list of 100,000 tasks never exists as one XML tree.
    auto root = std::make_unique<TTaskNode>();
    XmlDocument::loadRecords(fileName, [&root](const XmlNode &e) {
        // Record elements with any other name are ignored.
        if (e.name() == kTask)
            readTask(&e, root->addChild(std::make_unique<TTaskNode>()));
    });
    return root;
}

std::unique_ptr<TTaskNode> TaskListContent::parse(const QByteArray &bytes, const QString &sourceName)
{
    auto root = std::make_unique<TTaskNode>();
    XmlDocument::parseRecords(bytes, sourceName, [&root](const XmlNode &e) {
        if (e.name() == kTask)
            readTask(&e, root->addChild(std::make_unique<TTaskNode>()));
    });
    return root;
}

QByteArray TaskListContent::toBytes(const TTaskNode &root)
{
    XmlRecordWriter writer(QStringLiteral("tasks"));
    writeTasks(writer, root);
    return writer.finish();
}

void TaskListContent::save(const TTaskNode &root, const QString &fileName)
{
    XmlRecordWriter writer(QStringLiteral("tasks"));
    writeTasks(writer, root);
    writer.save(fileName);
}
