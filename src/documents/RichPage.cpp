#include "RichPage.h"

#include "RichContentCodec.h"
#include "RichFormats.h"
#include "RichObjectHandler.h"

#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

using namespace RichFormats;

namespace {

QTextListFormat::Style qtListStyle(const ListLevel &l)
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

QTextListFormat listFormat(const RichStyleSheet &sheet, int listNo, int level)
{
    const ListLevel &l = sheet.listStyle(listNo).level(level);
    QTextListFormat f;
    f.setStyle(qtListStyle(l));
    f.setIndent(level + 1);
    if (l.kind != ListKind::Bullet) {
        f.setNumberPrefix(l.prefix);
        f.setNumberSuffix(l.suffix);
    }
    f.setProperty(ListStyleNo, listNo);
    f.setProperty(ListLevelNo, level);
    return f;
}

QTextBlockFormat blockFormat(const RichStyleSheet &sheet, int paraNo, bool pageBreak)
{
    QTextBlockFormat f;
    sheet.paraStyle(paraNo).applyTo(f);
    f.setProperty(ParaStyleNo, paraNo);
    f.setPageBreakPolicy(pageBreak ? QTextFormat::PageBreak_AlwaysBefore : QTextFormat::PageBreak_Auto);
    return f;
}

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
    if (auto *t = qobject_cast<QTextTable *>(c.currentFrame()))
        return t->cellAt(c.position()).firstPosition();
    return -1;
}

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

    void build(QTextCursor &c, const RichItemList &items, bool inCell = false)
    {
        bool fresh = true;
        // In the cell's first block (whose char format is the cell's format). Tracked
        // here because table geometry is not updated inside an edit block.
        bool cellStart = inCell;
        QHash<QPair<int, int>, QTextList *> lists;
        for (const RichItem &item : items) {
            if (item.kind == RichItemKind::Table) {
                if (fresh) {
                    QTextBlockFormat filler = c.blockFormat();
                    filler.setProperty(FillerBlock, true);
                    c.setBlockFormat(filler);
                }
                buildTable(c, item);
                QTextBlockFormat filler;
                filler.setProperty(FillerBlock, true);
                c.setBlockFormat(filler);
                fresh = true;
                cellStart = false;
                continue;
            }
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
                t.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
                t.replace(QLatin1Char('\n'), QChar::LineSeparator);
                t.replace(QLatin1Char('\r'), QChar::LineSeparator);
                t.remove(QChar::ObjectReplacementCharacter);
                t.remove(QChar::ParagraphSeparator);
                const QTextCharFormat cf = charFormat(m_sheet, item.styleNo, item.href);
                if (t.isEmpty())
                    setBlockCharFormat(c, cf, cellStart);
                else
                    c.insertText(t, cf);
                break;
            }
            case RichItemKind::ListMarker: {
                const QPair<int, int> key(item.listNo, item.listLevel);
                QTextList *list = lists.value(key);
                if (list)
                    list->add(c.block());
                else
                    lists.insert(key, c.createList(listFormat(m_sheet, item.listNo, item.listLevel)));
                break;
            }
            default:
                c.insertText(QString(QChar::ObjectReplacementCharacter), objectFormat(item));
                break;
            }
        }
    }

private:
    void buildTable(QTextCursor &c, const RichItem &item)
    {
        const RichTableFormat &tf = item.tableFormat;
        QTextTableFormat f;
        f.setBorder(tf.borderWidth);
        f.setBorderBrush(tf.borderColor);
        f.setBorderStyle(tf.borderWidth > 0 ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_None);
        f.setBorderCollapse(true);
        f.setCellPadding(tf.cellPadding);
        f.setCellSpacing(tf.cellSpacing);
        if (tf.widthPercent > 0)
            f.setWidth(QTextLength(QTextLength::PercentageLength, tf.widthPercent));
        if (tf.background.isValid())
            f.setBackground(tf.background);
        QTextTable *table = c.insertTable(item.rows, item.cols, f);
        for (const RichCell &cell : item.cells) {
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
            cf.setVerticalAlignment(cell.vAlign == CellVAlign::Middle   ? QTextCharFormat::AlignMiddle
                                    : cell.vAlign == CellVAlign::Bottom ? QTextCharFormat::AlignBottom
                                                                        : QTextCharFormat::AlignTop);
            qc.setFormat(cf);
            QTextCursor cc = qc.firstCursorPosition();
            build(cc, cell.items, true);
        }
        c.setPosition(table->lastPosition() + 1);
    }

    const RichStyleSheet &m_sheet;
};

