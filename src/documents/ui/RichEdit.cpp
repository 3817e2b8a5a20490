/*
 * An editing widget whose text document belongs to a RichPage it creates and owns. Every
 * formatting change maps the selection's style numbers through the page, and every insertion or
 * paste becomes RichItems that the page inserts. Copying writes the selection as a stream of style
 * text and encoded items, plus HTML and plain text; pasting turns one chosen clipboard format back
 * into items. Painting lays the page background, paragraph boxes, list markers and optional grid
 * lines under the text the base class draws. m_textStyle and m_paraStyle cache the last reported
 * style numbers, so the change signals fire only on a real change.
 */
#include "RichEdit.h"

#include "RichContentCodec.h"
#include "RichFormats.h"
#include "RichHtmlWriter.h"
#include "RichImport.h"
#include "RichPage.h"
#include "RichPageRenderer.h"
#include "RichTextWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QDataStream>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextTable>

using namespace RichFormats;

// Data under this format is a QDataStream of the sheet's style text followed by the encoded items.
// createMimeDataFromSelection writes it, and pasteFrom reads it in the same order.
const QString RichEdit::MimeType = QStringLiteral("application/x-tarnwell-richpage");

RichEdit::RichEdit(QWidget *parent) : QTextEdit(parent), m_page(std::make_unique<RichPage>())
{
    setDocument(m_page->document());
    // Lines wrap at the page's pixel width however wide the window is; updatePageGeometry centres
    // that width with viewport margins.
    setLineWrapMode(QTextEdit::FixedPixelWidth);
    setLineWrapColumnOrWidth(PageWidth);
    setAcceptRichText(true);
    setTabChangesFocus(false);
    // The grey desk around the white page.
    setAutoFillBackground(true);
    QPalette pal = palette();
    // Window is the desk colour around the page; the page itself is the viewport's Base colour,
    // set by setPageColor.
    pal.setColor(QPalette::Window, QColor(0xc8, 0xcc, 0xd2));
    setPalette(pal);
    setFrameShape(QFrame::NoFrame);
    setupDocument();
    // Both signals are needed, because a format change can happen without the caret moving.
    connect(this, &QTextEdit::cursorPositionChanged, this, &RichEdit::updateCurrentStyles);
    connect(this, &QTextEdit::currentCharFormatChanged, this, &RichEdit::updateCurrentStyles);
    connect(this, &QTextEdit::selectionChanged, this, &RichEdit::stateChanged);
    // Queued: these come in the middle of an edit, while the document is not yet in a
    // state the actions may look at (a selection being removed hangs selectedText()).
    connect(this, &QTextEdit::undoAvailable, this, &RichEdit::stateChanged, Qt::QueuedConnection);
    connect(this, &QTextEdit::redoAvailable, this, &RichEdit::stateChanged, Qt::QueuedConnection);
    // Typing a single character (removed 0, added 1) skips the recomputation; deletions and
    // insertions of more than one character trigger it.
    connect(document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        // Splitting or joining paragraphs changes which boxes they share.
        if (removed > 0 || added > 1)
            m_page->updateParagraphBoxes();
    });
    // A picture that stays with the window cannot be scrolled by copying pixels.
    auto fixedBackground = [this] {
        const RichBackground &b = m_page->background();
        if (!b.image.isNull() && (b.style == RichBackground::Stretched || b.style == RichBackground::Centered))
            viewport()->update();
    };
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, fixedBackground);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, fixedBackground);
    // Sets the first margins before any resize has happened.
    updatePageGeometry();
}

RichEdit::~RichEdit()
{
    // The page owns the document and goes first: the control lets go of it.
    disconnect(document(), nullptr, this, nullptr);
    // Signals are blocked so that detaching the document emits nothing while the widget is being
    // torn down.
    blockSignals(true);
    setDocument(nullptr);
}

