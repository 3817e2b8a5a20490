/*
 * Finds non-overlapping occurrences of a pattern in a text using a Horspool skip table. Setting
 * the pattern or the case mode only marks the table stale, and the next FindFirst or FindNext
 * rebuilds it. m_windowEnd is the text index under the pattern's last character, and it carries
 * the search position from one call to the next.
 */
#include "TBaseSearch.h"

void TBaseSearch::SetPattern(const QString &pattern)
{
    if (pattern == m_pattern)
        return;
    m_pattern = pattern;
    m_tableValid = false;
}

void TBaseSearch::SetCaseSensitive(bool value)
{
    if (value == m_caseSensitive)
        return;
    m_caseSensitive = value;
    m_tableValid = false;
}

void TBaseSearch::SetText(QStringView text)
{
    m_text = text;
    m_windowEnd = 0;
}

void TBaseSearch::buildTable()
{
    const qsizetype m = m_pattern.size();
    m_folded.resize(m);
    for (qsizetype i = 0; i < m; ++i)
        m_folded[i] = fold(m_pattern.at(i));
    // Characters absent from the pattern skip its whole length. For "abc", the bucket of 'a'
    // shifts 2, 'b' shifts 1 and every other bucket shifts 3. The last character is left out so
    // that no shift becomes 0.
    m_shift.fill(int(std::max<qsizetype>(m, 1)));
    for (qsizetype j = 0; j + 1 < m; ++j)
        m_shift[m_folded.at(j).unicode() & 0xFF] = int(m - 1 - j);
    m_tableValid = true;
}

int TBaseSearch::FindFirst()
{
    if (!m_tableValid)
        buildTable();
    m_windowEnd = m_pattern.size() - 1;
    return FindNext();
}

int TBaseSearch::FindNext()
{
    if (!m_tableValid)
        buildTable();
    const qsizetype m = m_pattern.size();
    const qsizetype n = m_text.size();
    if (m == 0 || n < m)
        return -1;
    while (m_windowEnd < n) {
        const QChar last = fold(m_text.at(m_windowEnd));
        const qsizetype start = m_windowEnd - m + 1;
        // The bucket only narrows the candidates: compare every character.
        bool equal = last == m_folded.at(m - 1);
        for (qsizetype k = 0; equal && k + 1 < m; ++k)
            equal = fold(m_text.at(start + k)) == m_folded.at(k);
        if (equal) {
            m_windowEnd += m;
            return int(start);
        }
        m_windowEnd += m_shift[last.unicode() & 0xFF];
    }
    return -1;
}
