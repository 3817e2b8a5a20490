#pragma once

#include "RichBackground.h"
#include "RichItem.h"
#include "RichStyleSheet.h"

#include <QByteArray>
#include <QSet>

#include <functional>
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

    // The page's background colour and picture; stored with the content.
    const RichBackground &background() const { return m_background; }
    void setBackground(const RichBackground &background) { m_background = background; }
    // The colour alone (invalid: none; white is stored as white).
    QColor backgroundColor() const { return m_background.color; }
    void setBackgroundColor(const QColor &color) { m_background.color = color; }

    RichItemList items() const;
    void setItems(const RichItemList &items);
    // One empty paragraph in style 0; the style sheet stays.
    void clear();
    // No items, or a single empty text item.
    bool isEmpty() const;

    // Drops the styles nothing uses and renumbers the rest. Rebuilds the document
    // (no undo history, caret at the start): for pages that are not being edited.
    void removeUnusedStyles();
    // The stored form without unused styles, leaving the live document and its style
    // sheet untouched (an editor's caret, scroll position and undo history stay).
    void compactStoredForm(QByteArray &content, QString &styleText) const;
    // Inserts another page with its styles before the top-level item at index
    // (at the end when index is out of range).
    void insertPage(int index, const RichPage &other);
    void insertItems(int index, const RichItemList &items, const RichStyleSheet &styles);

    // Stored form; both empty for an empty page without a background.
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
    // Style-sheet formatting: each text run (each paragraph) of the selection gets the
    // style map returns for its current style; without a selection the text typed next.
    // Hyperlinks, inline objects and list membership stay.
    void mapTextStyles(QTextCursor &cursor, const std::function<int(int)> &map);
    void mapParaStyles(QTextCursor &cursor, const std::function<int(int)> &map);
    // The style that is style base changed by change: base itself when nothing changed,
    // else an existing style of that name and formatting, else a new non-standard copy.
    int deriveTextStyle(int base, const std::function<void(TextStyle &)> &change);
    int deriveParaStyle(int base, const std::function<void(ParaStyle &)> &change);
    // The text styles of the runs (paragraph styles of the paragraphs) the selection
    // touches, in document order without repeats; without a selection the current one.
    QList<int> selectedTextStyles(const QTextCursor &cursor) const;
    QList<int> selectedParaStyles(const QTextCursor &cursor) const;
    // The selection as items (an empty list for an empty selection).
    RichItemList selectionItems(const QTextCursor &cursor) const;
    // Lists on the paragraphs of the selection. setList: start < 0 continues the list
    // directly above (same style and level) or starts a list that numbers on from the
    // page's earlier list of that style; start >= 0 restarts the numbering there.
    void setList(QTextCursor &cursor, int listNo, int level, int start = -1);
    void removeList(QTextCursor &cursor);
    // Moves list paragraphs of the selection delta levels deeper (negative: higher);
    // false when no paragraph of the selection is in a list.
    bool changeListLevel(QTextCursor &cursor, int delta);
    // Inserts items that refer to this page's style sheet at the cursor as one undo step
    // (the selection is replaced); the first and last paragraph join the text around them.
    void insertItemsAt(QTextCursor &cursor, const RichItemList &items);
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
    bool storesNothing() const;

    std::unique_ptr<QTextDocument> m_doc;
    RichStyleSheet m_styles;
    RichBackground m_background;
};
