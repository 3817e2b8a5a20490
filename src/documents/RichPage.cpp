/*
 * Holds one page as a QTextDocument whose formats carry paragraph, text and list style numbers as
 * custom properties, beside a RichStyleSheet that turns those numbers into visible formatting.
 * Builder writes a flat RichItemList into the document and Reader walks it back into items, so
 * loading, saving, style compaction, page merging and copying a selection all pass through
 * setItems() and items(). Editing commands change style numbers on blocks and runs and re-derive
 * the Qt formats from the sheet, while applyStyles redoes that for the whole page. Filler blocks
 * next to tables are dropped when reading.
 */
#include "RichPage.h"

#include "RichContentCodec.h"
#include "RichFormats.h"
#include "RichListNumbering.h"
#include "RichObjectHandler.h"

#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QTextTable>

using namespace RichFormats;

namespace {

[[maybe_unused]] QTextListFormat::Style qtListStyle(const ListLevel &l)
{
    switch (l.kind) {
    case ListKind::Bullet:
        if (l.bullet == QString(QChar(0x25E6)) || l.bullet == QLatin1String("o"))
            return QTextListFormat::ListCircle;
        if (l.bullet == QString(QChar(0x25AA)) || l.bullet == QString(QChar(0x25A0)))
            return QTextListFormat::ListSquare;
        return QTextListFormat::ListDisc;
    case ListKind::Decimal: return QTextListFormat::ListDecimal;
    case ListKind::LowerAlpha: return QTextListFormat::ListLowerAlpha;
    case ListKind::UpperAlpha: return QTextListFormat::ListUpperAlpha;
    case ListKind::LowerRoman: return QTextListFormat::ListLowerRoman;
    case ListKind::UpperRoman: return QTextListFormat::ListUpperRoman;
    }
    return QTextListFormat::ListDisc;
}

// Markers are drawn by RichPageRenderer::drawListMarkers (start numbers and custom
// bullets that Qt's own list markers cannot show), so Qt draws none.
QTextListFormat listFormat(const RichStyleSheet &sheet, int listNo, int level, int start = -1)
{
    const ListLevel &l = sheet.listStyle(listNo).level(level);
    QTextListFormat f;
    f.setStyle(QTextListFormat::ListStyleUndefined);
    // The document's indent unit is one pixel: the level's own indent, as the writers have it.
    f.setIndent(RichListNumbering::indent(l, level));
    // Prefix and suffix only matter for numbered kinds; bullet levels leave them unset.
    if (l.kind != ListKind::Bullet) {
        f.setNumberPrefix(l.prefix);
        f.setNumberSuffix(l.suffix);
    }
    // Style number, level and explicit start travel in the list format so Reader, applyStyles and
    // the list commands can recover them; ListStart is left out, not set to -1, when the list goes
    // on counting.
    f.setProperty(ListStyleNo, listNo);
    f.setProperty(ListLevelNo, level);
    if (start >= 0)
        f.setProperty(ListStart, start);
    return f;
}

// The page break belongs to the paragraph, not the style: setPageBreakPolicy runs after applyTo,
// so it replaces whatever policy the style set.
QTextBlockFormat blockFormat(const RichStyleSheet &sheet, int paraNo, bool pageBreak)
{
    QTextBlockFormat f;
    sheet.paraStyle(paraNo).applyTo(f);
    f.setProperty(ParaStyleNo, paraNo);
    f.setPageBreakPolicy(pageBreak ? QTextFormat::PageBreak_AlwaysBefore : QTextFormat::PageBreak_Auto);
    return f;
}

// TextStyleNo is always set so Reader can recover the style; an empty href leaves the run without
// an anchor.
QTextCharFormat charFormat(const RichStyleSheet &sheet, int styleNo, const QString &href)
{
    QTextCharFormat f;
    sheet.textStyle(styleNo).applyTo(f);
    f.setProperty(TextStyleNo, styleNo);
    if (!href.isEmpty()) {
        f.setAnchor(true);
        f.setAnchorHref(href);
    }
    return f;
}

// Holds every field that Reader::readObject reads back, so the two must stay in step. Any kind
// other than picture or marker becomes a checkpoint.
QTextCharFormat objectFormat(const RichItem &item)
{
    QTextCharFormat f;
    switch (item.kind) {
    case RichItemKind::Picture:
        f.setObjectType(PictureObject);
        f.setProperty(PictureImage, item.image);
        f.setProperty(PictureName, item.text);
        f.setProperty(PictureWidth, item.width);
        f.setProperty(PictureHeight, item.height);
        if (!item.href.isEmpty()) {
            f.setAnchor(true);
            f.setAnchorHref(item.href);
        }
        break;
    case RichItemKind::Marker:
        f.setObjectType(MarkerObject);
        f.setProperty(MarkerType, int(item.marker.DivType));
        f.setProperty(MarkerMilestone, item.marker.Milestone);
        f.setProperty(MarkerCaption, item.marker.Caption);
        f.setProperty(MarkerHeight, item.marker.Height);
        f.setVerticalAlignment(QTextCharFormat::AlignMiddle);
        break;
    default:
        f.setObjectType(CheckpointObject);
        f.setProperty(CheckpointName, item.text);
        break;
    }
    return f;
}

// The char format of a table cell's first block is the cell's own format (spans,
// background): there the style's properties are merged in, never replaced.
int firstCellPosition(const QTextCursor &c)
{
    // Outside a table this returns -1, which no block position equals, so callers comparing a
    // position with it get false.
    if (auto *t = qobject_cast<QTextTable *>(c.currentFrame()))
        return t->cellAt(c.position()).firstPosition();
    return -1;
}

// Clearing the background before the merge keeps the cell's own background, stored in the same
// format, from being overwritten by the style's.
void setBlockCharFormat(QTextCursor &c, QTextCharFormat f, bool cellStart)
{
    if (cellStart) {
        f.clearBackground();
        c.mergeBlockCharFormat(f);
    } else {
        c.setBlockCharFormat(f);
    }
}

// Writes an item list into the container whose current (fresh, empty) block holds the cursor.
class Builder
{
public:
    explicit Builder(const RichStyleSheet &sheet) : m_sheet(sheet) {}

