#pragma once

#include <QStringList>

// The "Last Projects" list: project folders, most recent first, at most ten.
// Kept in "MRU.ini" as one folder a line (CR LF or LF read, LF written).
class RecentProjects
{
public:
    static constexpr int MaxEntries = 10;

    const QStringList &entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.isEmpty(); }
    // Puts folder at the top; an equal entry further down is removed first.
    void add(const QString &folder);
    void remove(const QString &folder);

    // A missing file is an empty list.
    void load(const QString &fileName);
    bool save(const QString &fileName) const;

private:
    QStringList m_entries;
};
