/*
 * Edits lists of page items: placeholder names with their matching descriptions, placeholder
 * replacement, taking out the content marker, milestone filtering, tidying, and building a page
 * from a template. Each RichPage overload copies the page's items, works on the copy and writes it
 * back with setItems. DeleteItems is the shared way to remove a range while keeping paragraph
 * starts. ApplyPageTemplate chains the others: it copies the template, takes its content marker
 * and splices the topic's items in at that spot with their styles remapped.
 */
#include "RichPageRoutines.h"

#include "AppError.h"
#include "RichPage.h"

QStringList PlaceHolderNames()
{
    // Names and PlaceHolderDescriptions line up index by index, nine entries each.
    return {QStringLiteral("TITLE"),   QStringLiteral("STATUS"),    QStringLiteral("AUTHOR"),
            QStringLiteral("CREATED"), QStringLiteral("MODIFIED"),  QStringLiteral("MILESTONE"),
            QStringLiteral("CURDATE"), QStringLiteral("CURTIME"),   QStringLiteral("CONTENT")};
}

QStringList PlaceHolderDescriptions()
{
    return {QStringLiteral("Current Page Title"),
            QStringLiteral("Status of current Page"),
            QStringLiteral("Author of current Page"),
            QStringLiteral("Creation Date of current Page"),
            QStringLiteral("Last modify date of current Page"),
            QStringLiteral("Current Milestone Version"),
            QStringLiteral("Current Date"),
            QStringLiteral("Current Time"),
            QStringLiteral("Content to be filled in (Templates only!)")};
}

static void replaceIn(RichItemList &items, const QStringList &names, const QStringList &values)
{
    for (RichItem &item : items) {
        if (item.isTable()) {
            for (RichCell &cell : item.cells)
                replaceIn(cell.items, names, values);
            continue;
        }
        if (item.kind != RichItemKind::Text && item.kind != RichItemKind::Picture)
            continue;
        const QString &old = item.text;
        // A quick filter: texts of three characters or fewer, or lacking any of "$", "{" or "}",
        // cannot hold a placeholder.
        if (old.size() <= 3 || !old.contains(QLatin1Char('$')) || !old.contains(QLatin1Char('{'))
            || !old.contains(QLatin1Char('}')))
            continue;
        QString text = old;
        for (qsizetype i = 0; i < names.size(); ++i)
            text.replace(QStringLiteral("${") + names[i] + QLatin1Char('}'), values[i], Qt::CaseInsensitive);
        // The item is written only when some placeholder actually matched.
        if (text != old)
            item.text = text;
    }
}

void ReplacePlaceHolders(RichItemList &items, const QStringList &names, const QStringList &values)
{
    // Checked before any replacement, since replaceIn reads values[i] for every name index.
    if (names.size() != values.size())
        throw AppError(QStringLiteral("Replace Place Holders -- Params.Count <> Values.Count! (unitProject)"));
    replaceIn(items, names, values);
}

void ReplacePlaceHolders(RichPage &page, const QStringList &names, const QStringList &values)
{
    RichItemList items = page.items();
    ReplacePlaceHolders(items, names, values);
    page.setItems(items);
}

void DeleteItems(RichItemList &items, int from, int to)
{
    // The range is clamped to the list: from -3 and to 99 on ten items become 0 and 10; an empty
    // range changes nothing.
    from = std::max(from, 0);
    to = std::min(to, int(items.size()));
    if (from >= to)
        return;
    // Copied before the erase, since the erase removes the item it came from.
    const RichItem first = items[size_t(from)];
    items.erase(items.begin() + from, items.begin() + to);
    // If the removed range began a paragraph and the item now at from continues one, it takes over
    // the paragraph start, its number and its page break.
    if (from < int(items.size()) && first.paraStart && !items[size_t(from)].paraStart) {
        RichItem &next = items[size_t(from)];
        next.paraStart = true;
        next.paraNo = first.paraNo;
        next.pageBreakBefore = first.pageBreakBefore;
    }
}

// Depth first: a table's cells are searched before the items after the table, and the search stops
// at the first marker found.
static bool takeMarker(RichItemList &items, ContentMarkerPlace &place)
{
    for (size_t i = 0; i < items.size(); ++i) {
        RichItem &item = items[i];
        if (item.isTable()) {
            for (RichCell &cell : item.cells)
                if (takeMarker(cell.items, place))
                    return true;
            continue;
        }
        if (item.kind == RichItemKind::Text && item.text.trimmed().toUpper() == QLatin1String("${CONTENT}")) {
            DeleteItems(items, int(i), int(i) + 1);
            // Points into whichever list held the marker, possibly a table cell's, and stays valid
            // only while that list is not reallocated.
            place.list = &items;
            place.index = int(i);
            return true;
        }
    }
    return false;
}