    // fresh is true while the cursor's block is still unused, so the next paragraph reformats that
    // block instead of inserting one. It is set again after a table, because the cursor then sits
    // in the new empty block after it.
    void build(QTextCursor &c, const RichItemList &items, bool inCell = false)
    {
        bool fresh = true;
        // In the cell's first block (whose char format is the cell's format). Tracked
        // here because table geometry is not updated inside an edit block.
        bool cellStart = inCell;
        QHash<QPair<int, int>, QTextList *> lists;
        for (const RichItem &item : items) {
            if (item.kind == RichItemKind::Table) {
                // A table inserted at an unused block leaves that block empty before the table;
                // marking it filler lets Reader drop it.
                if (fresh) {
                    QTextBlockFormat filler = c.blockFormat();
                    filler.setProperty(FillerBlock, true);
                    c.setBlockFormat(filler);
                }
                buildTable(c, item);
                // The block after the table is marked filler too. The next paragraph reuses it,
                // replacing the format; if nothing follows, it stays an empty filler that Reader
                // drops.
                QTextBlockFormat filler;
                filler.setProperty(FillerBlock, true);
                c.setBlockFormat(filler);
                fresh = true;
                cellStart = false;
                continue;
            }
            // A horizontal line is a paragraph of its own that carries the ruler property, with
            // text style 0 for its char format.
            if (item.kind == RichItemKind::HorizontalLine) {
                QTextBlockFormat bf = blockFormat(m_sheet, item.paraNo, item.pageBreakBefore);
                bf.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth, QTextLength(QTextLength::PercentageLength, 100));
                if (fresh) {
                    c.setBlockFormat(bf);
                } else {
                    c.insertBlock(bf, charFormat(m_sheet, 0, {}));
                    cellStart = false;
                }
                fresh = false;
                continue;
            }
            // A paragraph opens on paraStart or whenever the block is unused, so the first item of
            // a page or cell sets the formats even without paraStart. The block char format takes
            // the first text item's style (0 for other items), which keeps an empty paragraph's
            // style readable.
            if (item.paraStart || fresh) {
                const QTextBlockFormat bf = blockFormat(m_sheet, item.paraNo, item.pageBreakBefore);
                const QTextCharFormat cf = charFormat(m_sheet, item.kind == RichItemKind::Text ? item.styleNo : 0, {});
                if (fresh) {
                    c.setBlockFormat(bf);
                    setBlockCharFormat(c, cf, cellStart);
                } else {
                    c.insertBlock(bf, cf);
                    cellStart = false;
                }
                fresh = false;
            }
            switch (item.kind) {
            case RichItemKind::Text: {
                QString t = item.text;
                // Every line break convention becomes Qt's in-paragraph line separator; CRLF is
                // replaced first so it yields one separator, not two. Object replacement and
                // paragraph separators are removed because they would clash with the document's
                // object and block markers.
                t.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
                t.replace(QLatin1Char('\n'), QChar::LineSeparator);
                t.replace(QLatin1Char('\r'), QChar::LineSeparator);
                t.remove(QChar::ObjectReplacementCharacter);
                t.remove(QChar::ParagraphSeparator);
                const QTextCharFormat cf = charFormat(m_sheet, item.styleNo, item.href);
                // Empty text stores its style only in the block char format, which is where Reader
                // looks for an empty paragraph's style.
                if (t.isEmpty())
                    setBlockCharFormat(c, cf, cellStart);
                else
                    c.insertText(t, cf);
                break;
            }
            case RichItemKind::ListMarker: {
                // Lists are keyed by style number and level, so one level of one list style shares
                // one QTextList; an explicit start always opens a new list, which records the
                // start.
                const QPair<int, int> key(item.listNo, item.listLevel);
                QTextList *list = item.listStart >= 0 ? nullptr : lists.value(key);
                if (list)
                    list->add(c.block());
                else
                    lists.insert(key, c.createList(listFormat(m_sheet, item.listNo, item.listLevel, item.listStart)));
                // Deeper levels start anew below this paragraph.
                for (auto it = lists.begin(); it != lists.end();)
                    it = it.key().first == item.listNo && it.key().second > item.listLevel ? lists.erase(it) : std::next(it);
                break;
            }
            default:
                // Pictures, markers and checkpoints each take one object replacement character
                // whose format holds all their data.
                c.insertText(QString(QChar::ObjectReplacementCharacter), objectFormat(item));
                break;
            }
        }
    }

private:
    // Merges run in a first pass over all cells before any content is written, so cellAt in the
    // second pass finds the merged cells. Spans are clipped to the table: rowSpan 3 at row 2 of 4
    // rows merges 2 rows.
    void buildTable(QTextCursor &c, const RichItem &item)
    {
        const RichTableFormat &tf = item.tableFormat;
        QTextTableFormat f;
        f.setBorder(tf.borderWidth);
        f.setBorderBrush(tf.borderColor);
        // A border width of zero means no border at all, not a solid border of width zero.
        f.setBorderStyle(tf.borderWidth > 0 ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_None);
        f.setBorderCollapse(true);
        f.setCellPadding(tf.cellPadding);
        f.setCellSpacing(tf.cellSpacing);
        if (tf.widthPercent > 0)
            f.setWidth(QTextLength(QTextLength::PercentageLength, tf.widthPercent));
        if (tf.background.isValid())
            f.setBackground(tf.background);
        // Column widths apply only when there is exactly one per column; a width of 0 becomes a
        // default QTextLength, leaving that column unconstrained.
        if (tf.columnWidths.size() == item.cols) {
            QList<QTextLength> widths;
            for (int w : tf.columnWidths)
                widths << (w > 0 ? QTextLength(QTextLength::PercentageLength, w) : QTextLength());
            f.setColumnWidthConstraints(widths);
        }
        QTextTable *table = c.insertTable(item.rows, item.cols, f);
        for (const RichCell &cell : item.cells) {
            // Cells outside the table's rows and columns are skipped in both passes.
            if (cell.row < 0 || cell.col < 0 || cell.row >= item.rows || cell.col >= item.cols)
                continue;
            if (cell.rowSpan > 1 || cell.colSpan > 1)
                table->mergeCells(cell.row, cell.col, std::min(cell.rowSpan, item.rows - cell.row),
                                  std::min(cell.colSpan, item.cols - cell.col));
        }
        for (const RichCell &cell : item.cells) {
            if (cell.row < 0 || cell.col < 0 || cell.row >= item.rows || cell.col >= item.cols)
                continue;
            QTextTableCell qc = table->cellAt(cell.row, cell.col);
            QTextTableCellFormat cf = qc.format().toTableCellFormat();
            if (cell.background.isValid())
                cf.setBackground(cell.background);
            // Top is the fallback, so any vAlign other than Middle, Bottom or Default maps to
            // AlignTop. Default maps to AlignNormal, which readTable reads back as Default.
            cf.setVerticalAlignment(cell.vAlign == CellVAlign::Middle   ? QTextCharFormat::AlignMiddle
                                    : cell.vAlign == CellVAlign::Bottom ? QTextCharFormat::AlignBottom
                                    : cell.vAlign == CellVAlign::Default ? QTextCharFormat::AlignNormal
                                                                        : QTextCharFormat::AlignTop);
            // A negative borders value leaves the cell's border properties as they are.
            if (cell.borders >= 0)
                SetCellBorders(cf, cell.borders, tf);
            qc.setFormat(cf);
            QTextCursor cc = qc.firstCursorPosition();
            // Cell content is built recursively with inCell set, so its first paragraph merges
            // into the cell's own char format instead of replacing it.
            build(cc, cell.items, true);
        }
        // Continues in the block right after the table.
        c.setPosition(table->lastPosition() + 1);
    }

