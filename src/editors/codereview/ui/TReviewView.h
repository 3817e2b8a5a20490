#pragma once

#include "TCodeReviewContent.h"

#include <QAbstractScrollArea>
#include <QFont>

// The read-only view of a review's snapshot: every line a paragraph in a
// monospaced font, every reviewed range one block with the border and background
// of its type, line numbers in a gutter that marks the reviewed lines. Scrolling
// reports the review block that came into view; blocks can be scrolled to. Text
// can be selected (mouse, Shift with the arrow keys, Ctrl+A) and copied (Ctrl+C).
class TReviewView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit TReviewView(QWidget *parent = nullptr);

    // Paragraph style colours: 1 "Type Insert", 2 "Type Change", 3 "Type Delete".
    static QColor StyleBorder(int style);
    static QColor StyleBackground(int style);

    // Shows the lines as laid out in paragraphs; snapshot must outlive the view's use.
    void SetContent(const QStringList &snapshot, const QList<TReviewParagraph> &paragraphs);
    void Clear();
    const QList<TReviewParagraph> &Paragraphs() const { return m_paragraphs; }

    // Scrolls so that the paragraph's top is at the top of the view; reports no
    // checkpoint for this scroll.
    void ScrollToCheckpoint(int paragraph);
    // The paragraph's rectangle in viewport coordinates.
    QRect ParagraphRect(int paragraph) const;
    // The block of the focused review, drawn with a heavier border; -1 for none.
    void SetCurrentParagraph(int paragraph);
    int CurrentParagraph() const { return m_current; }
    int GutterWidth() const { return m_gutterWidth; }

    // A place in the snapshot: line and column (tabs expanded).
    struct TextPos
    {
        int line = 0;
        int column = 0;
        bool operator==(const TextPos &) const = default;
        bool operator<(const TextPos &o) const { return line != o.line ? line < o.line : column < o.column; }
    };
    bool HasSelection() const { return !(m_anchor == m_cursor); }
    // The selected text as in the snapshot (tabs kept), lines joined by "\n".
    QString SelectedText() const;
    void Select(TextPos anchor, TextPos cursor);
    void SelectAll();
    // Puts the selected text on the clipboard.
    void Copy() const;
    // The place under a viewport point.
    TextPos PosAt(const QPoint &viewportPoint) const;

signals:
    // A review block (its paragraph index) became the first visible block.
    void checkpointVisible(int paragraph);
    // A review block (its paragraph index) was clicked.
    void blockClicked(int paragraph);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent *event) override;

private:
    void relayout();
    void updateScrollBars();
    int paragraphHeight(const TReviewParagraph &p) const;
    QString lineText(int line) const;
    void reportVisibleCheckpoint();
    int paragraphOfLine(int line) const;
    int lineTop(int line) const; // content y
    int columnAt(const QString &text, int x) const;
    int expandedToIndex(const QString &original, int column) const;
    void moveCursor(TextPos pos, bool extend);
    void ensureCursorVisible();
    int lastLine() const;

    QStringList m_lines;
    QList<TReviewParagraph> m_paragraphs;
    QList<int> m_tops; // content y of each paragraph
    int m_contentHeight = 0;
    int m_contentWidth = 0;
    int m_lineHeight = 14;
    int m_gutterWidth = 40;
    int m_lastReported = -1;
    int m_current = -1;
    bool m_quiet = false;
    TextPos m_anchor;
    TextPos m_cursor;
};
