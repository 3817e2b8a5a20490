/*
 * Keeps the editor's lines in one vector of entries, each holding its text (its own, or read on
 * demand from a shared TLineSource) and a TLineObj with offset, length, colour, tag and
 * highlights. Offsets count each line break as two characters, so a line starts at the previous
 * line's Offset + Len + 2, and every edit moves the later offsets through shiftOffsets. Text edits
 * notify the owner and emit OnChange through changed. Inside a BeginUpdate/EndUpdate bracket,
 * changed only records the change, and EndUpdate sends one bulk notification. Attribute setters
 * only ask the owner to repaint.
 */
#include "TLines.h"

#include "AppError.h"
#include "LargePages.h"
#include "TLinesOwner.h"

#include <algorithm>
#include <cstdint>

#include <sys/mman.h>

namespace {


} // namespace

TLines::TLines(TLinesOwner *owner, QObject *parent) : QObject(parent), m_owner(owner) {}

TLines::~TLines() = default;

void TLines::checkIndex(int index, bool allowEnd) const
{
    // allowEnd lets insertions use index == Count() to append; an empty store then accepts only 0
    // for inserting and rejects every index for reading.
    const int limit = allowEnd ? Count() : Count() - 1;
    if (index < 0 || index > limit)
        throw AppError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

void TLines::setText(Entry &e, const QString &s)
{
    // An empty line keeps no heap string, so its Text stays a null pointer.
    if (s.isEmpty())
        e.Text.reset();
    else if (e.Text)
        *e.Text = s;
    else
        e.Text = std::make_unique<QString>(s);
}

const QString &TLines::text(const Entry &e) const
{
    static const QString empty;
    // The first read of a source line makes its text and marks the entry cached through the
    // mutable members, so later reads skip the source; an empty source line still gets no heap
    // text.
    if (e.State == tsSource) {
        const QString t = m_source->SourceText(e.Source);
        e.Text = t.isEmpty() ? nullptr : std::make_unique<QString>(t);
        e.State = tsCached;
    }
    // The reference points into the entry or at a static empty string, so it stays valid only
    // until that line is changed or removed.
    return e.Text ? *e.Text : empty;
}

const QString &TLines::Get(int index) const
{
    checkIndex(index, false);
    return text(m_lines[size_t(index)]);
}

QString TLines::LineText(int index) const
{
    checkIndex(index, false);
    const Entry &e = m_lines[size_t(index)];
    // Unlike text, a source line is read here without being cached, so a pass over all lines
    // leaves no heap copy per line.
    if (e.State == tsSource)
        return m_source->SourceText(e.Source);
    return e.Text ? *e.Text : QString();
}

qint32 TLines::SourceLine(int index) const
{
    checkIndex(index, false);
    return m_lines[size_t(index)].Source;
}

bool TLines::SourceUnchanged(int index) const
{
    checkIndex(index, false);
    const Entry &e = m_lines[size_t(index)];
    // Put marks a line tsOwn but keeps its Source, so an edited line still reports its source line
    // yet no longer counts as unchanged.
    return e.Source >= 0 && e.State != tsOwn;
}

QColor TLines::defaultColor() const
{
    return m_owner ? m_owner->LinesDefaultColor() : QColor(Qt::white);
}

void TLines::lengthSeen(int length)
{
    if (m_owner)
        m_owner->LinesLengthSeen(length);
}

void TLines::shiftOffsets(int from, int delta)
{
    if (delta == 0)
        return;
    for (size_t i = size_t(from); i < m_lines.size(); ++i)
        m_lines[i].Obj.Offset += delta;
}

void TLines::changed(bool bulk)
{
    // Inside an update bracket the change is only recorded, and EndUpdate sends it once.
    if (m_updateCount > 0) {
        m_changedInUpdate = true;
        return;
    }
    // The owner is skipped while it is being torn down, but OnChange is still emitted.
    if (m_owner && !m_owner->LinesOwnerDestroying())
        m_owner->LinesChanged(bulk);
    emit OnChange();
}

int TLines::Add(const QString &s)
{
    Insert(Count(), s);
    return Count() - 1;
}

void TLines::Insert(int index, const QString &s)
{
    checkIndex(index, true);
    Entry e;
    setText(e, s);
    e.Obj.Len = int(s.size());
    if (index > 0) {
        const TLineObj &prev = m_lines[size_t(index - 1)].Obj;
        // The new line starts after the previous line and its two-character break: after "ab" at
        // offset 0 it starts at 4.
        e.Obj.Offset = prev.Offset + prev.Len + 2;
    }
    e.Obj.Modified = true;
    e.Obj.Color = defaultColor();
    e.Obj.Tag = 0;
    // The lines after the new one move by its length plus break; appending shifts nothing, since
    // index + 1 is then past the last line.
    const int delta = e.Obj.Len + 2;
    m_lines.insert(m_lines.begin() + index, std::move(e));
    shiftOffsets(index + 1, delta);
    m_modified = true;
    lengthSeen(int(s.size()));
    changed();
}

void TLines::Put(int index, const QString &s)
{
    checkIndex(index, false);
    Entry &e = m_lines[size_t(index)];
    // delta is taken before Len is overwritten: replacing "abc" with "a" moves every later offset
    // by -2.
    const int delta = int(s.size()) - e.Obj.Len;
    setText(e, s);
    e.State = tsOwn;
    e.Obj.Len = int(s.size());
    e.Obj.Modified = true;
    // Character ranges refer to the old text.
    e.Obj.Highlights.clear();
    m_modified = true;
    lengthSeen(int(s.size()));
    shiftOffsets(index + 1, delta);
    changed();
}

void TLines::Delete(int index)
{
    checkIndex(index, false);
    // After the erase, the following lines start at index itself and move back by the removed
    // length plus its break.
    const int delta = m_lines[size_t(index)].Obj.Len + 2;
    m_lines.erase(m_lines.begin() + index);
    shiftOffsets(index, -delta);
    m_modified = true;
    changed();
}

void TLines::InsertLines(int index, const QStringList &lines)
{
    checkIndex(index, true);
    if (lines.isEmpty())
        return;
    int offset = 0;
    if (index > 0) {
        const TLineObj &prev = m_lines[size_t(index - 1)].Obj;
        offset = prev.Offset + prev.Len + 2;
    }
    const QColor color = defaultColor();
    std::vector<Entry> fresh(size_t(lines.size()));
    int longest = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        Entry &e = fresh[size_t(i)];
        setText(e, lines.at(i));
        e.Obj.Len = int(lines.at(i).size());
        e.Obj.Offset = offset;
        e.Obj.Color = color;
        offset += e.Obj.Len + 2;
        longest = std::max(longest, e.Obj.Len);
    }
    // delta is the span of the whole inserted run: "x" and "yz" after "ab" start at 4 and end at
    // 11, so later lines move by 7.
    const int delta = offset - fresh.front().Obj.Offset;
    m_lines.insert(m_lines.begin() + index, std::make_move_iterator(fresh.begin()),
                   std::make_move_iterator(fresh.end()));
    shiftOffsets(index + int(lines.size()), delta);
    m_modified = true;
    lengthSeen(longest);
    changed();
}

