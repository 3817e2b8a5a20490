/*
 * Hands out list marker texts in document order: counts live per pair of list style and level, an
 * explicit start replaces the count, and each call zeroes that list's deeper levels.
 */
#include "RichListNumbering.h"

#include "RichItem.h"
#include "RichStyleSheet.h"

QString RichListNumbering::next(const RichItem &m)
{
    const QPair<int, int> key(m.listNo, m.listLevel);
    const ListLevel &level = m_styles.listStyle(m.listNo).level(m.listLevel);
    // Example: startFrom 1 and listStart 5 give n 4, and 5 is stored for the next paragraph.
    const int n = m.listStart >= 0 ? m.listStart - level.startFrom : m_counts.value(key, 0);
    m_counts.insert(key, n + 1);
    for (auto it = m_counts.begin(); it != m_counts.end(); ++it)
        if (it.key().first == m.listNo && it.key().second > m.listLevel)
            it.value() = 0;
    return level.markerText(n);
}

int RichListNumbering::indent(const RichItem &m) const
{
    return indent(m_styles.listStyle(m.listNo).level(m.listLevel), m.listLevel);
}

int RichListNumbering::indent(const ListLevel &level, int levelNo)
{
    return level.indent * (levelNo + 1);
}
