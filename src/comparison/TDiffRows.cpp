/*
 * Turns a change list into the aligned rows of the two-pane view, keeps the added, modified and
 * deleted counts, and supplies the row colours and the status-bar summary text. build() clears
 * everything, reserves room, then walks the changes in list order; before each change the common()
 * helper emits the equal rows up to that change, and two cursors, p1 and p2, follow the matching
 * line in file 1 and file 2. summaryText() only reads the counts the last build() left behind.
 */
#include "TDiffRows.h"

#include "LargePages.h"

#include <algorithm>

// Equal rows get the plain window colour.
quint32 TDiffColors::forKind(TRowKind kind) const
{
    switch (kind) {
    case rkAdd:
        return AddColor;
    case rkModify:
        return ModColor;
    case rkDelete:
        return DelColor;
    case rkEqual:
        break;
    }
    return Window;
}

void TDiffRows::clear()
{
    m_rows = {};
    m_added = m_modified = m_deleted = 0;
}

void TDiffRows::build(const std::vector<TDiffChange> &changes, qint32 lineCount1,
                      qint32 lineCount2, bool diffsOnly)
{
    clear();
    m_diffsOnly = diffsOnly;
    qint64 changed = 0;
    for (const TDiffChange &c : changes)
        changed += c.Count;
    // An upper bound on the row count, since equal rows never outnumber the shorter file: 3
    // changed lines with files of 10 and 12 lines reserve 15 rows.
    const size_t rows = size_t(diffsOnly ? changed : changed + std::max(lineCount1, lineCount2));
    m_rows.reserve(rows);
    adviseLargePages(m_rows.data(), rows * sizeof(TDiffRow));

    qint32 p1 = 0, p2 = 0;
    auto common = [&](qint32 until1) {
        // No equal rows are made here, but p2 still moves by the same distance as p1, so the
        // cursors stay aligned for the changes that follow.
        if (diffsOnly) {
            p2 += until1 - p1;
            p1 = until1;
            return;
        }
        // Also stopping at lineCount2 keeps an equal row from pointing past the end of file 2.
        for (; p1 < until1 && p2 < lineCount2; ++p1, ++p2)
            m_rows.push_back({rkEqual, p1, p2});
        // The lists were not compared in lockstep: keep the cursors consistent anyway.
        p2 += until1 - p1;
        p1 = until1;
    };

    for (const TDiffChange &c : changes) {
        common(c.Pos1);
        switch (c.Kind) {
        case dkAdd:
            for (qint32 i = 0; i < c.Count; ++i)
                m_rows.push_back({rkAdd, c.Pos1, c.Pos2 + i});
            m_added += c.Count;
            p1 = c.Pos1;
            p2 = c.Pos2 + c.Count;
            break;
        case dkModify:
            for (qint32 i = 0; i < c.Count; ++i)
                m_rows.push_back({rkModify, c.Pos1 + i, c.Pos2 + i});
            m_modified += c.Count;
            p1 = c.Pos1 + c.Count;
            p2 = c.Pos2 + c.Count;
            break;
        case dkDelete:
            for (qint32 i = 0; i < c.Count; ++i)
                m_rows.push_back({rkDelete, c.Pos1 + i, p2});
            m_deleted += c.Count;
            p1 = c.Pos1 + c.Count;
            break;
        }
    }
    // The equal lines after the last change, up to the end of file 1.
    if (!diffsOnly)
        common(lineCount1);
}

QString TDiffRows::optionText(bool ignoreCase, bool ignoreBlanks)
{
    QString text;
    if (ignoreCase)
        text = QStringLiteral("Case Ignored");
    // With only ignoreBlanks set, this gives "  (Blanks Ignored)".
    if (ignoreBlanks)
        text = text.isEmpty() ? QStringLiteral("Blanks Ignored") : text + QStringLiteral(", Blanks Ignored");
    if (!text.isEmpty())
        text = QStringLiteral("  (") + text + QLatin1Char(')');
    return text;
}

QString TDiffRows::summaryText(qint32 added, qint32 modified, qint32 deleted, bool ignoreCase,
                               bool ignoreBlanks)
{
    const QString text = optionText(ignoreCase, ignoreBlanks);
    // With no counts at all the option text still follows, for example "  No differences.  " plus
    // "  (Case Ignored)".
    if (added == 0 && modified == 0 && deleted == 0)
        return QStringLiteral("  No differences.  %1").arg(text);
    return QStringLiteral("  %1 lines added, %2 lines modified, %3 lines deleted.  %4")
        .arg(added)
        .arg(modified)
        .arg(deleted)
        .arg(text);
}