void TLines::DeleteLines(int index, int count)
{
    // A non-positive count does nothing, even for an out-of-range index; checking both ends makes
    // sure the whole run exists.
    if (count <= 0)
        return;
    checkIndex(index, false);
    checkIndex(index + count - 1, false);
    // The span runs from the first removed line's offset to just past the last one's break: lines
    // "x" at 4 and "yz" at 7 give 7 + 2 + 2 - 4 = 7.
    const int delta = m_lines[size_t(index + count - 1)].Obj.Offset + m_lines[size_t(index + count - 1)].Obj.Len + 2
                      - m_lines[size_t(index)].Obj.Offset;
    m_lines.erase(m_lines.begin() + index, m_lines.begin() + index + count);
    shiftOffsets(index, -delta);
    m_modified = true;
    changed();
}

void TLines::Clear()
{
    // The owner is told while the lines still exist; Modified is left as it is.
    if (m_owner && !m_owner->LinesOwnerDestroying())
        m_owner->LinesCleared();
    const bool hadLines = !m_lines.empty();
    m_lines.clear();
    // Unlike AssignRows, Clear hands the vector's memory back.
    m_lines.shrink_to_fit();
    m_source.reset();
    // Clearing an already empty store sends no change.
    if (hadLines)
        changed();
}

