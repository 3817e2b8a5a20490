/*
 * Keeps the recent-project list as normalised folder paths, newest first and capped at MaxEntries,
 * and reads and writes it as UTF-8 text with one path a line.
 */
#include "RecentProjects.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

// Entries are compared as exact strings, so normalising first makes " /work/proj/ " and
// "/work/proj" the same entry.
static QString normalised(const QString &folder)
{
    return QDir::cleanPath(QDir::fromNativeSeparators(folder.trimmed()));
}

void RecentProjects::add(const QString &folder)
{
    const QString f = normalised(folder);
    if (f.isEmpty())
        return;
    m_entries.removeAll(f);
    m_entries.prepend(f);
    while (m_entries.size() > MaxEntries)
        m_entries.removeLast();
}

void RecentProjects::remove(const QString &folder)
{
    m_entries.removeAll(normalised(folder));
}

void RecentProjects::load(const QString &fileName)
{
    // Cleared before opening, so an unreadable file leaves an empty list.
    m_entries.clear();
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QString entry = normalised(QString(line).remove(QLatin1Char('\r')));
        // Blank lines and repeats are skipped, keeping the first (most recent) one, and nothing is
        // added past MaxEntries.
        if (!entry.isEmpty() && !m_entries.contains(entry) && m_entries.size() < MaxEntries)
            m_entries.append(entry);
    }
}

bool RecentProjects::save(const QString &fileName) const
{
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    for (const QString &e : m_entries)
        f.write((e + QLatin1Char('\n')).toUtf8());
    // QSaveFile writes to a temporary file and only commit replaces the old one, so a failed write
    // keeps it.
    return f.commit();
}
