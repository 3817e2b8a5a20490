/*
 * Builds and searches the in-memory tree of books and topics. Each node owns its children through
 * unique_ptr and keeps a raw Parent pointer set by addChild. BuildTopicTree fills the tree from
 * the topic table row by row, and FindTopic and FirstTopic search it through one shared pre-order
 * walk. Both destruction and searching use an explicit stack instead of recursion.
 */
#include "TDocTopic.h"

#include "RecordTable.h"

#include <QHash>

TDocTopic::~TDocTopic()
{
    // Children move to a local stack, and each node is emptied before it is destroyed, so the
    // destructor of each node freed here finds no children left.
    std::vector<std::unique_ptr<TDocTopic>> pending = std::move(Children);
    while (!pending.empty()) {
        std::unique_ptr<TDocTopic> node = std::move(pending.back());
        pending.pop_back();
        for (auto &child : node->Children)
            pending.push_back(std::move(child));
        node->Children.clear();
    }
}

TDocTopic *TDocTopic::addChild()
{
    Children.push_back(std::make_unique<TDocTopic>());
    Children.back()->Parent = this;
    return Children.back().get();
}

namespace {

// Pre-order walk without recursion; stops at the first node match accepts.
template<typename Match>
const TDocTopic *findFirst(const TDocTopic *start, Match match, bool includeStart)
{
    if (!start)
        return nullptr;
    std::vector<const TDocTopic *> stack;
    if (includeStart) {
        // FindTopic tests the start node itself, while FirstTopic skips it so that a book never
        // returns itself.
        stack.push_back(start);
    } else {
        // Children are pushed in reverse so the first child is popped first, giving the same order
        // as a recursive depth-first walk.
        for (auto it = start->Children.rbegin(); it != start->Children.rend(); ++it)
            stack.push_back(it->get());
    }
    while (!stack.empty()) {
        const TDocTopic *node = stack.back();
        stack.pop_back();
        if (match(node))
            return node;
        for (auto it = node->Children.rbegin(); it != node->Children.rend(); ++it)
            stack.push_back(it->get());
    }
    return nullptr;
}

} // namespace

const TDocTopic *FindTopic(const TDocTopic *node, int id)
{
    return findFirst(node, [id](const TDocTopic *n) { return n->Id == id; }, true);
}

TDocTopic *FindTopic(TDocTopic *node, int id)
{
    // Reuses the const search. The result lies in the tree that was passed in as non-const.
    return const_cast<TDocTopic *>(FindTopic(static_cast<const TDocTopic *>(node), id));
}

const TDocTopic *FirstTopic(const TDocTopic *book)
{
    return findFirst(book, [](const TDocTopic *n) { return !n->IsBook; }, false);
}

TDocTopic *FirstTopic(TDocTopic *book)
{
    return const_cast<TDocTopic *>(FirstTopic(static_cast<const TDocTopic *>(book)));
}

std::unique_ptr<TDocTopic> BuildTopicTree(const RecordTable &table)
{
    auto root = std::make_unique<TDocTopic>();
    const int fId = table.fieldIndex(QStringLiteral("id_topic"));
    const int fParent = table.fieldIndex(QStringLiteral("parent_book"));
    const int fBook = table.fieldIndex(QStringLiteral("isbook"));
    const int fTitle = table.fieldIndex(QStringLiteral("title"));
    const int fExpanded = table.fieldIndex(QStringLiteral("expanded"));

    // Parents are looked up by id. With unique ids the first node of an id is the only
    // one, so a hash gives what a depth-first search from the root would; an id that
    // several records share is searched for in the tree.
    QHash<int, int> idCount;
    for (int row = 0; row < table.recordCount(); ++row)
        ++idCount[table.value(row, fId).toInt()];
    QHash<int, TDocTopic *> byId;

    for (int row = 0; row < table.recordCount(); ++row) {
        // A null parent gives -1, which puts the record under the root.
        const int parentId = table.value(row, fParent).isNull() ? -1 : table.value(row, fParent).toInt();
        TDocTopic *parent = nullptr;
        if (parentId >= 0)
            parent = idCount.value(parentId) > 1 ? FindTopic(root.get(), parentId) : byId.value(parentId);
        if (!parent)
            parent = root.get();
        TDocTopic *node = parent->addChild();
        node->Id = table.value(row, fId).toInt();
        node->IsBook = table.value(row, fBook).toBool();
        node->Title = table.value(row, fTitle).toString();
        node->Expanded = table.value(row, fExpanded).toBool();
        // A repeated id overwrites its entry in byId, but such ids are looked up in the tree and
        // not in byId.
        byId.insert(node->Id, node);
    }
    return root;
}