void TLines::Assign(const TLines &source)
{
    // Assigning a store to itself would clear the lines before they are read.
    if (&source == this)
        return;
    if (m_owner)
        m_owner->LinesAssigned();
    // The bracket folds the changes from Clear and each Add into one bulk notification. Forcing
    // m_changedInUpdate makes it fire even when both stores are empty.
    BeginUpdate();
    Clear();
    m_lines.reserve(source.m_lines.size());
    for (const Entry &src : source.m_lines) {
        // Reading through source.text caches the other store's source lines in that store; the
        // copy holds every line as its own text.
        const int index = Add(source.text(src));
        TLineObj &obj = m_lines[size_t(index)].Obj;
        obj.Color = src.Obj.Color;
        obj.Tag = src.Obj.Tag;
        obj.Highlights = src.Obj.Highlights;
    }
    m_changedInUpdate = true;
    EndUpdate();
    // Add marks every line modified, so this clears those flags and the store flag after the
    // bracket has notified.
    SetModified(false);
}

void TLines::Assign(const QStringList &source)
{
    if (m_owner)
        m_owner->LinesAssigned();
    BeginUpdate();
    Clear();
    m_lines.reserve(size_t(source.size()));
    for (const QString &s : source)
        Add(s);
    m_changedInUpdate = true;
    EndUpdate();
    SetModified(false);
}

void TLines::AssignSource(std::shared_ptr<const TLineSource> source, qint32 count)
{
    if (m_owner)
        m_owner->LinesAssigned();
    const QColor color = defaultColor();
    // Row r shows source line r in the owner's default colour with tag 0. The colour is captured
    // by reference, which holds because AssignRows calls the lambda only before it returns.
    AssignRows(std::move(source), count, [&color](qint32 row) { return TSourceRow{row, color, 0}; });
}

void TLines::AssignRows(std::shared_ptr<const TLineSource> source, qint32 count,
                        const std::function<TSourceRow(qint32 row)> &row)
{
    BeginUpdate();
    // Like Clear, but the memory of the old rows is taken over: the pages of a large
    // store are already in place, and touching fresh ones costs more than filling them.
    if (m_owner && !m_owner->LinesOwnerDestroying())
        m_owner->LinesCleared();
    // A negative count is treated as zero.
    count = std::max(count, 0);
    m_lines.clear();
    // Capacity of more than twice the new need is given back; otherwise the old block is reused.
    if (size_t(count) * 2 < m_lines.capacity())
        m_lines.shrink_to_fit();
    if (m_lines.capacity() < size_t(count)) {
        // Room for the filler rows a comparison adds to a file's lines, so that the
        // compared rows take over these pages rather than fresh ones (only what is
        // used is ever touched).
        const size_t room = size_t(count) + size_t(count) / 8 + 1024;
        m_lines.reserve(room);
        adviseLargePages(m_lines.data(), room * sizeof(Entry));
    }
    m_source = std::move(source);
    int offset = 0;
    int longest = 0;
    for (qint32 r = 0; r < count; ++r) {
        Entry &e = m_lines.emplace_back();
        const TSourceRow spec = row(r);
        // A row reads lazily from the source only when it names a line and a source is set;
        // otherwise it stays an empty own line, as filler rows are.
        if (spec.Source >= 0 && m_source) {
            e.Source = spec.Source;
            e.State = tsSource;
            e.Obj.Len = m_source->SourceLength(spec.Source);
        }
        e.Obj.Offset = offset;
        e.Obj.Modified = false;
        e.Obj.Color = spec.Color;
        e.Obj.Tag = spec.Tag;
        // Offsets are built in one pass with the same Len + 2 rule that edits use.
        offset += e.Obj.Len + 2;
        longest = std::max(longest, e.Obj.Len);
    }
    lengthSeen(longest);
    // The flag is set directly, which skips SetModified and its repaint; each row was already
    // marked unmodified above.
    m_modified = false;
    m_changedInUpdate = true;
    EndUpdate();
}