void RichEdit::setupDocument()
{
    // The page margins; a document property, so it survives reloading the page
    // without another layout.
    if (document()->documentMargin() != PageMargin)
        document()->setDocumentMargin(PageMargin);
    // As with the margin above, the tab distance is written back only when it differs, so a reload
    // that finds both already in place changes nothing.
    QTextOption opt = document()->defaultTextOption();
    if (opt.tabStopDistance() != 48) {
        opt.setTabStopDistance(48);     // 1.27 cm
        document()->setDefaultTextOption(opt);
    }
}

void RichEdit::loadPage(const QByteArray &content, const QString &styleText)
{
    m_page->load(content, styleText);
    pageReset();
}

void RichEdit::pageReset()
{
    // The setup runs with undo recording off, and the previous flag is put back afterwards. The
    // document is then marked unmodified, so a freshly loaded page starts clean.
    const bool undo = document()->isUndoRedoEnabled();
    document()->setUndoRedoEnabled(false);
    setupDocument();
    document()->setUndoRedoEnabled(undo);
    document()->setModified(false);
    QTextCursor c(document());
    c.movePosition(QTextCursor::Start);
    setTextCursor(c);
    // -1 matches no style number, so updateCurrentStyles emits both signals even when the new
    // page's numbers equal the old ones.
    m_textStyle = m_paraStyle = -1;
    setPageColor(m_page->backgroundColor());
    updateCurrentStyles();
    viewport()->update();
    emit stateChanged();
}

void RichEdit::storePage(QByteArray &content, QString &styleText) const
{
    m_page->compactStoredForm(content, styleText);
}

void RichEdit::stylesChanged()
{
    // Style numbers may now stand for different styles, so the cached numbers are reset as in
    // pageReset to force both signals.
    m_page->applyStyles();
    m_textStyle = m_paraStyle = -1;
    updateCurrentStyles();
    viewport()->update();
}

int RichEdit::currentTextStyle() const
{
    return m_page->textStyleAt(textCursor());
}

int RichEdit::currentParaStyle() const
{
    return m_page->paraStyleAt(textCursor());
}

QList<int> RichEdit::selectedTextStyles() const
{
    return m_page->selectedTextStyles(textCursor());
}

QList<int> RichEdit::selectedParaStyles() const
{
    return m_page->selectedParaStyles(textCursor());
}

// The style signals go out only on a change, while stateChanged goes out on every call, so actions
// always re-read their state.
void RichEdit::updateCurrentStyles()
{
    const int t = currentTextStyle(), p = currentParaStyle();
    if (t != m_textStyle) {
        m_textStyle = t;
        emit currentTextStyleChanged(t);
    }
    if (p != m_paraStyle) {
        m_paraStyle = p;
        emit currentParaStyleChanged(p);
    }
    emit stateChanged();
}

void RichEdit::applyTextStyle(int styleNo)
{
    QTextCursor c = textCursor();
    // The mapper ignores the old number, so every run of the selection gets styleNo. The cursor is
    // handed back so the widget's caret takes what the page did with it.
    m_page->mapTextStyles(c, [styleNo](int) { return styleNo; });
    setTextCursor(c);
    updateCurrentStyles();
}

void RichEdit::applyParaStyle(int paraNo)
{
    QTextCursor c = textCursor();
    m_page->mapParaStyles(c, [paraNo](int) { return paraNo; });
    // The paragraph cursor is not handed back. The repaint is needed because paintEvent draws
    // paragraph boxes and list markers outside the text layout.
    updateCurrentStyles();
    viewport()->update();
}

void RichEdit::changeTextStyle(const std::function<void(TextStyle &)> &change)
{
    QTextCursor c = textCursor();
    // derived caches one new style per source style. For runs in styles 3, 5 and 3,
    // deriveTextStyle is called twice, for 3 and 5, and both runs of 3 get the same derived
    // number.
    QHash<int, int> derived;
    m_page->mapTextStyles(c, [&](int no) {
        auto it = derived.constFind(no);
        if (it != derived.constEnd())
            return it.value();
        const int d = m_page->deriveTextStyle(no, change);
        derived.insert(no, d);
        return d;
    });
    setTextCursor(c);
    updateCurrentStyles();
}