    const RichStyleSheet &m_sheet;
};

// Reads a document or a cell back into items. m_lists remembers the last QTextList seen for each
// list style and level, which is how a restart is told apart from a continued list.
class Reader
{
public:
    RichItemList read(QTextFrame::iterator it)
    {
        // The two callbacks handle tables and blocks; readTable calls read again for every cell,
        // and the cells share the same m_lists.
        return RichFormats::readFrame(
            it, [this](QTextTable *t) { return readTable(t); },
            [this](const QTextBlock &b, RichItemList &out) { readBlock(b, out); });
    }

private:
    void readBlock(const QTextBlock &block, RichItemList &out)
    {
        const QTextBlockFormat bf = block.blockFormat();
        // Empty filler blocks are dropped; a filler block that holds text is read as a normal
        // paragraph.
        if (bf.boolProperty(FillerBlock) && block.length() <= 1)
            return;
        const size_t first = out.size();
        // A ruler paragraph yields only its line item; no text in that block is read.
        if (bf.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)) {
            RichItem h;
            h.kind = RichItemKind::HorizontalLine;
            h.paraNo = bf.intProperty(ParaStyleNo);
            h.pageBreakBefore = bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
            out.push_back(h);
            return;
        }
        if (QTextList *list = block.textList()) {
            const QTextListFormat lf = list->format();
            // The marker item goes before the paragraph's content, so it becomes the paragraph's
            // start below. Example: a second separate list of the same style and level with no
            // ListStart is read with listStart 1.
            RichItem m = RichItem::listMarker(lf.intProperty(ListStyleNo), lf.intProperty(ListLevelNo));
            const QPair<int, int> key(m.listNo, m.listLevel);
            if (m_lists.value(key) != list) {
                // Another list than the last one of this style and level: a restart,
                // unless a paragraph of a higher level ended the deeper list anyway.
                if (lf.hasProperty(ListStart))
                    m.listStart = lf.intProperty(ListStart);
                else if (m_lists.contains(key))
                    m.listStart = 1;
                m_lists.insert(key, list);
            }
            // As in Builder, a paragraph forgets the deeper lists of its style, so a deeper list
            // after it is read without a start number.
            for (auto it = m_lists.begin(); it != m_lists.end();)
                it = it.key().first == m.listNo && it.key().second > m.listLevel ? m_lists.erase(it) : std::next(it);
            out.push_back(m);
        }
        for (QTextBlock::iterator fi = block.begin(); !fi.atEnd(); ++fi) {
            const QTextFragment frag = fi.fragment();
            if (!frag.isValid())
                continue;
            const QTextCharFormat cf = frag.charFormat();
            const QString text = frag.text();
            // Adjacent objects with an identical format can share one fragment, so one item is
            // read per replacement character.
            if (cf.objectType() != 0) {
                for (int k = 0; k < text.size(); ++k)
                    if (text[k] == QChar::ObjectReplacementCharacter)
                        out.push_back(readObject(cf));
                continue;
            }
            // A run without TextStyleNo reads as style 0, because intProperty gives 0 for a
            // missing property.
            RichItem item = RichItem::textItem(text, cf.intProperty(TextStyleNo));
            // Turns line separators back into '\n', the reverse of Builder.
            item.text.replace(QChar::LineSeparator, QLatin1Char('\n'));
            if (cf.isAnchor())
                item.href = cf.anchorHref();
            out.push_back(std::move(item));
        }
        // A paragraph with no content still yields an empty text item carrying the block char
        // format's style, so the paragraph and its style survive the round trip.
        if (out.size() == first)
            out.push_back(RichItem::textItem(QString(), block.charFormat().intProperty(TextStyleNo)));
        // Exactly the first item of the block gets paraStart and the paragraph's fields; every
        // later item has paraStart cleared.
        RichItem &start = out[first];
        start.paraStart = true;
        start.paraNo = bf.intProperty(ParaStyleNo);
        start.pageBreakBefore = bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
        for (size_t k = first + 1; k < out.size(); ++k)
            out[k].paraStart = false;
    }

    // Any unknown object type is read as a checkpoint, and a marker without a height gets 16, as
    // in RichObjectHandler.
    RichItem readObject(const QTextCharFormat &f)
    {
        RichItem item;
        item.paraStart = false;
        switch (f.objectType()) {
        case PictureObject:
            item.kind = RichItemKind::Picture;
            item.image = f.property(PictureImage).value<QImage>();
            item.text = f.stringProperty(PictureName);
            item.width = f.intProperty(PictureWidth);
            item.height = f.intProperty(PictureHeight);
            if (f.isAnchor())
                item.href = f.anchorHref();
            break;
        case MarkerObject:
            item.kind = RichItemKind::Marker;
            item.marker.DivType = f.intProperty(MarkerType) == dtClose ? dtClose : dtOpen;
            item.marker.Milestone = f.stringProperty(MarkerMilestone);
            item.marker.Caption = f.stringProperty(MarkerCaption);
            item.marker.Height = f.hasProperty(MarkerHeight) ? f.intProperty(MarkerHeight) : 16;
            break;
        default:
            item.kind = RichItemKind::Checkpoint;
            item.text = f.stringProperty(CheckpointName);
            break;
        }
        return item;
    }

    QHash<QPair<int, int>, QTextList *> m_lists;

    RichItem readTable(QTextTable *table)
    {
        RichItem item;
        item.kind = RichItemKind::Table;
        item.paraStart = true;
        item.rows = table->rows();
        item.cols = table->columns();
        const QTextTableFormat f = table->format();
        RichTableFormat &tf = item.tableFormat;
        // A border whose style is none reads as width 0, the reverse of buildTable.
        tf.borderWidth = f.borderStyle() == QTextFrameFormat::BorderStyle_None ? 0 : int(f.border());
        tf.borderColor = f.borderBrush().color();
        tf.cellPadding = int(f.cellPadding());
        tf.cellSpacing = int(f.cellSpacing());
        // Only percentage widths round-trip; any other length type reads as 0.
        tf.widthPercent = f.width().type() == QTextLength::PercentageLength ? int(f.width().rawValue()) : 0;
        tf.background = f.background().style() == Qt::NoBrush ? QColor() : f.background().color();
        const QList<QTextLength> widths = f.columnWidthConstraints();
        if (widths.size() == item.cols) {
            for (const QTextLength &w : widths)
                tf.columnWidths << (w.type() == QTextLength::PercentageLength ? qRound(w.rawValue()) : 0);
            // All-zero column widths are dropped; buildTable would give every column a default,
            // unconstrained width for them anyway.
            if (std::all_of(tf.columnWidths.begin(), tf.columnWidths.end(), [](int w) { return w == 0; }))
                tf.columnWidths.clear();
        }
        for (int r = 0; r < item.rows; ++r)
            for (int c = 0; c < item.cols; ++c) {
                const QTextTableCell qc = table->cellAt(r, c);
                // Only each cell's top-left position is read: at a covered position, cellAt
                // returns the spanning cell, whose row or column differs.
                if (qc.row() != r || qc.column() != c)
                    continue;
                RichCell cell;
                cell.row = r;
                cell.col = c;
                cell.rowSpan = qc.rowSpan();
                cell.colSpan = qc.columnSpan();
                const QTextCharFormat cf = qc.format();
                cell.background = cf.background().style() == Qt::NoBrush ? QColor() : cf.background().color();
                cell.vAlign = cf.verticalAlignment() == QTextCharFormat::AlignMiddle   ? CellVAlign::Middle
                              : cf.verticalAlignment() == QTextCharFormat::AlignBottom ? CellVAlign::Bottom
                              : cf.verticalAlignment() == QTextCharFormat::AlignTop    ? CellVAlign::Top
                                                                                       : CellVAlign::Default;
                if (cf.hasProperty(CellBorders))
                    cell.borders = cf.intProperty(CellBorders);
                cell.items = read(qc.begin());
                // An empty cell gets one empty text item, so every cell holds at least one item.
                if (cell.items.empty())
                    cell.items.push_back(RichItem::textItem(QString(), 0, true));
                item.cells.push_back(std::move(cell));
            }
        return item;
    }
};

} // namespace