int TLines::AddObject(const QString &, void *)
{
    throw AppError(QStringLiteral("TLines.AddObject - invalid method"));
}

void TLines::InsertObject(int, const QString &, void *)
{
    throw AppError(QStringLiteral("TLines.InsertObject - invalid method"));
}

TLineObj &TLines::GetLineObj(int index)
{
    // The bounds check here throws its own message rather than going through checkIndex.
    if (index < 0 || index >= Count())
        throw AppError(QStringLiteral("TLines.GetLineObj() - index out of bounds."));
    return m_lines[size_t(index)].Obj;
}

const TLineObj &TLines::GetLineObj(int index) const
{
    // The const form reuses the non-const bounds check and only reads the result.
    return const_cast<TLines *>(this)->GetLineObj(index);
}

void TLines::SetLineColor(int index, const QColor &color)
{
    GetLineObj(index).Color = color;
    // Attribute changes neither set Modified nor emit OnChange. Inside a bracket no repaint is
    // sent, and EndUpdate sends nothing for them alone.
    if (m_owner && m_updateCount == 0)
        m_owner->LinesRepaint();
}

void TLines::SetLineTag(int index, int tag)
{
    GetLineObj(index).Tag = tag;
    if (m_owner && m_updateCount == 0)
        m_owner->LinesRepaint();
}

void TLines::SetHighlights(int index, const QList<TCharRange> &ranges)
{
    GetLineObj(index).Highlights = ranges;
    if (m_owner && m_updateCount == 0)
        m_owner->LinesRepaint();
}

void TLines::SetModified(bool value)
{
    // Setting the same value does nothing; otherwise every line's Modified follows the store flag.
    if (value == m_modified)
        return;
    m_modified = value;
    for (Entry &e : m_lines)
        e.Obj.Modified = value;
    if (m_owner && m_updateCount == 0)
        m_owner->LinesRepaint();
}

void TLines::BeginUpdate()
{
    // Only the outermost BeginUpdate resets the pending flag, so nested brackets share one
    // notification.
    if (m_updateCount++ == 0)
        m_changedInUpdate = false;
}

void TLines::EndUpdate()
{
    // An unmatched EndUpdate is ignored and does not drive the count below zero.
    if (m_updateCount == 0)
        return;
    if (--m_updateCount == 0 && m_changedInUpdate) {
        m_changedInUpdate = false;
        changed(true);
    }
}

int TLines::OffsetOf(QPoint point) const
{
    if (m_lines.empty())
        return 0;
    // With "ab" and "cde", the point (10, 1) clamps to column 3 and gives 4 + 3 = 7; a y past the
    // last line picks the last line.
    const int line = std::clamp(point.y(), 0, Count() - 1);
    const TLineObj &obj = m_lines[size_t(line)].Obj;
    return obj.Offset + std::clamp(point.x(), 0, obj.Len);
}

QPoint TLines::PointOf(int offset) const
{
    if (m_lines.empty())
        return QPoint(0, 0);
    // Last line whose offset is at most offset.
    auto it = std::upper_bound(m_lines.begin(), m_lines.end(), offset,
                               [](int value, const Entry &e) { return value < e.Obj.Offset; });
    const int line = it == m_lines.begin() ? 0 : int(it - m_lines.begin()) - 1;
    const TLineObj &obj = m_lines[size_t(line)].Obj;
    return QPoint(std::clamp(offset - obj.Offset, 0, obj.Len), line);
}

int TLines::EndOffset() const
{
    if (m_lines.empty())
        return 0;
    const TLineObj &last = m_lines.back().Obj;
    // No break follows the last line, so this equals the length of Text().
    return last.Offset + last.Len;
}

QString TLines::Text() const
{
    QString out;
    qsizetype total = 0;
    for (const Entry &e : m_lines)
        total += e.Obj.Len + 2;
    out.reserve(total);
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (i > 0)
            out += QLatin1String("\r\n");
        // LineText keeps source lines uncached while they are joined.
        out += LineText(int(i));
    }
    return out;
}

QStringList TLines::ToStringList() const
{
    QStringList out;
    out.reserve(Count());
    for (int i = 0; i < Count(); ++i)
        out.append(LineText(i));
    return out;
}