void RichEdit::changeParaStyle(const std::function<void(ParaStyle &)> &change)
{
    QTextCursor c = textCursor();
    // The same per-style cache as in changeTextStyle, here for paragraph styles.
    QHash<int, int> derived;
    m_page->mapParaStyles(c, [&](int no) {
        auto it = derived.constFind(no);
        if (it != derived.constEnd())
            return it.value();
        const int d = m_page->deriveParaStyle(no, change);
        derived.insert(no, d);
        return d;
    });
    updateCurrentStyles();
    viewport()->update();
}

void RichEdit::insertItems(const RichItemList &items)
{
    QTextCursor c = textCursor();
    m_page->insertItemsAt(c, items);
    setTextCursor(c);
    ensureCursorVisible();
}

void RichEdit::insertPicture(const QImage &image, const QString &name)
{
    if (image.isNull())
        return;
    QTextCursor c = textCursor();
    RichItem item = RichItem::picture(image, name);
    // A picture wider than the page's text area is shown scaled to it.
    const int maxWidth = PageWidth - 2 * PageMargin;
    // The text area is 794 - 2 * 96 = 602 pixels. A 1204 by 800 picture becomes 602 by 400; a 5000
    // by 4 one would compute a height of 0 and is kept at 1 pixel.
    if (image.width() > maxWidth) {
        item.width = maxWidth;
        item.height = std::max(1, image.height() * maxWidth / image.width());
    }
    m_page->insertItem(c, item);
    setTextCursor(c);
}

void RichEdit::insertHyperlink(const QString &text, const QString &href)
{
    QTextCursor c = textCursor();
    c.beginEditBlock();
    // The style is read before the selection is removed, so the link takes the style of the
    // replaced text. With no text given, the address itself is shown.
    const int style = m_page->textStyleAt(c);
    c.removeSelectedText();
    RichItem item = RichItem::textItem(text.isEmpty() ? href : text, style);
    item.href = href;
    m_page->insertItem(c, item);
    // What is typed next is no longer part of the link.
    QTextCharFormat plain = c.charFormat();
    plain.setAnchor(false);
    plain.setAnchorHref(QString());
    c.setCharFormat(plain);
    c.endEditBlock();
    setTextCursor(c);
}

void RichEdit::insertHorizontalLine()
{
    RichItem line;
    line.kind = RichItemKind::HorizontalLine;
    // The line goes between two empty text items in the current text and paragraph styles.
    insertItems({RichItem::textItem(QString(), currentTextStyle(), true, currentParaStyle()), line,
                 RichItem::textItem(QString(), currentTextStyle(), true, currentParaStyle())});
}

void RichEdit::insertTable(int rows, int cols, const RichTableFormat &format)
{
    // Out-of-range sizes are pulled into range, not refused: 0 rows becomes 1, and 80 columns
    // becomes 63.
    rows = std::clamp(rows, 1, 500);
    cols = std::clamp(cols, 1, 63);
    RichItem t = RichItem::table(rows, cols);
    t.tableFormat = format;
    for (RichCell &cell : t.cells)
        cell.items = {RichItem::textItem(QString(), currentTextStyle(), true, currentParaStyle())};
    QTextCursor c = textCursor();
    c.beginEditBlock();
    // A block's length counts its separator, so an empty paragraph has length 1. The table gets a
    // fresh paragraph only when the caret is inside text and not at its start.
    if (c.block().length() > 1 && !c.atBlockStart())
        c.insertBlock();
    // insertItems works on the widget's caret, so the cursor holding the edit block is handed over
    // first and read back afterwards.
    setTextCursor(c);
    insertItems({t});
    // The caret ends just after the inserted table: a table whose last position is 40 matches a
    // caret at 41 or 42, and its first cell then gets the caret. Only tables directly in the root
    // frame are searched.
    c = textCursor();
    c.endEditBlock();
    // The caret goes to the first cell.
    for (QTextFrame *f : document()->rootFrame()->childFrames())
        if (auto *tab = qobject_cast<QTextTable *>(f))
            if (tab->lastPosition() < c.position() && tab->lastPosition() + 2 >= c.position()) {
                setTextCursor(tab->cellAt(0, 0).firstCursorPosition());
                break;
            }
}