// Installs the object handler before clear() builds the first empty paragraph from m_styles, so
// the document holds a paragraph from the start.
RichPage::RichPage() : m_doc(std::make_unique<QTextDocument>())
{
    m_doc->setUndoRedoEnabled(true);
    m_doc->setIndentWidth(1);      // list indents are in pixels (see listFormat)
    RichObjectHandler::install(m_doc.get());
    clear();
}

RichPage::~RichPage() = default;

void RichPage::setStyles(const RichStyleSheet &styles)
{
    m_styles = styles;
    applyStyles();
}

// Rebuilds every block's and text run's format from its stored style numbers, keeping what no
// style holds: filler flag, indent, list membership, ruler and page break. Objects keep their
// formats. All of it runs in one edit block, so it undoes as a single step; box margins are
// updated afterwards because they depend on the new styles.
void RichPage::applyStyles()
{
    QTextCursor c(m_doc.get());
    c.beginEditBlock();
    QSet<QTextList *> lists;
    for (QTextBlock b = m_doc->begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat old = b.blockFormat();
        QTextBlockFormat bf = blockFormat(m_styles, old.intProperty(ParaStyleNo),
                                          old.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
        if (old.boolProperty(FillerBlock))
            bf.setProperty(FillerBlock, true);
        if (old.hasProperty(QTextFormat::BlockIndent))
            bf.setIndent(old.indent());
        if (old.objectIndex() >= 0)
            bf.setObjectIndex(old.objectIndex());   // list membership
        if (old.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth))
            bf.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth, old.property(QTextFormat::BlockTrailingHorizontalRulerWidth));
        c.setPosition(b.position());
        c.setBlockFormat(bf);
        // The block char format is merged, not set, in a cell's first block, since that is also
        // the cell's format.
        setBlockCharFormat(c, charFormat(m_styles, b.charFormat().intProperty(TextStyleNo), {}),
                           b.position() == firstCellPosition(c));
        if (QTextList *l = b.textList())
            lists.insert(l);
        for (QTextBlock::iterator fi = b.begin(); !fi.atEnd(); ++fi) {
            const QTextFragment frag = fi.fragment();
            const QTextCharFormat cf = frag.charFormat();
            if (cf.objectType() != 0)
                continue;
            const QTextCharFormat nf =
                charFormat(m_styles, cf.intProperty(TextStyleNo), cf.isAnchor() ? cf.anchorHref() : QString());
            c.setPosition(frag.position());
            c.setPosition(frag.position() + frag.length(), QTextCursor::KeepAnchor);
            c.setCharFormat(nf);
        }
    }
    // Many blocks share one list, so lists are collected in a set and each format is rewritten
    // once from its stored style, level and start.
    for (QTextList *l : std::as_const(lists))
        l->setFormat(listFormat(m_styles, l->format().intProperty(ListStyleNo), l->format().intProperty(ListLevelNo),
                                l->format().hasProperty(ListStart) ? l->format().intProperty(ListStart) : -1));
    c.endEditBlock();
    updateParagraphBoxes();
}

