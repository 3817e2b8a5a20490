#pragma once

#include <QStringList>

// State of one document read: how deep groups and sub-workflows nest so far, and
// what was skipped.
struct WmlReadContext
{
    // Deepest nesting of groups and sub-workflows a document may have.
    static constexpr int MaxNesting = 64;
    int depth = 0;
    QStringList warnings;

    // Raises AppError when one more level would be too deep.
    void enter();
    void leave() { --depth; }
};