void RichEdit::insertPageBreak()
{
    // The selection is removed, and a new paragraph starts unless the caret is already at the
    // start of one. That paragraph breaks before itself, so the text after the caret begins a new
    // page.
    QTextCursor c = textCursor();
    c.beginEditBlock();
    c.removeSelectedText();
    if (!c.atBlockStart())
        c.insertBlock();
    QTextBlockFormat bf = c.blockFormat();
    bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    c.setBlockFormat(bf);
    c.endEditBlock();
    setTextCursor(c);
    emit stateChanged();
}

bool RichEdit::canRemovePageBreak() const
{
    // Only the break-before flag counts; a break after a paragraph is not reported.
    return textCursor().blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
}

void RichEdit::removePageBreak()
{
    QTextCursor c = textCursor();
    QTextBlockFormat bf = c.blockFormat();
    // Auto drops every break flag of the paragraph, not only the break before it.
    bf.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
    c.setBlockFormat(bf);
    emit stateChanged();
}

QString RichEdit::hyperlinkAt() const
{
    // A cursor's character format is that of the character before it. At the first character of a
    // link, the next character is therefore checked as well; at a paragraph end there is none to
    // check.
    QTextCursor c = textCursor();
    QTextCharFormat f = c.charFormat();
    if (!f.isAnchor() && !c.atBlockEnd()) {
        c.movePosition(QTextCursor::NextCharacter);
        f = c.charFormat();
    }
    return f.isAnchor() ? f.anchorHref() : QString();
}

