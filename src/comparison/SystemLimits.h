#pragma once

#include <QString>
#include <QtGlobal>

// What the operating system says about memory and files, kept in one place.
namespace SystemLimits {

// How much memory the texts Duoscan reads may take: a quarter of the machine's
// memory, or half of the address space the process may use when that is less.
// An endless input (a pipe that never ends, a zero device) stops there with
// "memory exhausted" instead of taking the machine down with it.
qint64 textMemoryBudget();

// Two paths name the same file (device and inode alike), symbolic links followed.
bool sameFile(const QString &a, const QString &b);

// The path is a symbolic link that leads round in a loop.
bool isLinkLoop(const QString &path);

} // namespace SystemLimits
