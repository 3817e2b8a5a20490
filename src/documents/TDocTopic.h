#pragma once

#include <QString>
#include <memory>
#include <vector>

class RecordTable;

// A node of a document's tree of books and topics, as publishing walks it. Built
// from the topic table; the root has the id -1.
class TDocTopic
{
public:
    TDocTopic() = default;
    TDocTopic(const TDocTopic &) = delete;
    TDocTopic &operator=(const TDocTopic &) = delete;
    // Frees the subtree without recursion, so a very deep tree cannot exhaust the stack.
    ~TDocTopic();

    // Appends a new last child and returns it.
    TDocTopic *addChild();

    int Id = -1;
    bool IsBook = false;
    bool Expanded = false;
    QString Title;
    TDocTopic *Parent = nullptr;
    std::vector<std::unique_ptr<TDocTopic>> Children;
};

// The tree of all records of a topic table, taken in row order (load the table sorted
// by "position" so parents precede their children). A record whose "parent_book" is
// negative or names no node built so far becomes a child of the root.
std::unique_ptr<TDocTopic> BuildTopicTree(const RecordTable &table);
// node itself when its Id is id, else the first match in a depth-first walk of its
// children in order; nullptr when there is none.
TDocTopic *FindTopic(TDocTopic *node, int id);
const TDocTopic *FindTopic(const TDocTopic *node, int id);
// The first descendant that is not a book, depth-first; nullptr when there is none.
TDocTopic *FirstTopic(TDocTopic *book);
const TDocTopic *FirstTopic(const TDocTopic *book);
