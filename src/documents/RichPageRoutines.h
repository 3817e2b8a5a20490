#pragma once

#include "RichItem.h"

#include <QStringList>

class RichPage;

// The placeholder names of rich-text pages, in replacement order, and the
// descriptions the "Insert Placeholder" dialog shows.
QStringList PlaceHolderNames();
QStringList PlaceHolderDescriptions();

// Replaces "${NAME}" (name compared without regard to case) by its value in every
// text longer than three characters that holds "$", "{" and "}", recursing into
// table cells. A placeholder split over two items is not found. Names and values
// must be equally long: otherwise throws AppError with the assertion text.
void ReplacePlaceHolders(RichItemList &items, const QStringList &names, const QStringList &values);
void ReplacePlaceHolders(RichPage &page, const QStringList &names, const QStringList &values);

// Where a content marker was taken from.
struct ContentMarkerPlace
{
    RichItemList *list = nullptr;   // the page's items or a table cell's
    int index = -1;                 // -1: no marker
};

// Finds the first text item whose trimmed, upper-cased text is "${CONTENT}" (table
// cells searched row by row, cell by cell), deletes it and returns its index in the
// list that held it; -1 without a marker.
int TakeContentMarker(RichItemList &items);
ContentMarkerPlace TakeContentMarkerPlace(RichItemList &items);

// Removes every milestone section whose opening marker names another milestone:
// the items from the opening marker up to the next closing marker (which stays).
// An opening marker without a closing one removes nothing.
void FilterMilestoneSections(RichItemList &items, const QString &milestone);
void FilterMilestoneSections(RichPage &page, const QString &milestone);

// Removes empty text items that share their paragraph, merges adjacent text items of
// one style and link, and gives a list marker that ends its paragraph an empty text.
void NormalizePage(RichItemList &items);
void NormalizePage(RichPage &page);

// Deletes items [from, to) of a list, keeping paragraph starts consistent: the item
// after the range inherits a paragraph start the range began with.
void DeleteItems(RichItemList &items, int from, int to);

// Builds a topic page inside a page template: the template (with its styles) goes
// into target, its content marker is removed and the topic page is inserted where
// the marker was (also inside a table cell). Without a marker the page is the template.
void ApplyPageTemplate(RichPage &target, const RichPage &pageTemplate, const RichPage &topic);
