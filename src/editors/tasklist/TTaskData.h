#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// One task of a task list.
struct TTaskData
{
    bool done = false;
    quint8 priority = 0;     // index into PriorityNames()
    QString subject;
    quint8 completeness = 0; // percent, 0..100
    quint8 status = 0;       // index into TaskStatusNames()
    QString category;
    qint64 finishdate = 0;   // seconds since 1970-01-01 (naive); <= 0: no due date
    QString comment;

    bool hasDueDate() const { return finishdate > 0; }
    bool operator==(const TTaskData &) const = default;
};

// The five task status names.
const QStringList &TaskStatusNames();

// A node of the task tree: the task, whether it is shown expanded, its sub-tasks.
// The root node carries no task.
struct TTaskNode
{
    TTaskData data;
    bool expanded = false;
    TTaskNode *parent = nullptr;
    int row = 0; // position among the parent's children, kept current by the model
    std::vector<std::unique_ptr<TTaskNode>> children;

    TTaskNode *addChild(std::unique_ptr<TTaskNode> child)
    {
        child->parent = this;
        child->row = int(children.size());
        children.push_back(std::move(child));
        return children.back().get();
    }
    void renumber(int from = 0)
    {
        for (size_t i = size_t(from); i < children.size(); ++i)
            children[i]->row = int(i);
    }
    int count() const;           // all tasks below, at any depth
    bool isTopLevel() const { return parent && !parent->parent; }
};
