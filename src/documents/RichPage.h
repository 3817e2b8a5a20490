#pragma once

#include "RichItem.h"
#include "RichStyleSheet.h"

#include <QByteArray>
#include <QSet>

#include <memory>
#include <optional>

class QTextCursor;
class QTextDocument;

// A rich-text page: a QTextDocument and the style sheet its text and paragraphs
// refer to by number (RichFormats::TextStyleNo, ParaStyleNo). The document is what
// an editor shows and edits; items() is the flat item view the publishing routines
// work on, and content()/styleText() are the page's stored form.
class RichPage
{
public:
    RichPage();
    ~RichPage();
    RichPage(const RichPage &) = delete;
    RichPage &operator=(const RichPage &) = delete;

    QTextDocument *document() const { return m_doc.get(); }
    RichStyleSheet &styles() { return m_styles; }
    const RichStyleSheet &styles() const { return m_styles; }
    // Replaces the style sheet and restyles the document.
    void setStyles(const RichStyleSheet &styles);
    // Reformats every run, paragraph and list from the style sheet (after a style changed).
    void applyStyles();
    // Sets the vertical box padding of bordered paragraphs from their neighbours
    // (a run of paragraphs in one boxed style shares one box). applyStyles and
    // setItems do this; an editor calls it after the user split or joined paragraphs.
    void updateParagraphBoxes();

    RichItemList items() const;
    void setItems(const RichItemList &items);
    // One empty paragraph in style 0; the style sheet stays.
    void clear();
    // No items, or a single empty text item.
    bool isEmpty() const;

    // Drops the styles nothing uses and renumbers the rest.
    void removeUnusedStyles();
    // Inserts another page with its styles before the top-level item at index
    // (at the end when index is out of range).
    void insertPage(int index, const RichPage &other);
    void insertItems(int index, const RichItemList &items, const RichStyleSheet &styles);

    // Stored form; both empty for an empty page.
    QByteArray content() const;
    QString styleText() const;
    // Reads a stored page. Empty content gives an empty page with the styles of the
    // style text. Throws AppError when the content is damaged.
    void load(const QByteArray &content, const QString &styleText);

    // Appends another page with its styles; the appended part starts with a named
    // checkpoint when checkpoint is not empty and on a new page when pageBreak is set
    // (unless this page was empty). Builds a combined document of topic pages.
    void appendPage(const RichPage &other, const QString &checkpoint = QString(), bool pageBreak = false);

    // Editing helpers for an editor working on document().
    int textStyleAt(const QTextCursor &cursor) const;
    int paraStyleAt(const QTextCursor &cursor) const;
    // The selection (or, without one, the text typed next) takes the text style.
    void setTextStyle(QTextCursor &cursor, int styleNo);
    // The paragraphs of the selection take the paragraph style.
    void setParaStyle(QTextCursor &cursor, int paraNo);
    // Inserts an inline item (text, picture, marker, checkpoint) at the cursor.
    void insertItem(QTextCursor &cursor, const RichItem &item);
    // The milestone marker at a document position, if there is one there.
    std::optional<TMilestoneDiv> markerAt(int position) const;
    // Replaces the marker at position (its new caption resizes it); false when there is none.
    bool setMarker(int position, const TMilestoneDiv &marker);

    // Helpers on item trees (recursing into table cells).
    static void remapStyles(RichItemList &items, const StyleMapping &mapping);
    static void collectUsedStyles(const RichItemList &items, QSet<int> &text, QSet<int> &para, QSet<int> &list);

private:
    std::unique_ptr<QTextDocument> m_doc;
    RichStyleSheet m_styles;
};
