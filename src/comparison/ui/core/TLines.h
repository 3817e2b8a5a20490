#pragma once

#include "TLineObj.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

class TLinesOwner;

// Where the lines of a store that are not yet held as text come from (a loaded
// file). A store filled from a source makes a line's text only when it is asked for
// (painted, searched, edited), so a million-line file costs its bytes and a small
// record per line.
class TLineSource
{
public:
    virtual ~TLineSource() = default;
    virtual QString SourceText(qint32 line) const = 0;
    // The length of SourceText(line) in UTF-16 code units.
    virtual qint32 SourceLength(qint32 line) const = 0;
};

// One row of a store filled from a source: the source line it shows (-1 for an
// empty filler row), its colour and tag.
struct TSourceRow
{
    qint32 Source = -1;
    QColor Color;
    int Tag = 0;
};

// The line store of the code editor: a list of strings where every line carries
// a TLineObj. Line text and per-line data are kept side by side in one vector,
// so a million-line store costs one allocation per line text and nothing else.
class TLines : public QObject
{
    Q_OBJECT
public:
    explicit TLines(TLinesOwner *owner = nullptr, QObject *parent = nullptr);
    ~TLines() override;

    int Count() const { return int(m_lines.size()); }
    bool IsEmpty() const { return m_lines.empty(); }
    const QString &Get(int index) const;
    const QString &operator[](int index) const { return Get(index); }

    int Add(const QString &s);
    void Insert(int index, const QString &s);
    void Put(int index, const QString &s);
    void Delete(int index);
    // Bulk forms of Insert and Delete: one offset update for the whole run.
    void InsertLines(int index, const QStringList &lines);
    void DeleteLines(int index, int count);
    void Clear();
    // Room for count lines, for a caller about to add that many.
    void Reserve(int count) { m_lines.reserve(size_t(std::max(0, count))); }
    // Takes the text, colours and tags of another store; the undo steps of the
    // owner are dropped and the store is left unmodified.
    void Assign(const TLines &source);
    void Assign(const QStringList &source);
    // Takes lines 0 .. count-1 of a source, as Assign does with their texts.
    void AssignSource(std::shared_ptr<const TLineSource> source, qint32 count);
    // Takes count rows described by row(0) .. row(count-1); the store is left unmodified.
    void AssignRows(std::shared_ptr<const TLineSource> source, qint32 count,
                    const std::function<TSourceRow(qint32 row)> &row);
    // The source line a line stands for (-1 for a line typed or pasted in); an edited
    // line keeps its source line.
    qint32 SourceLine(int index) const;
    // True when the line still holds its source line's text, untouched.
    bool SourceUnchanged(int index) const;
    // The text of a line without keeping a copy of a source line's text (for a pass
    // over many lines, such as a search or a save).
    QString LineText(int index) const;
    // The source the lines that came from one read their text from (null when none did).
    const std::shared_ptr<const TLineSource> &Source() const { return m_source; }

    // The store keeps its own line objects; attaching foreign ones is refused.
    [[noreturn]] int AddObject(const QString &s, void *object);
    [[noreturn]] void InsertObject(int index, const QString &s, void *object);

    TLineObj &GetLineObj(int index);
    const TLineObj &GetLineObj(int index) const;

    // Per-line attributes that repaint the owner without counting as a text change.
    void SetLineColor(int index, const QColor &color);
    void SetLineTag(int index, int tag);
    void SetHighlights(int index, const QList<TCharRange> &ranges);

    bool Modified() const { return m_modified; }
    void SetModified(bool value);

    void BeginUpdate();
    void EndUpdate();
    bool Updating() const { return m_updateCount > 0; }

    // Offset of (column, line); columns are clamped to the line. 0 for an empty store.
    int OffsetOf(QPoint point) const;
    // The last line whose offset is at most offset, column clamped to its length.
    QPoint PointOf(int offset) const;
    // Offset just past the last character of the last line.
    int EndOffset() const;

    // All lines joined with CR LF (no break after the last line).
    QString Text() const;
    QStringList ToStringList() const;

    TLinesOwner *Owner() const { return m_owner; }
    void SetOwner(TLinesOwner *owner) { m_owner = owner; }

signals:
    void OnChange();

private:
    enum TextState : quint8 {
        tsOwn,    // Text is the line (typed, pasted or edited)
        tsSource, // the text is the source line's, not made yet
        tsCached  // Text holds the source line's text
    };
    // Kept small: a compared million-line pair holds two million of these. The text
    // lives on the heap only once a line has one (an empty line has none).
    struct Entry
    {
        TLineObj Obj;
        mutable std::unique_ptr<QString> Text;
        qint32 Source = -1;
        mutable TextState State = tsOwn;
    };
    static void setText(Entry &e, const QString &s);
    const QString &text(const Entry &e) const;

    void checkIndex(int index, bool allowEnd) const;
    void shiftOffsets(int from, int delta);
    void changed(bool bulk = false);
    QColor defaultColor() const;
    void lengthSeen(int length);

    TLinesOwner *m_owner = nullptr;
    std::vector<Entry> m_lines;
    std::shared_ptr<const TLineSource> m_source;
    bool m_modified = false;
    int m_updateCount = 0;
    bool m_changedInUpdate = false;
};

// Keeps a line store's update bracket open for a scope, also when an edit throws.
class TLinesUpdate
{
public:
    explicit TLinesUpdate(TLines &lines) : m_lines(lines) { m_lines.BeginUpdate(); }
    ~TLinesUpdate() { m_lines.EndUpdate(); }
    TLinesUpdate(const TLinesUpdate &) = delete;
    TLinesUpdate &operator=(const TLinesUpdate &) = delete;

private:
    TLines &m_lines;
};
