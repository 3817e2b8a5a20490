#pragma once

#include <QHash>
#include <QPair>
#include <QString>

class RichStyleSheet;
struct ListLevel;
struct RichItem;

// The marker texts of list paragraphs for the writers, in document order: each
// list counts per level, and a paragraph of a level restarts the deeper levels.
class RichListNumbering
{
public:
    explicit RichListNumbering(const RichStyleSheet &styles) : m_styles(styles) {}
    QString next(const RichItem &listMarker);
    // Left indent of a list paragraph in pixels (on screen, in print and in every export).
    int indent(const RichItem &listMarker) const;
    static int indent(const ListLevel &level, int levelNo);

private:
    const RichStyleSheet &m_styles;
    QHash<QPair<int, int>, int> m_counts;
};