bool RichEdit::detectHyperlink()
{
    QTextCursor c = textCursor();
    if (c.hasSelection())
        return false;
    const int end = c.position();
    // Only the text of the caret's paragraph before the caret is searched. The pattern is anchored
    // at its end, so the address must end right at the caret.
    const QString before = c.block().text().left(end - c.block().position());
    static const QRegularExpression address(
        QStringLiteral(R"((?:https?://|ftp://|mailto:|www\.)[^\s<>"]+$|[\w.+-]+@[\w-]+\.[\w.-]+$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = address.match(before);
    if (!m.hasMatch())
        return false;
    // Trailing sentence marks are cut: an address followed by ")." keeps neither. A match made
    // only of such marks gives up.
    QString word = m.captured(0);
    // Sentence punctuation after an address is not part of it.
    while (!word.isEmpty() && QStringLiteral(".,;:!?)").contains(word.back()))
        word.chop(1);
    if (word.isEmpty())
        return false;
    const int start = c.block().position() + int(m.capturedStart(0));
    c.setPosition(start);
    c.setPosition(start + int(word.size()), QTextCursor::KeepAnchor);
    // Text that already carries a link is left alone.
    if (c.charFormat().isAnchor())
        return false;
    QString href = word;
    if (href.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        href = QStringLiteral("http://") + href;
    else if (!href.contains(QLatin1String("://")) && !href.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        href = QStringLiteral("mailto:") + href;
    QTextCharFormat f;
    f.setAnchor(true);
    f.setAnchorHref(href);
    c.mergeCharFormat(f);
    // Typing goes on outside the link.
    QTextCursor caret = textCursor();
    // The caret's own format loses the anchor, so the character the key is about to type is plain.
    QTextCharFormat next = caret.charFormat();
    next.setAnchor(false);
    next.setAnchorHref(QString());
    caret.setCharFormat(next);
    setTextCursor(caret);
    return true;
}

void RichEdit::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if ((key == Qt::Key_Space || key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter)
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !isReadOnly()) {
        // Link detection and the key's own handling sit in one edit block, so a single undo takes
        // back both.
        QTextCursor c = textCursor();
        c.beginEditBlock();
        setTextCursor(c);
        detectHyperlink();
        QTextEdit::keyPressEvent(event);
        c.endEditBlock();
        return;
    }
    // Only a plain or shifted Backspace qualifies; any other modifier passes the key on.
    if (key == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier) && !isReadOnly()) {
        // Backspace at the start of a list paragraph ends its list membership. Qt's own
        // handling would keep the list's indent as a block indent the page never stores.
        QTextCursor c = textCursor();
        if (!c.hasSelection() && c.atBlockStart() && c.currentList()) {
            m_page->removeList(c);
            emit stateChanged();
            return;
        }
    }
    QTextEdit::keyPressEvent(event);
}

// ---- clipboard --------------------------------------------------------------

QMimeData *RichEdit::createMimeDataFromSelection() const
{
    // An empty selection gives mime data with no formats at all.
    auto *mime = new QMimeData;
    const QTextCursor c = textCursor();
    const RichItemList items = m_page->selectionItems(c);
    if (items.empty())
        return mime;
    QByteArray own;
    {
        // The inner scope ends the stream before own is handed to the mime data.
        QDataStream out(&own, QIODevice::WriteOnly);
        out << m_page->styles().toStyleText() << EncodeRichItems(items);
    }
    mime->setData(MimeType, own);
    // A throwaway page holding just the selection, with this page's styles, feeds the HTML and
    // text writers.
    RichPage part;
    part.setStyles(m_page->styles());
    part.setItems(items);
    mime->setHtml(RichHtmlWriter::toHtml(part));
    mime->setText(RichTextWriter::toText(part, 0));
    // A single selected picture also goes as an image.
    if (items.size() == 1 && items.front().kind == RichItemKind::Picture)
        mime->setImageData(items.front().image);
    return mime;
}

bool RichEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasFormat(MimeType) || source->hasHtml() || source->hasFormat(QStringLiteral("text/rtf"))
           || source->hasFormat(QStringLiteral("application/rtf")) || source->hasText() || source->hasImage();
}

void RichEdit::insertFromMimeData(const QMimeData *source)
{
    // The richest format offered is picked, in the order own, RTF, HTML, picture, plain text; only
    // the first one found is used.
    const QList<PasteFormat> formats = [&] {
        QList<PasteFormat> f;
        if (source->hasFormat(MimeType)) f << PasteOwn;
        if (source->hasFormat(QStringLiteral("text/rtf")) || source->hasFormat(QStringLiteral("application/rtf"))) f << PasteRtf;
        if (source->hasHtml()) f << PasteHtml;
        if (source->hasImage()) f << PastePicture;
        if (source->hasText()) f << PastePlainText;
        return f;
    }();
    if (!formats.isEmpty())
        pasteFrom(source, formats.first());
}

QList<RichEdit::PasteFormat> RichEdit::pasteFormats() const
{
    QList<PasteFormat> f;
    const QMimeData *source = QGuiApplication::clipboard()->mimeData();
    if (!source)
        return f;
    // For the paste-special list, plain text comes before picture, unlike the order
    // insertFromMimeData uses.
    if (source->hasFormat(MimeType)) f << PasteOwn;
    if (source->hasFormat(QStringLiteral("text/rtf")) || source->hasFormat(QStringLiteral("application/rtf"))) f << PasteRtf;
    if (source->hasHtml()) f << PasteHtml;
    if (source->hasText()) f << PastePlainText;
    if (source->hasImage()) f << PastePicture;
    return f;
}

QString RichEdit::pasteFormatName(PasteFormat format)
{
    switch (format) {
    case PasteOwn: return tr("Rich text with its styles");
    case PasteHtml: return tr("Formatted text (HTML)");
    case PasteRtf: return tr("Rich Text Format (RTF)");
    case PastePlainText: return tr("Unformatted text");
    case PastePicture: return tr("Picture");
    }
    // Reached only for a value outside the enum.
    return {};
}

