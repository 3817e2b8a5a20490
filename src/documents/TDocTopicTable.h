#pragma once

#include "RecordTable.h"
#include "TDocTopic.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <memory>

// One record of a document's topic table: a book or a topic with its page.
struct TDocTopicRecord
{
    int id = 0;               // "id_topic", given by the table
    int parentBook = -1;      // the parent book's id; -1 at top level
    QString title;
    QString author;           // participant GUID (braced) or empty
    int status = 0;           // 0 to 7
    QString milestone;        // milestone GUID (braced) or empty for every milestone
    bool isBook = false;
    bool expanded = false;
    QDateTime createDate;
    QDateTime modifyDate;
    QByteArray content;       // the page's stored form (RichPage::content()); empty for books and empty pages
    QString style;            // the page's style text (RichPage::styleText()); empty when content is
    int position = -1;        // index in a pre-order walk of the tree; -1 before the first save
};

// The topic table kept in a document's content file: books and topics in tree order.
// Pages and style sheets are stored as text, so a document stays readable and one
// edited topic changes only that topic's lines of the file.
class TDocTopicTable
{
public:
    // The stored fields, in their stored order.
    static QList<RecordTable::Field> TopicFields();

    TDocTopicTable();

    // Reads a content file; a missing file gives an empty table. The records come
    // sorted by "position". Raises AppError for a damaged file.
    static TDocTopicTable load(const QString &fileName);
    static TDocTopicTable fromBytes(const QByteArray &bytes, const QString &sourceName);
    // Atomic; raises AppError on failure.
    void save(const QString &fileName) const;
    QByteArray toBytes() const;

    int count() const { return m_table.recordCount(); }
    TDocTopicRecord record(int row) const;
    // Stores every field of record but "id_topic", which stays the row's own.
    void setRecord(int row, const TDocTopicRecord &record);
    // Appends record with a new id; returns its row (record(row).id is the new id).
    int append(const TDocTopicRecord &record);
    void remove(int row);
    // Row of the first record with the id; -1 when there is none.
    int rowOf(int id) const;
    // Stable sort of the rows by "position" (records without one first).
    void sortByPosition();

    // The publishing tree of the records in their current order.
    std::unique_ptr<TDocTopic> buildTree() const { return BuildTopicTree(m_table); }

    const RecordTable &table() const { return m_table; }

private:
    explicit TDocTopicTable(RecordTable table) : m_table(std::move(table)) {}
    RecordTable m_table;
};