class Reader
{
public:
    RichItemList read(QTextFrame::iterator it)
    {
        RichItemList out;
        for (; !it.atEnd(); ++it) {
            if (QTextFrame *frame = it.currentFrame()) {
                if (auto *table = qobject_cast<QTextTable *>(frame))
                    out.push_back(readTable(table));
                else
                    for (RichItem &i : read(frame->begin()))
                        out.push_back(std::move(i));
                continue;
            }
            readBlock(it.currentBlock(), out);
        }
        return out;
    }

private:
    void readBlock(const QTextBlock &block, RichItemList &out)
    {
        const QTextBlockFormat bf = block.blockFormat();
        if (bf.boolProperty(FillerBlock) && block.length() <= 1)
            return;
        const size_t first = out.size();
        if (QTextList *list = block.textList()) {
            const QTextListFormat lf = list->format();
            out.push_back(RichItem::listMarker(lf.intProperty(ListStyleNo), lf.intProperty(ListLevelNo)));
        }
        for (QTextBlock::iterator fi = block.begin(); !fi.atEnd(); ++fi) {
            const QTextFragment frag = fi.fragment();
            if (!frag.isValid())
                continue;
            const QTextCharFormat cf = frag.charFormat();
            const QString text = frag.text();
            if (cf.objectType() != 0) {
                for (int k = 0; k < text.size(); ++k)
                    if (text[k] == QChar::ObjectReplacementCharacter)
                        out.push_back(readObject(cf));
                continue;
            }
            RichItem item = RichItem::textItem(text, cf.intProperty(TextStyleNo));
            item.text.replace(QChar::LineSeparator, QLatin1Char('\n'));
            if (cf.isAnchor())
                item.href = cf.anchorHref();
            out.push_back(std::move(item));
        }
        if (out.size() == first)
            out.push_back(RichItem::textItem(QString(), block.charFormat().intProperty(TextStyleNo)));
        RichItem &start = out[first];
        start.paraStart = true;
        start.paraNo = bf.intProperty(ParaStyleNo);
        start.pageBreakBefore = bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
        for (size_t k = first + 1; k < out.size(); ++k)
            out[k].paraStart = false;
    }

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

    RichItem readTable(QTextTable *table)
    {
        RichItem item;
        item.kind = RichItemKind::Table;
        item.paraStart = true;
        item.rows = table->rows();
        item.cols = table->columns();
        const QTextTableFormat f = table->format();
        RichTableFormat &tf = item.tableFormat;
        tf.borderWidth = f.borderStyle() == QTextFrameFormat::BorderStyle_None ? 0 : int(f.border());
        tf.borderColor = f.borderBrush().color();
        tf.cellPadding = int(f.cellPadding());
        tf.cellSpacing = int(f.cellSpacing());
        tf.widthPercent = f.width().type() == QTextLength::PercentageLength ? int(f.width().rawValue()) : 0;
        tf.background = f.background().style() == Qt::NoBrush ? QColor() : f.background().color();
        for (int r = 0; r < item.rows; ++r)
            for (int c = 0; c < item.cols; ++c) {
                const QTextTableCell qc = table->cellAt(r, c);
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
                                                                                       : CellVAlign::Top;
                cell.items = read(qc.begin());
                if (cell.items.empty())
                    cell.items.push_back(RichItem::textItem(QString(), 0, true));
                item.cells.push_back(std::move(cell));
            }
        return item;
    }
};

} // namespace

