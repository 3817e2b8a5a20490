#pragma once

#include "TLineObj.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

class TLinesOwner;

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
    struct Entry
    {
        QString Text;
        TLineObj Obj;
    };

    void checkIndex(int index, bool allowEnd) const;
    void shiftOffsets(int from, int delta);
    void changed(bool bulk = false);
    QColor defaultColor() const;
    void lengthSeen(int length);

    TLinesOwner *m_owner = nullptr;
    std::vector<Entry> m_lines;
    bool m_modified = false;
    int m_updateCount = 0;
    bool m_changedInUpdate = false;
};