void RichEdit::pasteAs(PasteFormat format)
{
    if (const QMimeData *source = QGuiApplication::clipboard()->mimeData())
        pasteFrom(source, format);
}

void RichEdit::pasteFrom(const QMimeData *source, PasteFormat format)
{
    RichItemList items;
    RichStyleSheet &sheet = m_page->styles();
    // The current styles are read before anything changes; the HTML and RTF imports use them as
    // the base for what they build.
    const int baseText = currentTextStyle(), basePara = currentParaStyle();
    try {
        switch (format) {
        case PasteOwn: {
            QDataStream in(source->data(MimeType));
            QString styleText;
            QByteArray content;
            in >> styleText >> content;
            // Damaged or short own data pastes nothing.
            if (in.status() != QDataStream::Ok)
                return;
            RichStyleSheet theirs;
            theirs.fromStyleText(styleText);
            items = DecodeRichItems(content);
            // Merging the copied sheet into this one yields the renumbering that remapStyles
            // applies to the pasted items.
            RichPage::remapStyles(items, sheet.merge(theirs));
            break;
        }
        case PasteHtml:
            items = RichImport::fromHtml(source->html(), sheet, baseText, basePara);
            break;
        case PasteRtf: {
            QByteArray rtf = source->data(QStringLiteral("text/rtf"));
            // The RTF is taken from text/rtf, or from application/rtf when that is empty.
            if (rtf.isEmpty())
                rtf = source->data(QStringLiteral("application/rtf"));
            items = RichImport::fromRtf(rtf, sheet, baseText, basePara);
            break;
        }
        case PastePlainText: {
            QTextCursor c = textCursor();
            // Plain text bypasses items and takes the caret's current format.
            c.insertText(source->text());
            setTextCursor(c);
            return;
        }
        case PastePicture:
            // insertPicture ignores a null image, so a picture that cannot be read pastes nothing.
            insertPicture(qvariant_cast<QImage>(source->imageData()));
            return;
        }
    } catch (const std::exception &) {
        // Clipboard data that cannot be read is not pasted.
        return;
    }
    // A single pasted paragraph joins the current one and keeps its style.
    if (!items.empty()) {
        // Pasting one word (none or one paragraph start) makes the first item take the current
        // paragraph style. Two or more paragraphs keep their own styles, and a leading table is
        // never restyled.
        size_t paras = 0;
        for (const RichItem &i : items)
            if (i.paraStart)
                ++paras;
        if (paras <= 1 && !items.front().isTable())
            items.front().paraNo = basePara;
    }
    insertItems(items);
}

// ---- drawing ------------------------------------------------------------------

int RichEdit::pageLeft() const
{
    // In viewport coordinates the page starts at 0 and moves left as the view scrolls right.
    return -horizontalScrollBar()->value();
}

void RichEdit::updatePageGeometry()
{
    // free is the width left beside the page: a 1100-pixel widget with a 17-pixel scroll bar
    // leaves 289, split 144 left and 145 right. A window narrower than the page gives a negative
    // free and both side margins 0. The top margin is a fixed 8.
    const int sb = verticalScrollBar()->isVisible() ? verticalScrollBar()->width() : 0;
    const int free = width() - PageWidth - sb;
    const int side = std::max(0, free / 2);
    setViewportMargins(side, 8, std::max(0, free - side), 0);
}

void RichEdit::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    updatePageGeometry();
}

void RichEdit::setShowGridLines(bool show)
{
    // Setting the same value again does nothing and emits nothing.
    if (m_showGridLines == show)
        return;
    m_showGridLines = show;
    viewport()->update();
    emit stateChanged();
}