// For each boxed paragraph (fillers excepted), a probe format gets the margins that applyTo gives
// for the results of joinsPreviousBox and joinsNextBox. They are merged in only where they differ,
// so unchanged blocks are not touched. No edit block is opened here; callers run it after their
// bulk changes.
void RichPage::updateParagraphBoxes()
{
    QTextCursor c(m_doc.get());
    for (QTextBlock b = m_doc->begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat bf = b.blockFormat();
        const ParaStyle &ps = m_styles.paraStyle(bf.intProperty(ParaStyleNo));
        if (!ps.hasBox() || bf.boolProperty(FillerBlock))
            continue;
        QTextBlockFormat probe;
        ps.applyTo(probe, joinsPreviousBox(b), joinsNextBox(b));
        if (probe.topMargin() == bf.topMargin() && probe.bottomMargin() == bf.bottomMargin())
            continue;
        QTextBlockFormat margins;
        margins.setTopMargin(probe.topMargin());
        margins.setBottomMargin(probe.bottomMargin());
        c.setPosition(b.position());
        c.mergeBlockFormat(margins);
    }
}

RichItemList RichPage::items() const
{
    // A fresh Reader per call, so list restart tracking starts empty for each read.
    return Reader().read(m_doc->rootFrame()->begin());
}

// Rebuilding is not an undoable step: undo recording is off while building and its earlier setting
// is restored after, and the page ends marked unmodified.
void RichPage::setItems(const RichItemList &items)
{
    const bool undo = m_doc->isUndoRedoEnabled();
    m_doc->setUndoRedoEnabled(false);
    // Built without a layout: switching it back on lays the new page out once, from the
    // top and in steps, at the width of whoever shows it (not at the document's own
    // unlimited width first).
    const bool layout = m_doc->isLayoutEnabled();
    m_doc->setLayoutEnabled(false);
    m_doc->clear();
    QTextCursor c(m_doc.get());
    c.beginEditBlock();
    Builder(m_styles).build(c, items);
    // An empty list still leaves the one block with paragraph and text style 0.
    if (items.empty()) {
        c.setBlockFormat(blockFormat(m_styles, 0, false));
        c.setBlockCharFormat(charFormat(m_styles, 0, {}));
    }
    c.endEditBlock();
    // Box margins are set before layout is switched back on, so the first layout already sees
    // them.
    updateParagraphBoxes();
    m_doc->setLayoutEnabled(layout);
    m_doc->setUndoRedoEnabled(undo);
    m_doc->setModified(false);
}

void RichPage::clear()
{
    setItems({});
}

bool RichPage::isEmpty() const
{
    // Any text, object or table takes characters; only a lone empty paragraph needs a closer look.
    if (m_doc->characterCount() > 1)
        return false;
    const RichItemList list = items();
    // Empty means no items or one empty text item. A lone empty list paragraph reads as one
    // ListMarker item, so it counts as content.
    return list.empty() || (list.size() == 1 && list[0].kind == RichItemKind::Text && list[0].text.isEmpty());
}

// Recurses into table cells. A paragraph style counts only where an item starts a paragraph, and a
// text style only for text items, so other items' styleNo is ignored.
void RichPage::collectUsedStyles(const RichItemList &items, QSet<int> &text, QSet<int> &para, QSet<int> &list)
{
    for (const RichItem &i : items) {
        if (i.paraStart)
            para.insert(i.paraNo);
        if (i.kind == RichItemKind::Text)
            text.insert(i.styleNo);
        if (i.kind == RichItemKind::ListMarker)
            list.insert(i.listNo);
        for (const RichCell &cell : i.cells)
            collectUsedStyles(cell.items, text, para, list);
    }
}

// Unlike collectUsedStyles, paraNo is mapped on every item, not only on paragraph starts.
void RichPage::remapStyles(RichItemList &items, const StyleMapping &m)
{
    for (RichItem &i : items) {
        i.paraNo = m.mapPara(i.paraNo);
        if (i.kind == RichItemKind::Text)
            i.styleNo = m.mapText(i.styleNo);
        if (i.kind == RichItemKind::ListMarker)
            i.listNo = m.mapList(i.listNo);
        for (RichCell &cell : i.cells)
            remapStyles(cell.items, m);
    }
}

// Reads the items, shrinks the sheet to the styles in use, renumbers the items to the new indices
// and rebuilds the page, which ends marked unmodified.
void RichPage::removeUnusedStyles()
{
    RichItemList list = items();
    QSet<int> t, p, l;
    collectUsedStyles(list, t, p, l);
    const StyleMapping m = m_styles.removeUnused(t, p, l);
    remapStyles(list, m);
    setItems(list);
}

// Does the same as removeUnusedStyles on a copy of the sheet, so the page itself stays unchanged;
// a page that stores nothing gives empty content and style text.
void RichPage::compactStoredForm(QByteArray &content, QString &styleText) const
{
    if (storesNothing()) {
        content.clear();
        styleText.clear();
        return;
    }
    RichItemList list = items();
    QSet<int> t, p, l;
    collectUsedStyles(list, t, p, l);
    RichStyleSheet sheet = m_styles;
    remapStyles(list, sheet.removeUnused(t, p, l));
    content = EncodeRichItems(list, m_background);
    styleText = sheet.toStyleText();
}

// Merges the incoming sheet into this page's, renumbers the inserted items to it and splices them
// in. An empty page is replaced rather than kept as a leading empty paragraph.
void RichPage::insertItems(int index, const RichItemList &inserted, const RichStyleSheet &styles)
{
    RichItemList list = items();
    if (isEmpty())
        list.clear();
    RichItemList add = inserted;
    remapStyles(add, m_styles.merge(styles));
    // The inserted run always opens a paragraph, so it never runs into the paragraph before it.
    if (!add.empty())
        add.front().paraStart = true;
    // A negative or too large index appends: with 5 items, index -1 or 7 gives at = 5.
    const size_t at = index < 0 || size_t(index) > list.size() ? list.size() : size_t(index);
    // The item after the inserted run must open its own paragraph.
    if (at < list.size() && !add.empty())
        list[at].paraStart = true;
    list.insert(list.begin() + qsizetype(at), add.begin(), add.end());
    setItems(list);
}

void RichPage::insertPage(int index, const RichPage &other)
{
    // An empty page inserts nothing but still merges its styles into this sheet.
    insertItems(index, other.isEmpty() ? RichItemList{} : other.items(), other.styles());
}

bool RichPage::storesNothing() const
{
    // A background alone is worth keeping.
    return m_background.isEmpty() && isEmpty();
}

QByteArray RichPage::content() const
{
    // A page that stores nothing gives an empty byte array, which load reads back as an empty
    // page.
    if (storesNothing())
        return {};
    return EncodeRichItems(items(), m_background);
}

QString RichPage::styleText() const
{
    if (storesNothing())
        return {};
    return m_styles.toStyleText();
}

