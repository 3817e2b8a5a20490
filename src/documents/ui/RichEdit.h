#pragma once

#include "RichBackground.h"
#include "RichItem.h"

#include <QTextEdit>

#include <functional>
#include <memory>

class QMenu;
class RichPage;
struct ParaStyle;
struct TextStyle;

// The rich-text editor control over a RichPage it owns. All formatting goes through
// the page's style sheet: a change to the selection derives styles (see
// RichPage::deriveTextStyle) so the page keeps only what its stored form can hold.
// Shows paragraph borders and backgrounds, pictures and milestone markers as printed,
// hidden table borders as dotted grid lines (switchable), and the text area of an A4
// page with 2.54 cm margins on a grey desk.
//
// Clipboard: copies carry the page's own items and styles (MimeType) next to HTML
// and plain text; pasting them keeps the styles. HTML and RTF from elsewhere become
// runs and paragraphs of this page's style sheet (matching or new non-standard
// styles); plain text takes the current styles.
class RichEdit : public QTextEdit
{
    Q_OBJECT

public:
    static const QString MimeType;
    enum PasteFormat { PasteOwn, PasteHtml, PasteRtf, PastePlainText, PastePicture };

    explicit RichEdit(QWidget *parent = nullptr);
    ~RichEdit() override;

    RichPage &page() const { return *m_page; }
    // Loads a stored page (RichPage::load); caret at the start, undo history cleared,
    // not modified. Throws AppError for damaged content.
    void loadPage(const QByteArray &content, const QString &styleText);
    // After the page was replaced through page() (setItems, load, setStyles).
    void pageReset();
    // The stored form without unused styles; the document is not rebuilt.
    void storePage(QByteArray &content, QString &styleText) const;
    // After the style sheet changed (SyncStyles): restyles in place.
    void stylesChanged();

    int currentTextStyle() const;
    int currentParaStyle() const;
    QList<int> selectedTextStyles() const;
    QList<int> selectedParaStyles() const;
    // Applies a style of the sheet to the selection (or the text typed next) and to the
    // paragraphs of the selection.
    void applyTextStyle(int styleNo);
    void applyParaStyle(int paraNo);
    // Changes the styles of the selection; one undo step.
    void changeTextStyle(const std::function<void(TextStyle &)> &change);
    void changeParaStyle(const std::function<void(ParaStyle &)> &change);

    // Inline and paragraph insertions at the caret (each one undo step).
    void insertItems(const RichItemList &items);
    void insertPicture(const QImage &image, const QString &name = QString());
    void insertHyperlink(const QString &text, const QString &href);
    void insertHorizontalLine();
    void insertTable(int rows, int cols, const RichTableFormat &format = RichTableFormat());
    void insertPageBreak();
    void removePageBreak();
    bool canRemovePageBreak() const;
    // The hyperlink at the caret, empty when none.
    QString hyperlinkAt() const;

    // Pasting: the formats the clipboard offers, and pasting one of them.
    QList<PasteFormat> pasteFormats() const;
    void pasteAs(PasteFormat format);
    static QString pasteFormatName(PasteFormat format);

    // Table grid lines for tables drawn without borders.
    bool showGridLines() const { return m_showGridLines; }
    void setShowGridLines(bool show);
    // The page's background colour on screen (invalid: white).
    void setPageColor(const QColor &color);
    QColor pageColor() const { return m_pageColor; }
    // Gives the page a new background (colour and picture) as an edit: shown at once,
    // the document counts as modified.
    void setPageBackground(const RichBackground &background);

    // Page geometry on screen, pixels: the page is this wide with these margins.
    static constexpr int PageWidth = 794;       // A4
    static constexpr int PageMargin = 96;       // 2.54 cm
    // x of the page's left edge in viewport coordinates.
    int pageLeft() const;

    // The context menu shown on a right click; none: the standard one.
    void setContextMenu(QMenu *menu) { m_contextMenu = menu; }

    // Turns an address typed before the caret into a hyperlink; true when it did.
    bool detectHyperlink();

signals:
    void currentTextStyleChanged(int styleNo);
    void currentParaStyleChanged(int paraNo);
    // Formatting, the style sheet or the selection changed: action states follow.
    void stateChanged();

protected:
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void updateCurrentStyles();
    void setupDocument();
    void updatePageGeometry();
    void drawGridLines(QPainter &painter, const QRectF &clip) const;
    void pasteFrom(const QMimeData *source, PasteFormat format);

    std::unique_ptr<RichPage> m_page;
    int m_textStyle = -1, m_paraStyle = -1;
    bool m_showGridLines = true;
    QColor m_pageColor;
    QMenu *m_contextMenu = nullptr;
};
