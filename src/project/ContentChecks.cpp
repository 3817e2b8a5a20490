/*
 * Reads one item's content the way its editor would, based on the editor class, and returns a
 * summary plus a list of problems. Record tables are only counted. Task, issue and review files
 * are XML lists whose root is checked and whose entries are counted. Topic tables are checked for
 * ids, parent books, readable pages and milestone or participant references. Diagrams are loaded
 * into a workflow engine, and any loss notes are reported before layers and objects are counted.
 * Reader errors propagate out of Check, except page-decoding errors in topics, which become
 * problems.
 */
#include "ContentChecks.h"

#include "AppError.h"
#include "RecordTable.h"
#include "RichContentCodec.h"
#include "TDocTopicTable.h"
#include "TWorkflow.h"
#include "TWorkflowEngineCore.h"
#include "TWorkflowGroup.h"
#include "TWorkflowLayer.h"
#include "TWorkflowLayerCollection.h"
#include "TWorkflowShape.h"
#include "WmlDocument.h"
#include "XmlDocument.h"
#include "XmlValues.h"

#include <QHash>
#include <vector>

namespace ContentChecks {

namespace {

enum class Kind { None, Records, Tasks, Issues, Reviews, Document, Diagram };

// An unknown class maps to None, which Knows reports as false and Check answers with empty
// Findings.
Kind kindOf(const QString &editorClass)
{
    static const QHash<QString, Kind> kinds{{QStringLiteral("TfrmParticipant"), Kind::Records},
                                            {QStringLiteral("TfrmRoadmap"), Kind::Records},
                                            {QStringLiteral("TfrmTaskList"), Kind::Tasks},
                                            {QStringLiteral("TfrmIssueList"), Kind::Issues},
                                            {QStringLiteral("TfrmCodeReview"), Kind::Reviews},
                                            {QStringLiteral("TfrmDocument"), Kind::Document},
                                            {QStringLiteral("TfrmProcedure"), Kind::Diagram},
                                            {QStringLiteral("TfrmPackage"), Kind::Diagram}};
    return kinds.value(editorClass, Kind::None);
}

QString count(qsizetype n, const char *one, const char *many)
{
    // count(1, "task", "tasks") gives "1 task"; count(0, ...) gives "0 tasks".
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

// An XML content file with its root element; anything else is another kind of file.
Findings checkXmlList(const QByteArray &bytes, const QString &sourceName, const QString &root, const QString &element,
                      bool nested, const char *one, const char *many)
{
    const XmlDocument doc = XmlDocument::parse(bytes, sourceName);
    Findings f;
    // A wrong root is reported as a problem and leaves the summary empty.
    if (doc.root()->name() != root) {
        f.problems.append(QStringLiteral("has the root element <%1> instead of <%2>").arg(doc.root()->name(), root));
        return f;
    }
    qsizetype n = 0;
    // Sub-tasks are tasks too; walked without recursion.
    std::vector<const XmlNode *> pending{doc.root()};
    while (!pending.empty()) {
        const XmlNode *e = pending.back();
        pending.pop_back();
        for (const XmlNode *child : e->elements(element)) {
            ++n;
            if (nested)
                pending.push_back(child);
        }
    }
    f.summary = count(n, one, many);
    return f;
}

QString describeTopic(const TDocTopicRecord &r, bool hasId)
{
    // Gives, for example, book 4 "Intro", or topic "Intro" when the row has no id.
    return QStringLiteral("%1 %2\"%3\"")
        .arg(r.isBook ? QStringLiteral("book") : QStringLiteral("topic"),
             hasId ? QStringLiteral("%1 ").arg(r.id) : QString(), r.title);
}

// A reference field of a topic: empty, a GUID the project knows, or a problem.
void checkReference(Findings &f, const QString &topic, const QString &field, const QString &text,
                    const std::function<bool(const QUuid &)> &known, const char *unknown)
{
    // Blank text means no reference. Text that is not a GUID is a problem, unless it reads as the
    // formatted null GUID, which counts as empty. With no lookup function, only the form is
    // checked.
    if (text.trimmed().isEmpty())
        return;
    const QUuid uid = Xml::parseGuid(text);
    if (uid.isNull()) {
        if (text.trimmed() != Xml::formatGuid(QUuid()))
            f.problems.append(QStringLiteral("has %1 whose %2 \"%3\" is not a GUID").arg(topic, field, text));
        return;
    }
    if (known && !known(uid))
        f.problems.append(QStringLiteral("has %1 whose %2 %3 %4").arg(topic, field, Xml::formatGuid(uid), QLatin1String(unknown)));
}

Findings checkDocument(const QByteArray &bytes, const QString &sourceName, const References &references)
{
    const TDocTopicTable topics = TDocTopicTable::fromBytes(bytes, sourceName);
    const RecordTable &table = topics.table();
    const int idField = table.fieldIndex(QStringLiteral("id_topic"));
    Findings f;
    std::vector<TDocTopicRecord> records;
    std::vector<bool> hasId;
    records.reserve(size_t(topics.count()));
    // Only the first row of each id is kept, so a later duplicate is reported against it.
    QHash<int, int> rowById; // the first row of each id, as the editor finds it
    int books = 0;
    for (int row = 0; row < topics.count(); ++row) {
        records.push_back(topics.record(row));
        hasId.push_back(!table.value(row, idField).isNull());
        const TDocTopicRecord &r = records.back();
        if (r.isBook)
            ++books;
        // Rows without an id are left out of rowById, so they are never found as parents or
        // duplicates.
        if (!hasId.back()) {
            f.problems.append(QStringLiteral("has %1 without an id_topic").arg(describeTopic(r, false)));
            continue;
        }
        if (const auto first = rowById.constFind(r.id); first != rowById.cend())
            f.problems.append(QStringLiteral("has %1 with the same id_topic as %2")
                                  .arg(describeTopic(r, true), describeTopic(records[size_t(*first)], true)));
        else
            rowById.insert(r.id, row);
    }
    for (int row = 0; row < int(records.size()); ++row) {
        const TDocTopicRecord &r = records[size_t(row)];
        const QString topic = describeTopic(r, hasId[size_t(row)]);
        // Below 0 is the top level; so is 0 when no record has that id (ids start at 1).
        if (r.parentBook > 0 || (r.parentBook == 0 && rowById.contains(0))) {
            const auto parent = rowById.constFind(r.parentBook);
            if (parent == rowById.cend()) {
                f.problems.append(QStringLiteral("has %1 whose parent_book %2 names no book; it shows at the top level")
                                      .arg(topic).arg(r.parentBook));
            } else {
                // *parent is the first row with that id, so the later tests compare row positions.
                const TDocTopicRecord &p = records[size_t(*parent)];
                if (!p.isBook)
                    f.problems.append(QStringLiteral("has %1 whose parent_book %2 names the topic \"%3\", not a book")
                                          .arg(topic).arg(r.parentBook).arg(p.title));
                else if (*parent == row)
                    f.problems.append(QStringLiteral("has %1 whose parent_book is its own id; it shows at the top level").arg(topic));
                else if (*parent > row)
                    // The tree is built in stored order: a book must come before what it holds.
                    f.problems.append(QStringLiteral("has %1 before its book \"%2\" in the stored order (\"position\"); it shows at the top level")
                                          .arg(topic, p.title));
            }
        }
        // The page as the editor would decode it (its layout needs no check here).
        if (!r.content.isEmpty()) {
            // Only AppError from decoding becomes a problem; anything else propagates out of
            // Check.
            try {
                DecodeRichItems(r.content);
            } catch (const AppError &e) {
                f.problems.append(QStringLiteral("has %1 whose page cannot be read: %2").arg(topic, e.message()));
            }
        }
        checkReference(f, topic, QStringLiteral("milestone"), r.milestone, references.isMilestone, "does not exist");
        checkReference(f, topic, QStringLiteral("author"), r.author, references.isParticipant, "is no participant");
    }
    // Topics are all rows minus books, including rows without an id.
    f.summary = count(books, "book", "books") + QStringLiteral(", ") + count(topics.count() - books, "topic", "topics");
    return f;
}

// Every object at any depth: group members and the objects of nested workflows.
qsizetype countObjects(const TWorkflow &root)
{
    // Objects are drained before the next workflow is taken. A group counts itself and then its
    // members, and a shape's subworkflow adds the objects of all its layers. A group of two shapes
    // counts 3.
    qsizetype n = 0;
    std::vector<const TWorkflow *> workflows{&root};
    std::vector<const TWorkflowObject *> objects;
    while (!workflows.empty() || !objects.empty()) {
        if (!objects.empty()) {
            const TWorkflowObject *o = objects.back();
            objects.pop_back();
            ++n;
            if (const auto *group = dynamic_cast<const TWorkflowGroup *>(o))
                for (const auto &member : group->Children())
                    objects.push_back(member.get());
            if (const auto *shape = dynamic_cast<const TWorkflowShape *>(o); shape && shape->Subworkflow())
                workflows.push_back(shape->Subworkflow());
            continue;
        }
        const TWorkflow *w = workflows.back();
        workflows.pop_back();
        for (int i = 0; i < w->Layers()->Count(); ++i)
            for (const auto &object : w->Layers()->Item(i)->Objects())
                objects.push_back(object.get());
    }
    return n;
}

Findings checkDiagram(const QByteArray &bytes, const QString &sourceName)
{
    TWorkflowEngineCore engine;
    // LoadDocument fills the engine's root workflow and returns notes about content it skipped.
    const QStringList notes = WmlDocument::LoadDocument(*engine.RootWorkflow(), bytes, sourceName);
    Findings f;
    // Skipped content is lost at the page's next save; one line per kind of note.
    QStringList distinct;
    // distinct keeps first-seen order, and times counts repeats. The same note three times gives
    // one line ending "(3 times)".
    QHash<QString, int> times;
    for (const QString &note : notes)
        if (times[note]++ == 0)
            distinct.append(note);
    for (const QString &note : distinct)
        f.problems.append(times.value(note) == 1 ? QStringLiteral("is read with a loss: %1").arg(note)
                                                 : QStringLiteral("is read with a loss: %1 (%2 times)").arg(note).arg(times.value(note)));
    const TWorkflow &root = *engine.RootWorkflow();
    // Layers are counted on the root workflow only; objects are counted at every depth.
    f.summary = count(root.Layers()->Count(), "layer", "layers") + QStringLiteral(", ")
                + count(countObjects(root), "object", "objects");
    return f;
}

} // namespace

bool Knows(const QString &editorClass)
{
    return kindOf(editorClass) != Kind::None;
}

Findings Check(const QString &editorClass, const QByteArray &bytes, const QString &sourceName, const References &references)
{
    // Tested before the class, so empty bytes give "empty" even for a class with no checks.
    if (bytes.isEmpty()) {
        Findings f;
        f.summary = QStringLiteral("empty");
        return f;
    }
    switch (kindOf(editorClass)) {
    case Kind::None: return {};
    case Kind::Records: {
        Findings f;
        f.summary = count(RecordTable::fromBytes(bytes, sourceName).recordCount(), "record", "records");
        return f;
    }
    case Kind::Tasks:
        return checkXmlList(bytes, sourceName, QStringLiteral("tasks"), QStringLiteral("task"), true, "task", "tasks");
    case Kind::Issues:
        return checkXmlList(bytes, sourceName, QStringLiteral("issues"), QStringLiteral("issue"), false, "issue", "issues");
    case Kind::Reviews:
        return checkXmlList(bytes, sourceName, QStringLiteral("reviews"), QStringLiteral("review"), false, "review", "reviews");
    case Kind::Document: return checkDocument(bytes, sourceName, references);
    case Kind::Diagram: return checkDiagram(bytes, sourceName);
    }
    // Reached only for a Kind value outside the switch.
    return {};
}

} // namespace ContentChecks