RichPage::RichPage() : m_doc(std::make_unique<QTextDocument>())
{
    m_doc->setUndoRedoEnabled(true);
    m_doc->setIndentWidth(24);
    RichObjectHandler::install(m_doc.get());
    clear();
}

RichPage::~RichPage() = default;

void RichPage::setStyles(const RichStyleSheet &styles)
{
    m_styles = styles;
    applyStyles();
}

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
        c.setPosition(b.position());
        c.setBlockFormat(bf);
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
    for (QTextList *l : std::as_const(lists))
        l->setFormat(listFormat(m_styles, l->format().intProperty(ListStyleNo), l->format().intProperty(ListLevelNo)));
    c.endEditBlock();
    updateParagraphBoxes();
}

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
    return Reader().read(m_doc->rootFrame()->begin());
}

void RichPage::setItems(const RichItemList &items)
{
    const bool undo = m_doc->isUndoRedoEnabled();
    m_doc->setUndoRedoEnabled(false);
    m_doc->clear();
    QTextCursor c(m_doc.get());
    // One edit block: the layout follows once, not after every insertion.
    c.beginEditBlock();
    Builder(m_styles).build(c, items);
    if (items.empty()) {
        c.setBlockFormat(blockFormat(m_styles, 0, false));
        c.setBlockCharFormat(charFormat(m_styles, 0, {}));
    }
    c.endEditBlock();
    updateParagraphBoxes();
    m_doc->setUndoRedoEnabled(undo);
    m_doc->setModified(false);
}

void RichPage::clear()
{
    setItems({});
}

bool RichPage::isEmpty() const
{
    const RichItemList list = items();
    return list.empty() || (list.size() == 1 && list[0].kind == RichItemKind::Text && list[0].text.isEmpty());
}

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

void RichPage::removeUnusedStyles()
{
    RichItemList list = items();
    QSet<int> t, p, l;
    collectUsedStyles(list, t, p, l);
    const StyleMapping m = m_styles.removeUnused(t, p, l);
    remapStyles(list, m);
    setItems(list);
}

void RichPage::insertItems(int index, const RichItemList &inserted, const RichStyleSheet &styles)
{
    RichItemList list = items();
    if (isEmpty())
        list.clear();
    RichItemList add = inserted;
    remapStyles(add, m_styles.merge(styles));
    if (!add.empty())
        add.front().paraStart = true;
    const size_t at = index < 0 || size_t(index) > list.size() ? list.size() : size_t(index);
    // The item after the inserted run must open its own paragraph.
    if (at < list.size() && !add.empty())
        list[at].paraStart = true;
    list.insert(list.begin() + qsizetype(at), add.begin(), add.end());
    setItems(list);
}

void RichPage::insertPage(int index, const RichPage &other)
{
    insertItems(index, other.isEmpty() ? RichItemList{} : other.items(), other.styles());
}

QByteArray RichPage::content() const
{
    if (isEmpty())
        return {};
    return EncodeRichItems(items());
}

QString RichPage::styleText() const
{
    if (isEmpty())
        return {};
    return m_styles.toStyleText();
}

void RichPage::load(const QByteArray &content, const QString &styleText)
{
    RichStyleSheet sheet;
    sheet.clear();
    if (!styleText.trimmed().isEmpty())
        sheet.fromStyleText(styleText);
    const RichItemList list = content.isEmpty() ? RichItemList{} : DecodeRichItems(content);
    m_styles = sheet;
    setItems(list);
}

void RichPage::appendPage(const RichPage &other, const QString &checkpoint, bool pageBreak)
{
    const bool wasEmpty = isEmpty();
    RichItemList add = other.isEmpty() ? RichItemList{RichItem::textItem(QString(), 0, true)} : other.items();
    RichStyleSheet styles = other.styles();
    if (styles.paraStyles.isEmpty())
        styles.paraStyles.append(ParaStyle{});
    if (!checkpoint.isEmpty()) {
        RichItem cp = RichItem::checkpoint(checkpoint);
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
    add.front().pageBreakBefore = pageBreak && !wasEmpty;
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
