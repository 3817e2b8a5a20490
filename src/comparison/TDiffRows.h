#pragma once

#include "TDiff.h"

#include <QString>

#include <vector>

enum TRowKind : quint8 { rkEqual, rkAdd, rkModify, rkDelete };

// One aligned row of the two-pane display. Line1/Line2 are 0-based line indexes
// into file 1 and file 2. A row shows a line on both sides except an added row
// (left side is a filler; Line1 is the file-1 line before which the addition
// stands) and a deleted row (right side is a filler; Line2 is the file-2 line
// before which the deletion stands).
struct TDiffRow
{
    TRowKind Kind = rkEqual;
    qint32 Line1 = 0;
    qint32 Line2 = 0;

    bool hasLeft() const { return Kind != rkAdd; }
    bool hasRight() const { return Kind != rkDelete; }
    // The gutter numbers: 1-based line number, 0 for a filler.
    qint32 Tag1() const { return hasLeft() ? Line1 + 1 : 0; }
    qint32 Tag2() const { return hasRight() ? Line2 + 1 : 0; }
};

// The background colours of the rows as 0xRRGGBB (QColor::fromRgb takes them);
// plain numbers keep this library free of the GUI module.
struct TDiffColors
{
    quint32 Window = 0xFFFFFF;
    quint32 AddColor = 0xA8CCF0;
    quint32 ModColor = 0x8AFB6F;
    quint32 DelColor = 0xFF77BB;

    quint32 forKind(TRowKind kind) const;
};

// The aligned rows built from a change list: common lines side by side, a modified
// line on both sides of one row, an added line opposite a filler on the left, a
// deleted line opposite a filler on the right, so both panes always have the same
// number of rows. With diffsOnly the common lines are left out.
class TDiffRows
{
public:
    void build(const std::vector<TDiffChange> &changes, qint32 lineCount1, qint32 lineCount2,
               bool diffsOnly);
    void clear();

    const std::vector<TDiffRow> &rows() const { return m_rows; }
    qsizetype rowCount() const { return qsizetype(m_rows.size()); }
    const TDiffRow &row(qsizetype i) const { return m_rows[size_t(i)]; }

    qint32 added() const { return m_added; }
    qint32 modified() const { return m_modified; }
    qint32 deleted() const { return m_deleted; }
    bool diffsOnly() const { return m_diffsOnly; }

    // "  (Case Ignored, Blanks Ignored)" and the like; empty with neither option.
    static QString optionText(bool ignoreCase, bool ignoreBlanks);
    // The status-bar summary of a comparison.
    static QString summaryText(qint32 added, qint32 modified, qint32 deleted, bool ignoreCase,
                               bool ignoreBlanks);
    QString summaryText(bool ignoreCase, bool ignoreBlanks) const
    {
        return summaryText(m_added, m_modified, m_deleted, ignoreCase, ignoreBlanks);
    }

private:
    std::vector<TDiffRow> m_rows;
    qint32 m_added = 0, m_modified = 0, m_deleted = 0;
    bool m_diffsOnly = false;
};