ContentMarkerPlace TakeContentMarkerPlace(RichItemList &items)
{
    ContentMarkerPlace place;
    takeMarker(items, place);
    return place;
}

int TakeContentMarker(RichItemList &items)
{
    return TakeContentMarkerPlace(items).index;
}

// Sections for the given milestone (case ignored) are kept and their items walked; a section for
// another milestone is deleted from its opening marker up to the first closing marker, even if
// another opening marker comes between.
void FilterMilestoneSections(RichItemList &items, const QString &milestone)
{
    for (size_t i = 0; i < items.size(); ++i) {
        RichItem &item = items[i];
        if (item.isTable()) {
            for (RichCell &cell : item.cells)
                FilterMilestoneSections(cell.items, milestone);
            continue;
        }
        if (item.kind != RichItemKind::Marker || item.marker.DivType != dtOpen
            || item.marker.Milestone.compare(milestone, Qt::CaseInsensitive) == 0)
            continue;
        size_t close = i + 1;
        while (close < items.size()
               && !(items[close].kind == RichItemKind::Marker && items[close].marker.DivType == dtClose))
            ++close;
        if (close >= items.size())
            continue;
        // After the deletion the closing marker sits at i, and the loop's ++i steps past it.
        DeleteItems(items, int(i), int(close));
        // The walk goes on at the closing marker, now at index i.
    }
}

void FilterMilestoneSections(RichPage &page, const QString &milestone)
{
    RichItemList items = page.items();
    FilterMilestoneSections(items, milestone);
    page.setItems(items);
}

void NormalizePage(RichItemList &items)
{
    // Table cells are tidied first, then the three passes below run in order.
    for (RichItem &item : items)
        for (RichCell &cell : item.cells)
            NormalizePage(cell.items);
    // Empty text items that share their paragraph.
    for (size_t i = 0; i < items.size();) {
        const RichItem &item = items[i];
        // An empty text that is its paragraph's only item is kept, since it holds an empty
        // paragraph.
        const bool alone = item.paraStart && (i + 1 >= items.size() || items[i + 1].paraStart);
        if (item.kind == RichItemKind::Text && item.text.isEmpty() && !alone)
            DeleteItems(items, int(i), int(i) + 1);
        else
            ++i;
    }
    // Adjacent runs of one style and link.
    for (size_t i = 1; i < items.size();) {
        RichItem &prev = items[i - 1];
        const RichItem &cur = items[i];
        // Merging never crosses a paragraph start, and the merged item keeps prev's paragraph
        // start.
        if (prev.kind == RichItemKind::Text && cur.kind == RichItemKind::Text && !cur.paraStart
            && prev.styleNo == cur.styleNo && prev.href == cur.href) {
            prev.text += cur.text;
            items.erase(items.begin() + qsizetype(i));
        } else {
            ++i;
        }
    }
    // A list marker that ends its paragraph.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].kind == RichItemKind::ListMarker && (i + 1 >= items.size() || items[i + 1].paraStart)) {
            // The inserted empty text has style 0 and starts no paragraph; ++i steps past it.
            items.insert(items.begin() + qsizetype(i) + 1, RichItem::textItem(QString(), 0, false));
            ++i;
        }
}

void NormalizePage(RichPage &page)
{
    RichItemList items = page.items();
    NormalizePage(items);
    page.setItems(items);
}

void ApplyPageTemplate(RichPage &target, const RichPage &pageTemplate, const RichPage &topic)
{
    // The target is emptied and refilled with the template, which brings the template's styles
    // with it.
    target.clear();
    target.insertPage(0, pageTemplate);
    RichItemList items = target.items();
    if (target.isEmpty())
        items.clear();
    const ContentMarkerPlace place = TakeContentMarkerPlace(items);
    if (place.index >= 0 && !topic.isEmpty()) {
        RichItemList add = topic.items();
        // The topic's style numbers are remapped through what merging its stylesheet into the
        // target's returns.
        RichPage::remapStyles(add, target.styles().merge(topic.styles()));
        add.front().paraStart = true;
        RichItemList &list = *place.list;
        const size_t at = std::min(size_t(place.index), list.size());
        // The item after the marker spot also starts a paragraph, so the topic forms paragraphs of
        // its own.
        if (at < list.size())
            list[at].paraStart = true;
        list.insert(list.begin() + qsizetype(at), add.begin(), add.end());
    }
    target.setItems(items);
}