void RichPage::load(const QByteArray &content, const QString &styleText)
{
    // Starts from a cleared sheet, so blank style text gives an empty sheet rather than keeping
    // this page's styles; empty content resets the background to a default one.
    RichStyleSheet sheet;
    sheet.clear();
    if (!styleText.trimmed().isEmpty())
        sheet.fromStyleText(styleText);
    RichBackground background;
    const RichItemList list = content.isEmpty() ? RichItemList{} : DecodeRichItems(content, &background);
    m_background = background;
    m_styles = sheet;
    setItems(list);
}

void RichPage::appendPage(const RichPage &other, const QString &checkpoint, bool pageBreak)
{
    // An empty other page adds one empty paragraph, and a sheet without paragraph styles gets a
    // default one, so paraNo 0 resolves.
    const bool wasEmpty = isEmpty();
    RichItemList add = other.isEmpty() ? RichItemList{RichItem::textItem(QString(), 0, true)} : other.items();
    RichStyleSheet styles = other.styles();
    if (styles.paraStyles.isEmpty())
        styles.paraStyles.append(ParaStyle{});
    if (!checkpoint.isEmpty()) {
        RichItem cp = RichItem::checkpoint(checkpoint);
        // Before a table the checkpoint gets a paragraph of its own; otherwise it takes over the
        // first paragraph's start, style and page break, so it sits at the head of that paragraph.
        if (add.front().isTable()) {
            cp.paraStart = true;
            add.insert(add.begin(), cp);
        } else {
            cp.paraStart = true;
            cp.paraNo = add.front().paraNo;
            cp.pageBreakBefore = add.front().pageBreakBefore;
            add.front().paraStart = false;
            add.insert(add.begin(), cp);
        }
    }
    // The break is set only when this page already had content.
    add.front().pageBreakBefore = pageBreak && !wasEmpty;
    // The index is the current item count, so the run is appended; an empty page is replaced by
    // insertItems.
    insertItems(int(items().size()), add, styles);
}

int RichPage::textStyleAt(const QTextCursor &cursor) const
{
    return cursor.charFormat().intProperty(TextStyleNo);
}

int RichPage::paraStyleAt(const QTextCursor &cursor) const
{
    return cursor.blockFormat().intProperty(ParaStyleNo);
}

void RichPage::setTextStyle(QTextCursor &cursor, int styleNo)
{
    // Without a selection only the cursor's format for the next typing changes, and any href is
    // dropped.
    if (!cursor.hasSelection()) {
        cursor.setCharFormat(charFormat(m_styles, styleNo, {}));
        return;
    }
    // Keep hyperlinks and inline objects; only text runs change.
    const int from = cursor.selectionStart(), to = cursor.selectionEnd();
    QTextCursor c(m_doc.get());
    c.beginEditBlock();
    for (QTextBlock b = m_doc->findBlock(from); b.isValid() && b.position() <= to; b = b.next()) {
        for (QTextBlock::iterator fi = b.begin(); !fi.atEnd(); ++fi) {
            const QTextFragment frag = fi.fragment();
            // Fragments are clipped to the selection: a fragment at 10 to 20 with a selection from
            // 15 to 30 changes 15 to 20.
            const int start = std::max(from, frag.position()), end = std::min(to, frag.position() + frag.length());
            if (start >= end || frag.charFormat().objectType() != 0)
                continue;
            const QTextCharFormat old = frag.charFormat();
            c.setPosition(start);
            c.setPosition(end, QTextCursor::KeepAnchor);
            c.setCharFormat(charFormat(m_styles, styleNo, old.isAnchor() ? old.anchorHref() : QString()));
        }
    }
    c.endEditBlock();
}

