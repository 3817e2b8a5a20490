#pragma once

#include <QString>
#include <QStringView>

#include <array>

// Boyer-Moore-Horspool search of one pattern in one text (the file view searches
// one line at a time). Matches do not overlap: FindNext continues after the end
// of the previous match.
class TBaseSearch
{
public:
    TBaseSearch() = default;
    virtual ~TBaseSearch() = default;

    QString Pattern() const { return m_pattern; }
    void SetPattern(const QString &pattern);
    bool CaseSensitive() const { return m_caseSensitive; }
    void SetCaseSensitive(bool value);

    // The text to search; the view must outlive the searches. Resets the position.
    virtual void SetText(QStringView text);
    // 0-based position of the first match, or -1.
    int FindFirst();
    // The next match after the previous one, or -1.
    int FindNext();

private:
    QChar fold(QChar c) const { return m_caseSensitive ? c : c.toLower(); }
    void buildTable();

    QString m_pattern;
    QString m_folded; // the pattern as compared (lower case unless case-sensitive)
    bool m_caseSensitive = false;
    bool m_tableValid = false;
    // Shift per character bucket (code unit & 0xFF). Buckets shared by several
    // characters keep the smallest shift, which stays correct.
    std::array<int, 256> m_shift{};
    QStringView m_text;
    qsizetype m_windowEnd = 0;
};