void RichEdit::setPageColor(const QColor &color)
{
    // The colour is kept as given, an invalid one included, while the viewport shows white for an
    // invalid one.
    m_pageColor = color;
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Base, color.isValid() ? color : QColor(Qt::white));
    viewport()->setPalette(pal);
    viewport()->update();
}

void RichEdit::setPageBackground(const RichBackground &background)
{
    m_page->setBackground(background);
    setPageColor(background.color);
    // The modified flag is set directly, so the change counts as an edit.
    document()->setModified(true);
    emit stateChanged();
}

void RichEdit::paintEvent(QPaintEvent *event)
{
    {
        // This painter ends before the base class paints the text, since a viewport can have only
        // one active painter. Everything drawn here therefore lies under the text.
        QPainter p(viewport());
        // Painting happens in document coordinates: the translation removes the scroll offset, and
        // clip is the dirty rectangle moved the opposite way.
        const QPointF offset(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
        p.translate(offset);
        const QRectF clip = QRectF(event->rect()).translated(-offset);
        const RichBackground &back = m_page->background();
        if (!back.image.isNull()) {
            // The colour is the viewport's own; the picture goes over it, tiles scrolling
            // with the text and a stretched or centred picture staying with the window.
            p.save();
            p.setClipRect(clip);
            RichBackground picture = back;
            // The colour is cleared so that only the picture is painted over the viewport's own
            // fill.
            picture.color = QColor();
            picture.paint(p, QRectF(viewport()->rect()).translated(-offset), QPointF(0, 0));
            p.restore();
        }
        RichPageRenderer::drawParagraphBoxes(p, *document(), m_page->styles(), clip);
        RichPageRenderer::drawListMarkers(p, *document(), m_page->styles(), clip);
        if (m_showGridLines)
            drawGridLines(p, clip);
    }
    QTextEdit::paintEvent(event);
}

// Depth-first, so tables nested inside other frames are found too, each after its parent.
static void collectTables(QTextFrame *frame, QList<QTextTable *> &out)
{
    for (QTextFrame *child : frame->childFrames()) {
        if (auto *t = qobject_cast<QTextTable *>(child))
            out << t;
        collectTables(child, out);
    }
}

void RichEdit::drawGridLines(QPainter &painter, const QRectF &clip) const
{
    QList<QTextTable *> tables;
    collectTables(document()->rootFrame(), tables);
    const QAbstractTextDocumentLayout *layout = document()->documentLayout();
    painter.save();
    painter.setPen(QPen(QColor(0x9a, 0xa4, 0xb1), 1, Qt::DotLine));
    for (QTextTable *t : std::as_const(tables)) {
        const QTextTableFormat tf = t->format();
        // Only tables without a drawn border get grid lines.
        if (tf.borderStyle() != QTextFrameFormat::BorderStyle_None && tf.border() > 0)
            continue;
        const QRectF tr = layout->frameBoundingRect(t);
        if (!clip.intersects(tr))
            continue;
        const qreal pad = tf.cellPadding();
        for (int r = 0; r < t->rows(); ++r)
            for (int col = 0; col < t->columns(); ++col) {
                const QTextTableCell cell = t->cellAt(r, col);
                // A spanned cell is reported at every grid position it covers, so it is drawn
                // once, at its top-left position.
                if (cell.row() != r || cell.column() != col)
                    continue;
                QRectF rect;
                // A cell's outline is the union of its paragraphs' layout rectangles, widened by
                // the cell padding. A cell with no valid paragraph is skipped.
                for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it)
                    if (it.currentBlock().isValid())
                        rect = rect.united(layout->blockBoundingRect(it.currentBlock()));
                if (rect.isNull())
                    continue;
                painter.drawRect(rect.adjusted(-pad, -pad, pad, pad));
            }
    }
    painter.restore();
}

void RichEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // A menu set through setContextMenu replaces the standard one and opens at the click's
    // position.
    if (m_contextMenu) {
        m_contextMenu->exec(event->globalPos());
        return;
    }
    QTextEdit::contextMenuEvent(event);
}