void RichPage::setParaStyle(QTextCursor &cursor, int paraNo)
{
    // Every block the selection touches is restyled, including one that starts exactly at the
    // selection's end. Page break and list membership carry over.
    const int from = cursor.selectionStart(), to = cursor.selectionEnd();
    QTextCursor c(m_doc.get());
    c.beginEditBlock();
    for (QTextBlock b = m_doc->findBlock(from); b.isValid() && b.position() <= to; b = b.next()) {
        const QTextBlockFormat old = b.blockFormat();
        QTextBlockFormat bf = blockFormat(m_styles, paraNo, old.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
        if (old.objectIndex() >= 0)
            bf.setObjectIndex(old.objectIndex());
        c.setPosition(b.position());
        c.setBlockFormat(bf);
    }
    c.endEditBlock();
    updateParagraphBoxes();
}

// Inserts one inline item at the cursor with formats from this page's sheet; only '\n' is turned
// into a line separator here.
void RichPage::insertItem(QTextCursor &cursor, const RichItem &item)
{
    switch (item.kind) {
    case RichItemKind::Text: {
        QString t = item.text;
        t.replace(QLatin1Char('\n'), QChar::LineSeparator);
        cursor.insertText(t, charFormat(m_styles, item.styleNo, item.href));
        break;
    }
    case RichItemKind::Picture:
    case RichItemKind::Marker:
    case RichItemKind::Checkpoint:
        cursor.insertText(QString(QChar::ObjectReplacementCharacter), objectFormat(item));
        break;
    default:
        break;      // lists and tables are paragraph-level: setItems or the editor's own commands
    }
}

// Selects the one character after position and accepts it only if it is an object replacement
// character with a marker format. With that selection, charFormat gives the format of the selected
// character.
std::optional<TMilestoneDiv> RichPage::markerAt(int position) const
{
    QTextCursor c(m_doc.get());
    c.setPosition(position);
    c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    const QTextCharFormat f = c.charFormat();
    if (c.selectedText() != QString(QChar::ObjectReplacementCharacter) || f.objectType() != MarkerObject)
        return std::nullopt;
    TMilestoneDiv d;
    d.DivType = f.intProperty(MarkerType) == dtClose ? dtClose : dtOpen;
    d.Milestone = f.stringProperty(MarkerMilestone);
    d.Caption = f.stringProperty(MarkerCaption);
    d.Height = f.hasProperty(MarkerHeight) ? f.intProperty(MarkerHeight) : 16;
    return d;
}

// Only rewrites an existing marker: markerAt checks it first, then the same one-character
// selection gets a fresh marker format.
bool RichPage::setMarker(int position, const TMilestoneDiv &marker)
{
    if (!markerAt(position))
        return false;
    QTextCursor c(m_doc.get());
    c.setPosition(position);
    c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    c.setCharFormat(objectFormat(RichItem::markerItem(marker)));
    return true;
}

void RichPage::mapTextStyles(QTextCursor &cursor, const std::function<int(int)> &map)
{
    // Without a selection the next-typing format is remapped; in an empty paragraph the block char
    // format, which holds that paragraph's style, is remapped too.
    if (!cursor.hasSelection()) {
        const QTextCharFormat old = cursor.charFormat();
        const int no = map(old.intProperty(TextStyleNo));
        QTextCharFormat f = charFormat(m_styles, no, old.isAnchor() ? old.anchorHref() : QString());
        if (cursor.block().length() <= 1)
            setBlockCharFormat(cursor, f, cursor.position() == firstCellPosition(cursor));
        // The block keeps the link, but newly typed text does not continue it.
        f.setAnchor(false);
        f.setAnchorHref(QString());
        cursor.setCharFormat(f);
        return;
    }
    const int from = cursor.selectionStart(), to = cursor.selectionEnd();
    QTextCursor c(m_doc.get());
    c.beginEditBlock();
    for (QTextBlock b = m_doc->findBlock(from); b.isValid() && b.position() <= to; b = b.next()) {
        // Only empty blocks that start inside the selection, not at its end.
        if (b.length() <= 1 && b.position() >= from && b.position() < to) {
            // An empty paragraph keeps its style in the block's char format.
            c.setPosition(b.position());
            const int no = map(b.charFormat().intProperty(TextStyleNo));
            setBlockCharFormat(c, charFormat(m_styles, no, {}), b.position() == firstCellPosition(c));
            continue;
        }
        for (QTextBlock::iterator fi = b.begin(); !fi.atEnd(); ++fi) {
            const QTextFragment frag = fi.fragment();
            const int start = std::max(from, frag.position()), end = std::min(to, frag.position() + frag.length());
            if (start >= end || frag.charFormat().objectType() != 0)
                continue;
            const QTextCharFormat old = frag.charFormat();
            const int oldNo = old.intProperty(TextStyleNo), no = map(oldNo);
            // Unchanged runs are skipped unless they lack TextStyleNo: such a run reads as 0 and
            // is rewritten so it carries the property.
            if (no == oldNo && old.hasProperty(TextStyleNo))
                continue;
            c.setPosition(start);
            c.setPosition(end, QTextCursor::KeepAnchor);
            c.setCharFormat(charFormat(m_styles, no, old.isAnchor() ? old.anchorHref() : QString()));
        }
    }
    c.endEditBlock();
}

void RichPage::mapParaStyles(QTextCursor &cursor, const std::function<int(int)> &map)
{
    // Works like setParaStyle but per block through map, skipping empty fillers and unchanged
    // styles and also keeping the indent.
    const int from = cursor.selectionStart(), to = cursor.selectionEnd();
    QTextCursor c(m_doc.get());
    c.beginEditBlock();
    for (QTextBlock b = m_doc->findBlock(from); b.isValid() && b.position() <= to; b = b.next()) {
        const QTextBlockFormat old = b.blockFormat();
        if (old.boolProperty(FillerBlock) && b.length() <= 1)
            continue;
        const int oldNo = old.intProperty(ParaStyleNo), no = map(oldNo);
        if (no == oldNo && old.hasProperty(ParaStyleNo))
            continue;
        QTextBlockFormat bf = blockFormat(m_styles, no, old.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
        if (old.objectIndex() >= 0)
            bf.setObjectIndex(old.objectIndex());
        if (old.hasProperty(QTextFormat::BlockIndent))
            bf.setIndent(old.indent());
        c.setPosition(b.position());
        c.setBlockFormat(bf);
    }
    c.endEditBlock();
    updateParagraphBoxes();
}

// Returns base if the change leaves the format the same. Otherwise it returns an existing style
// with the same name and format, searching standard styles first, or else appends a new
// non-standard style: with 5 styles and no match, the new one gets index 5.
int RichPage::deriveTextStyle(int base, const std::function<void(TextStyle &)> &change)
{
    const TextStyle b = m_styles.textStyle(base);
    TextStyle s = b;
    change(s);
    if (s.sameFormat(b))
        return base;
    for (bool standard : {true, false})
        for (int i = 0; i < m_styles.textStyles.size(); ++i) {
            const TextStyle &t = m_styles.textStyles[i];
            if (t.standard == standard && t.name == s.name && t.sameFormat(s))
                return i;
        }
    s.standard = false;
    m_styles.textStyles.append(s);
    return int(m_styles.textStyles.size()) - 1;
}

// The same lookup as deriveTextStyle, for paragraph styles.
int RichPage::deriveParaStyle(int base, const std::function<void(ParaStyle &)> &change)
{
    const ParaStyle b = m_styles.paraStyle(base);
    ParaStyle s = b;
    change(s);
    if (s.sameFormat(b))
        return base;
    for (bool standard : {true, false})
        for (int i = 0; i < m_styles.paraStyles.size(); ++i) {
            const ParaStyle &t = m_styles.paraStyles[i];
            if (t.standard == standard && t.name == s.name && t.sameFormat(s))
                return i;
        }
    s.standard = false;
    m_styles.paraStyles.append(s);
    return int(m_styles.paraStyles.size()) - 1;
}

// Distinct text styles of the selection in document order, including those of empty paragraphs
// inside it; objects add none. The cursor's style is the fallback, so the list is never empty.
QList<int> RichPage::selectedTextStyles(const QTextCursor &cursor) const
{
    QList<int> out;
    if (!cursor.hasSelection()) {
        out << cursor.charFormat().intProperty(TextStyleNo);
        return out;
    }
    const int from = cursor.selectionStart(), to = cursor.selectionEnd();
    // The end check is strict here: a block starting exactly at the selection's end adds nothing.
    for (QTextBlock b = m_doc->findBlock(from); b.isValid() && b.position() < to; b = b.next()) {
        if (b.length() <= 1 && b.position() >= from) {
            const int no = b.charFormat().intProperty(TextStyleNo);
            if (!out.contains(no))
                out << no;
            continue;
        }
        for (QTextBlock::iterator fi = b.begin(); !fi.atEnd(); ++fi) {
            const QTextFragment frag = fi.fragment();
            if (frag.position() >= to || frag.position() + frag.length() <= from || frag.charFormat().objectType() != 0)
                continue;
            const int no = frag.charFormat().intProperty(TextStyleNo);
            if (!out.contains(no))
                out << no;
        }
    }
    if (out.isEmpty())
        out << cursor.charFormat().intProperty(TextStyleNo);
    return out;
}

// Distinct paragraph styles of the blocks the selection touches, empty fillers skipped; never
// empty.
QList<int> RichPage::selectedParaStyles(const QTextCursor &cursor) const
{
    QList<int> out;
    const int from = cursor.selectionStart(), to = cursor.selectionEnd();
    for (QTextBlock b = m_doc->findBlock(from); b.isValid() && b.position() <= to; b = b.next()) {
        if (b.blockFormat().boolProperty(FillerBlock) && b.length() <= 1)
            continue;
        const int no = b.blockFormat().intProperty(ParaStyleNo);
        if (!out.contains(no))
            out << no;
    }
    if (out.isEmpty())
        out << cursor.blockFormat().intProperty(ParaStyleNo);
    return out;
}

// Copies the selection into a temporary page with the same sheet and reads it back, so copying
// goes through the same Reader as saving.
RichItemList RichPage::selectionItems(const QTextCursor &cursor) const
{
    if (!cursor.hasSelection())
        return {};
    const QTextDocumentFragment fragment(cursor);
    RichPage part;
    part.m_styles = m_styles;
    QTextCursor c(part.m_doc.get());
    c.insertFragment(fragment);
    // The fragment does not carry the format of the block it starts in.
    if (!cursor.hasComplexSelection()) {
        const QTextBlock first = m_doc->findBlock(cursor.selectionStart());
        QTextCursor f(part.m_doc.get());
        QTextBlockFormat bf = first.blockFormat();
        // The object index refers to a list in this document, not in the copy, so it is cleared.
        bf.setObjectIndex(-1);
        f.setBlockFormat(bf);
    }
    return part.items();
}

// Builds the items in a temporary page with this sheet, so their style numbers must already refer
// to it, then pastes the whole page as one fragment at the cursor and recomputes box margins.
void RichPage::insertItemsAt(QTextCursor &cursor, const RichItemList &items)
{
    if (items.empty())
        return;
    RichPage part;
    part.m_styles = m_styles;
    part.setItems(items);
    QTextCursor all(part.m_doc.get());
    all.select(QTextCursor::Document);
    cursor.insertFragment(QTextDocumentFragment(all));
    updateParagraphBoxes();
}

namespace {
// Blocks the selection touches, including one starting exactly at its end, without empty fillers.
QList<QTextBlock> selectedBlocks(QTextDocument *doc, const QTextCursor &cursor)
{
    QList<QTextBlock> out;
    const int from = cursor.selectionStart(), to = cursor.selectionEnd();
    for (QTextBlock b = doc->findBlock(from); b.isValid() && b.position() <= to; b = b.next()) {
        if (b.blockFormat().boolProperty(FillerBlock) && b.length() <= 1)
            continue;
        out << b;
    }
    return out;
}

// Removes the block from its list, then clears the object index and indent from its format; a
// block in no list is left alone.
void leaveList(QTextBlock &b)
{
    if (QTextList *l = b.textList()) {
        l->remove(b);
        QTextCursor c(b);
        QTextBlockFormat f = c.blockFormat();
        f.setObjectIndex(-1);
        f.setIndent(0);
        c.setBlockFormat(f);
    }
}

// The last list of that style and level above block that a new paragraph would number
// on from: none once a paragraph of a higher level of that style comes between.
QTextList *neighbourList(const QTextBlock &block, int listNo, int level)
{
    // Non-list blocks and lists of other styles are passed over; they do not end the search.
    for (QTextBlock b = block.previous(); b.isValid(); b = b.previous()) {
        QTextList *l = b.textList();
        if (!l || l->format().intProperty(ListStyleNo) != listNo)
            continue;
        const int lv = l->format().intProperty(ListLevelNo);
        if (lv == level)
            return l;
        if (lv < level)
            return nullptr;     // a higher level paragraph ends the deeper list
    }
    return nullptr;
}
} // namespace

// Without an explicit start, the first block joins the nearest matching list above it and goes on
// with its numbering. With a start, or with no such list, a new list is created, and every later
// block joins whichever list was chosen.
void RichPage::setList(QTextCursor &cursor, int listNo, int level, int start)
{
    QTextCursor c(m_doc.get());
    c.beginEditBlock();
    const QList<QTextBlock> blocks = selectedBlocks(m_doc.get(), cursor);
    QTextList *list = nullptr;
    for (QTextBlock b : blocks) {
        QTextList *own = b.textList();
        // Blocks already in the list being built stay as they are.
        if (own && list == own)
            continue;
        leaveList(b);
        if (!list && start < 0)
            list = neighbourList(b, listNo, level);
        if (list) {
            list->add(b);
        } else {
            c.setPosition(b.position());
            list = c.createList(listFormat(m_styles, listNo, level, start));
        }
    }
    c.endEditBlock();
}

void RichPage::removeList(QTextCursor &cursor)
{
    QTextCursor c(m_doc.get());
    c.beginEditBlock();
    for (QTextBlock b : selectedBlocks(m_doc.get(), cursor))
        leaveList(b);
    c.endEditBlock();
}

// Moves each selected list paragraph by delta levels, clamped to 0 to 8, and reports whether any
// list paragraph was selected, even if none moved: level 8 with delta +1 stays 8 and is skipped.
bool RichPage::changeListLevel(QTextCursor &cursor, int delta)
{
    bool any = false;
    QTextCursor c(m_doc.get());
    c.beginEditBlock();
    for (QTextBlock b : selectedBlocks(m_doc.get(), cursor)) {
        QTextList *l = b.textList();
        if (!l)
            continue;
        any = true;
        const int listNo = l->format().intProperty(ListStyleNo);
        const int level = std::clamp(l->format().intProperty(ListLevelNo) + delta, 0, 8);
        if (level == l->format().intProperty(ListLevelNo))
            continue;
        l->remove(b);
        // The paragraph joins the nearest list of the new level above it and goes on with its
        // numbering; otherwise it opens a new list without a start.
        if (QTextList *target = neighbourList(b, listNo, level)) {
            target->add(b);
        } else {
            c.setPosition(b.position());
            QTextBlockFormat f = c.blockFormat();
            f.setObjectIndex(-1);
            c.setBlockFormat(f);
            c.createList(listFormat(m_styles, listNo, level));
        }
    }
    c.endEditBlock();
    return any;
}
