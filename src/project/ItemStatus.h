#pragma once

#include <QString>
#include <QStringList>

// The status shared by milestones, roadmaps, packages, documents and code reviews:
// one byte 0..7 stored in files as its key.
namespace ItemStatus {
constexpr int Count = 8;
const QStringList &StatusKeys();
const QStringList &StatusNames();
}

QString StatusKeyOf(int index);
// The display name; "" for an index out of range.
QString StatusNameOf(int index);
// Index of the first key equal to key (case-sensitive); 0 when none matches.
int StatusFromKey(const QString &key);
// Empties list and adds the eight display names in index order.
void FillStatusNames(QStringList &list);
