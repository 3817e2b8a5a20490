#pragma once

#include "ParaStyle.h"
#include "TextStyle.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <vector>

class QPainter;
class QPalette;
class QRect;
class RichPage;
class RichStyleSheet;

// A project document style: a named pair of a text style and a paragraph style.
class TDocStyle
{
public:
    QString Name;
    ::TextStyle TextStyle;
    ::ParaStyle ParaStyle;
};

// The project's document styles, kept in "styles.ini": one section per style, the
// text style's keys prefixed "TS", the paragraph style's "PS".
class TDocStyles
{
public:
    int count() const { return int(m_items.size()); }
    TDocStyle *at(int index) const { return m_items.at(size_t(index)).get(); }
    // Appends a style with the default text and paragraph style, both marked standard.
    // Names are unique without regard to case: nullptr when the name is taken.
    TDocStyle *add(const QString &name);
    // false when another style has that name (without regard to case).
    bool rename(int index, const QString &name);
    void remove(int index);
    void clear() { m_items.clear(); }
    int indexOf(const QString &name, Qt::CaseSensitivity cs = Qt::CaseInsensitive) const;

    // Empties the collection; a missing file leaves it empty.
    void LoadFromIni(const QString &fileName);
    // Replaces the file (written atomically); false when it cannot be written.
    bool SaveToIni(const QString &fileName) const;
    // Names in collection order, and the styles themselves when objects is given.
    void ListStyles(QStringList &names, QList<TDocStyle *> *objects = nullptr) const;

private:
    std::vector<std::unique_ptr<TDocStyle>> m_items;
};

// Merges the project styles into a page's style sheet: each project style updates
// the first standard style of its name, or is appended when there is none.
void SyncStyles(RichStyleSheet &sheet, const TDocStyles &styles);
// The same on a page, which is then restyled.
void SyncStyles(RichPage &page, const TDocStyles &styles);

// Reads the page style sheet of "DocumentStyles.ini" (section "STYLES"); false and
// an untouched sheet when the file does not exist.
bool LoadDocumentStylesFile(const QString &fileName, RichStyleSheet &sheet);

// Paints one entry (30 pixels high) of a style list.
void DrawStyleSample(const TDocStyle &style, QPainter &painter, const QRect &itemRect, bool selected,
                     const QPalette &palette);
void DrawStyleSample(const TDocStyle &style, QPainter &painter, const QRect &itemRect, bool selected);
