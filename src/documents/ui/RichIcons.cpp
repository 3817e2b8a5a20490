/*
 * Paints every toolbar icon in code. icon() renders one action id onto transparent pixmaps of 16,
 * 24 and 32 pixels. Each time it scales the painter, so draw() always works in a 32 by 32 unit
 * square. draw() switches on the RichActions id and builds the picture from small helpers for
 * letters, text lines, pages, arrows, grids, cell borders and alignment marks, which share one
 * colour set. Ids without a case give a fully transparent icon.
 */
#include "RichIcons.h"

#include "RichActions.h"

#include <QPainter>
#include <QPainterPath>

namespace {

using A = RichActions;

// Shared palette: Ink for outlines and text, Paper to fill page-like shapes, and the others for
// accents.
const QColor Ink(0x30, 0x36, 0x3d);
const QColor Blue(0x2f, 0x6f, 0xc6);
const QColor Red(0xd0, 0x3a, 0x2f);
const QColor Green(0x2e, 0x9a, 0x4c);
const QColor Paper(0xfb, 0xfb, 0xfd);

// Draws text centred in box. The font is set on every call because other helpers leave different
// fonts on the painter. Callers shrink or move the box to place the glyph; e.g. FontColor uses a
// box 24 units high so its letter sits clear of the colour bar, which starts at y 25.
void letter(QPainter &p, const QString &text, bool bold, bool italic, const QColor &color = Ink, int size = 22,
            QRectF box = QRectF(0, 0, 32, 30))
{
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPixelSize(size);
    f.setBold(bold);
    f.setItalic(italic);
    p.setFont(f);
    p.setPen(color);
    p.drawText(box, Qt::AlignCenter, text);
}

void lines(QPainter &p, int align, int top = 6, int count = 5)
{
    p.setPen(QPen(Ink, 2.2, Qt::SolidLine, Qt::FlatCap));
    for (int i = 0; i < count; ++i) {
        const qreal y = top + i * 5;
        const qreal full = 24, shortLen = 16;
        const qreal len = align == 3 ? full : i % 2 ? shortLen : full;
        qreal x = 4;
        if (align == 1)
            x = 4 + (full - len) / 2;
        else if (align == 2)
            x = 4 + full - len;
        p.drawLine(QPointF(x, y), QPointF(x + len, y));
    }
}

// Draws a sheet with a folded top-right corner: the top edge stops 6 units short of the right side
// and a diagonal drops 6 units down it. The Paper fill hides whatever lies beneath, which is how
// EditCopy's second page covers part of the first. The brush is reset afterwards so later shapes
// are drawn unfilled.
void page(QPainter &p, const QRectF &r = QRectF(6, 3, 20, 26))
{
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - 6, r.top());
    path.lineTo(r.right(), r.top() + 6);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.setPen(QPen(Ink, 1.5));
    p.setBrush(Paper);
    p.drawPath(path);
    p.setBrush(Qt::NoBrush);
}

// Fills a 24 by 5 strip across the bottom of the square, from y 25 to 30, below the glyph it goes
// with.
void colorBar(QPainter &p, const QColor &c)
{
    p.fillRect(QRectF(4, 25, 24, 5), c);
}

// Draws a straight arrow with its head at to. d is the unit direction and n is its perpendicular,
// so the two head strokes end 6 units back along the shaft and 5 units to either side. Example:
// from (3,16) to (11,16) gives d (1,0), n (0,1) and head ends at (5,21) and (5,11).
void arrow(QPainter &p, QPointF from, QPointF to, const QColor &c)
{
    p.setPen(QPen(c, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(from, to);
    const QPointF d = (to - from) / std::hypot((to - from).x(), (to - from).y());
    const QPointF n(-d.y(), d.x());
    p.drawLine(to, to - d * 6 + n * 5);
    p.drawLine(to, to - d * 6 - n * 5);
}

// Undo and redo are mirror images about x = 16: each x becomes 32 - x. For example, the undo start
// (8,12) becomes the redo start (24,12), and the control point at x 30 becomes x 2. The two short
// lines form the arrow head at the start point.
void curvedArrow(QPainter &p, bool redo)
{
    p.setPen(QPen(Blue, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath path;
    if (!redo) {
        path.moveTo(8, 12);
        path.cubicTo(16, 4, 30, 10, 24, 24);
        p.drawPath(path);
        p.drawLine(QPointF(8, 12), QPointF(8, 4));
        p.drawLine(QPointF(8, 12), QPointF(16, 13));
    } else {
        path.moveTo(24, 12);
        path.cubicTo(16, 4, 2, 10, 8, 24);
        p.drawPath(path);
        p.drawLine(QPointF(24, 12), QPointF(24, 4));
        p.drawLine(QPointF(24, 12), QPointF(16, 13));
    }
}

// Draws a Paper-filled table outline split evenly into rows by cols cells. With the default
// rectangle and 3 rows, the inner lines fall at y 6 + 20/3 ≈ 12.67 and ≈ 19.33, which is the band
// TableSelectRows fills. The brush is left as Paper for any shape drawn next.
void grid(QPainter &p, const QRectF &r = QRectF(4, 6, 24, 20), int rows = 3, int cols = 3)
{
    p.setPen(QPen(Ink, 1.5));
    p.setBrush(Paper);
    p.drawRect(r);
    for (int i = 1; i < rows; ++i)
        p.drawLine(QPointF(r.left(), r.top() + r.height() * i / rows), QPointF(r.right(), r.top() + r.height() * i / rows));
    for (int i = 1; i < cols; ++i)
        p.drawLine(QPointF(r.left() + r.width() * i / cols, r.top()), QPointF(r.left() + r.width() * i / cols, r.bottom()));
}

// Draws three list items at y 8, 16 and 24: a number from 1 to 3 or a dot at the left, then a text
// line from x 12 to 29. After each dot the brush is cleared again, so later steps are not filled.
void listGlyph(QPainter &p, bool numbered)
{
    for (int i = 0; i < 3; ++i) {
        const qreal y = 8 + i * 8;
        if (numbered) {
            QFont f(QStringLiteral("DejaVu Sans"));
            f.setPixelSize(8);
            f.setBold(true);
            p.setFont(f);
            p.setPen(Blue);
            p.drawText(QRectF(1, y - 5, 9, 10), Qt::AlignCenter, QString::number(i + 1));
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(Blue);
            p.drawEllipse(QPointF(6, y), 2.6, 2.6);
            p.setBrush(Qt::NoBrush);
        }
        p.setPen(QPen(Ink, 2.2, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(12, y), QPointF(29, y));
    }
}

// sides is a bit mask: 1 left, 2 top, 4 right, 8 bottom, so 15 draws all four sides and 0 draws
// none. A dotted frame with a centre cross shows the cell layout beneath the solid sides.
void cellBorder(QPainter &p, int sides)
{
    p.setPen(QPen(QColor(0xa0, 0xa8, 0xb4), 1, Qt::DotLine));
    const QRectF r(5, 5, 22, 22);
    p.drawRect(r);
    p.drawLine(QPointF(16, 5), QPointF(16, 27));
    p.drawLine(QPointF(5, 16), QPointF(27, 16));
    p.setPen(QPen(Ink, 2.6, Qt::SolidLine, Qt::SquareCap));
    if (sides & 1) p.drawLine(r.topLeft(), r.bottomLeft());
    if (sides & 2) p.drawLine(r.topLeft(), r.topRight());
    if (sides & 4) p.drawLine(r.topRight(), r.bottomRight());
    if (sides & 8) p.drawLine(r.bottomLeft(), r.bottomRight());
}

// where 0, 1 and 2 put two short lines at the top (y 9), middle (y 14) or bottom (y 19) of a
// frame. 3 puts them at y 12 and adds a dotted line below; CellVAlignDefault uses it.
void vAlign(QPainter &p, int where)
{
    p.setPen(QPen(Ink, 1.5));
    p.drawRect(QRectF(5, 4, 22, 24));
    p.setPen(QPen(Blue, 2.4, Qt::SolidLine, Qt::FlatCap));
    const qreal y = where == 0 ? 9 : where == 1 ? 14 : where == 2 ? 19 : 12;
    p.drawLine(QPointF(9, y), QPointF(23, y));
    p.drawLine(QPointF(9, y + 4), QPointF(19, y + 4));
    if (where == 3) {
        p.setPen(QPen(Ink, 1, Qt::DotLine));
        p.drawLine(QPointF(9, 24), QPointF(23, 24));
    }
}

// Draws the picture for one action id in 32-unit coordinates. Related actions share a case and
// differ only by a small extra mark tested on id, such as the ellipsis on Save As or the magnifier
// on Print Preview.
void draw(QPainter &p, int id)
{
    switch (id) {
    case A::FileNew: page(p); break;
    case A::FileOpen:
        p.setPen(QPen(Ink, 1.5));
        p.setBrush(QColor(0xf2, 0xc4, 0x4f));
        p.drawPolygon(QPolygonF({QPointF(3, 9), QPointF(12, 9), QPointF(14, 12), QPointF(28, 12), QPointF(28, 26), QPointF(3, 26)}));
        p.setBrush(QColor(0xf7, 0xd7, 0x7b));
        p.drawPolygon(QPolygonF({QPointF(6, 15), QPointF(31, 15), QPointF(28, 26), QPointF(3, 26)}));
        break;
    case A::FileSave:
    case A::FileSaveAs:
        p.setPen(QPen(Ink, 1.5));
        p.setBrush(Blue);
        p.drawRoundedRect(QRectF(4, 4, 24, 24), 3, 3);
        p.setBrush(Paper);
        p.drawRect(QRectF(9, 4, 14, 9));
        p.drawRect(QRectF(8, 18, 16, 10));
        if (id == A::FileSaveAs)
            letter(p, QStringLiteral("…"), true, false, Paper, 14, QRectF(8, 16, 16, 12));
        break;
    case A::FileExport:
        page(p, QRectF(3, 3, 18, 24));
        arrow(p, QPointF(14, 18), QPointF(30, 18), Green);
        break;
    case A::FilePageSetup:
        page(p);
        p.setPen(QPen(Blue, 1, Qt::DashLine));
        p.drawRect(QRectF(9, 7, 13, 18));
        break;
    case A::FilePrintPreview:
    case A::FilePrint:
        p.setPen(QPen(Ink, 1.5));
        p.setBrush(Paper);
        p.drawRect(QRectF(9, 3, 14, 10));
        p.setBrush(QColor(0x8c, 0x95, 0xa1));
        p.drawRoundedRect(QRectF(3, 12, 26, 11), 2, 2);
        p.setBrush(Paper);
        p.drawRect(QRectF(9, 19, 14, 9));
        if (id == A::FilePrintPreview) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(Blue, 2.4));
            p.drawEllipse(QPointF(20, 19), 6, 6);
            p.drawLine(QPointF(24, 23), QPointF(30, 29));
        }
        break;
    case A::EditUndo: curvedArrow(p, false); break;
    case A::EditRedo: curvedArrow(p, true); break;
    case A::EditCut:
        p.setPen(QPen(Ink, 2));
        p.drawEllipse(QPointF(10, 24), 4, 4);
        p.drawEllipse(QPointF(22, 24), 4, 4);
        p.drawLine(QPointF(12, 21), QPointF(22, 4));
        p.drawLine(QPointF(20, 21), QPointF(10, 4));
        break;
    case A::EditCopy:
        page(p, QRectF(4, 3, 16, 20));
        page(p, QRectF(12, 9, 16, 20));
        break;
    case A::EditPaste:
    case A::EditPasteSpecial:
        p.setPen(QPen(Ink, 1.5));
        p.setBrush(QColor(0xc9, 0x9a, 0x5b));
        p.drawRoundedRect(QRectF(4, 5, 20, 24), 2, 2);
        p.setBrush(QColor(0x8c, 0x95, 0xa1));
        p.drawRect(QRectF(10, 2, 8, 6));
        page(p, QRectF(13, 11, 16, 19));
        if (id == A::EditPasteSpecial)
            letter(p, QStringLiteral("A"), true, false, Blue, 11, QRectF(13, 14, 16, 14));
        break;
    case A::EditFind:
    case A::EditFindNext:
        p.setPen(QPen(Ink, 2.6));
        p.drawEllipse(QPointF(13, 13), 8, 8);
        p.drawLine(QPointF(19, 19), QPointF(28, 28));
        if (id == A::EditFindNext)
            arrow(p, QPointF(22, 6), QPointF(30, 6), Blue);
        break;
    case A::EditReplace:
        letter(p, QStringLiteral("a"), true, false, Ink, 16, QRectF(0, 0, 16, 16));
        letter(p, QStringLiteral("b"), true, false, Blue, 16, QRectF(16, 16, 16, 16));
        arrow(p, QPointF(10, 20), QPointF(14, 26), Green);
        break;
    case A::EditCharCase: letter(p, QStringLiteral("Aa"), false, false, Ink, 17); break;
    case A::EditInsertPageBreak:
    case A::EditRemovePageBreak:
        page(p, QRectF(6, 1, 20, 11));
        page(p, QRectF(6, 20, 20, 11));
        // A red dashed line between two half pages stands for removing a page break, and a blue
        // one for inserting.
        p.setPen(QPen(id == A::EditRemovePageBreak ? Red : Blue, 2, Qt::DashLine));
        p.drawLine(QPointF(2, 16), QPointF(30, 16));
        break;
    case A::EditSelectAll:
        p.setPen(QPen(Blue, 1.5, Qt::DashLine));
        p.drawRect(QRectF(3, 3, 26, 26));
        lines(p, 3, 9, 4);
        break;
    case A::FontFonts:
    // FontFonts adds a small italic "a" at the lower right of the same "A".
    case A::FontFont: letter(p, QStringLiteral("A"), false, false, Ink, 24); if (id == A::FontFonts) letter(p, QStringLiteral("a"), false, true, Blue, 15, QRectF(16, 12, 16, 18)); break;
    case A::FontBold: letter(p, QStringLiteral("B"), true, false); break;
    case A::FontItalic: letter(p, QStringLiteral("I"), false, true); break;
    case A::FontUnderline:
        letter(p, QStringLiteral("U"), false, false, Ink, 20, QRectF(0, 0, 32, 26));
        p.setPen(QPen(Ink, 2));
        p.drawLine(QPointF(8, 28), QPointF(24, 28));
        break;
    case A::FontStrikeOut:
        letter(p, QStringLiteral("S"), false, false);
        p.setPen(QPen(Red, 2));
        p.drawLine(QPointF(5, 16), QPointF(27, 16));
        break;
    case A::FontAllCaps: letter(p, QStringLiteral("AB"), false, false, Ink, 16); break;
    case A::FontOverline:
        letter(p, QStringLiteral("O"), false, false, Ink, 20, QRectF(0, 4, 32, 28));
        p.setPen(QPen(Ink, 2));
        p.drawLine(QPointF(8, 4), QPointF(24, 4));
        break;
    case A::FontShrink:
    case A::FontShrinkOnePoint:
        letter(p, QStringLiteral("A"), false, false, Ink, 15, QRectF(0, 8, 22, 24));
        // Shrink draws its arrow pointing down (y 4 to 16) beside a smaller "A"; grow points up
        // beside a larger one.
        arrow(p, QPointF(25, 4), QPointF(25, 16), Blue);
        break;
    case A::FontGrow:
    case A::FontGrowOnePoint:
        letter(p, QStringLiteral("A"), false, false, Ink, 22, QRectF(0, 2, 22, 30));
        arrow(p, QPointF(26, 16), QPointF(26, 4), Blue);
        break;
    case A::FontColor: letter(p, QStringLiteral("A"), true, false, Ink, 20, QRectF(0, 0, 32, 24)); colorBar(p, Red); break;
    case A::FontBackColor:
        p.fillRect(QRectF(4, 3, 24, 20), QColor(0xff, 0xf2, 0x00));
        letter(p, QStringLiteral("ab"), false, false, Ink, 16, QRectF(0, 0, 32, 24));
        colorBar(p, QColor(0xff, 0xd0, 0x00));
        break;
    case A::ParaParagraph: letter(p, QStringLiteral("¶"), true, false, Ink, 24); break;
    case A::ParaBorders:
        p.setPen(QPen(Ink, 2));
        p.drawRect(QRectF(3, 3, 26, 26));
        lines(p, 0, 10, 3);
        break;
    case A::ParaAlignLeft: lines(p, 0); break;
    case A::ParaAlignCenter: lines(p, 1); break;
    case A::ParaAlignRight: lines(p, 2); break;
    case A::ParaJustify: lines(p, 3); break;
    case A::ParaBulletsNumbering:
    case A::ParaBullets: listGlyph(p, false); break;
    case A::ParaNumbering: listGlyph(p, true); break;
    case A::ParaWordWrap:
        p.setPen(QPen(Ink, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 8), QPointF(28, 8));
        p.drawLine(QPointF(4, 24), QPointF(14, 24));
        {
            QPainterPath path;
            path.moveTo(4, 16);
            path.lineTo(24, 16);
            path.cubicTo(30, 16, 30, 24, 24, 24);
            path.lineTo(20, 24);
            p.setPen(QPen(Blue, 2.2, Qt::SolidLine, Qt::RoundCap));
            p.drawPath(path);
            p.drawLine(QPointF(20, 24), QPointF(23, 21));
            p.drawLine(QPointF(20, 24), QPointF(23, 27));
        }
        break;
    case A::ParaIndentDec:
    case A::ParaIndentInc:
        p.setPen(QPen(Ink, 2.2, Qt::SolidLine, Qt::FlatCap));
        for (int i = 0; i < 5; ++i)
            p.drawLine(QPointF(i == 0 || i == 4 ? 4 : 14, 6 + i * 5), QPointF(28, 6 + i * 5));
        if (id == A::ParaIndentInc)
            arrow(p, QPointF(3, 16), QPointF(11, 16), Blue);
        else
            arrow(p, QPointF(11, 16), QPointF(3, 16), Blue);
        break;
    case A::ParaLineSpacing100:
    case A::ParaLineSpacing150:
    case A::ParaLineSpacing200: {
        // This is the gap between drawn lines, with y running from 6 to 28. A gap of 5 draws lines
        // at 6, 11, 16, 21 and 26; 7 draws them at 6, 13, 20 and 27; 10 draws them at 6, 16 and
        // 26. So wider spacing shows fewer lines.
        const int gap = id == A::ParaLineSpacing100 ? 5 : id == A::ParaLineSpacing150 ? 7 : 10;
        p.setPen(QPen(Ink, 2.2, Qt::SolidLine, Qt::FlatCap));
        for (int y = 6; y <= 28; y += gap)
            p.drawLine(QPointF(12, y), QPointF(29, y));
        // A double-headed vertical arrow at the left marks the spacing.
        p.setPen(QPen(Blue, 1.8));
        p.drawLine(QPointF(6, 5), QPointF(6, 27));
        p.drawLine(QPointF(3, 8), QPointF(6, 5));
        p.drawLine(QPointF(9, 8), QPointF(6, 5));
        p.drawLine(QPointF(3, 24), QPointF(6, 27));
        p.drawLine(QPointF(9, 24), QPointF(6, 27));
        break;
    }
    case A::ParaBackColor:
        p.fillRect(QRectF(3, 3, 26, 20), QColor(0xdd, 0xea, 0xf7));
        lines(p, 0, 7, 3);
        colorBar(p, Blue);
        break;
    case A::FormatBackground:
    case A::FormatBackColor:
        page(p);
        // Both actions draw the same page; only the colour of the inner square tells the two
        // apart.
        p.fillRect(QRectF(8, 10, 16, 16), id == A::FormatBackground ? QColor(0xb5, 0xd6, 0xf2) : QColor(0xf2, 0xe0, 0xa0));
        break;
    case A::FormatFillColor:
        p.setPen(QPen(Ink, 1.8));
        p.setBrush(Paper);
        p.drawPolygon(QPolygonF({QPointF(6, 14), QPointF(16, 4), QPointF(26, 14), QPointF(16, 24)}));
        p.setBrush(Qt::NoBrush);
        colorBar(p, Green);
        break;
    case A::FormatItemProperties:
        page(p);
        p.setPen(QPen(Blue, 2));
        p.drawEllipse(QPointF(16, 17), 5, 5);
        break;
    case A::InsertFile: page(p); arrow(p, QPointF(16, 8), QPointF(16, 22), Green); break;
    case A::InsertPicture:
        p.setPen(QPen(Ink, 1.5));
        p.setBrush(QColor(0xd8, 0xec, 0xfb));
        p.drawRect(QRectF(3, 5, 26, 22));
        p.setBrush(Green);
        p.drawPolygon(QPolygonF({QPointF(4, 26), QPointF(12, 15), QPointF(18, 22), QPointF(22, 18), QPointF(28, 26)}));
        p.setBrush(QColor(0xf2, 0xc4, 0x4f));
        p.drawEllipse(QPointF(22, 11), 3, 3);
        break;
    case A::InsertHLine:
        lines(p, 3, 6, 1);
        p.setPen(QPen(Blue, 3));
        p.drawLine(QPointF(2, 16), QPointF(30, 16));
        lines(p, 3, 26, 1);
        break;
    case A::InsertHyperlink:
        p.setPen(QPen(Blue, 2.6));
        p.drawRoundedRect(QRectF(3, 11, 15, 10), 5, 5);
        p.drawRoundedRect(QRectF(14, 11, 15, 10), 5, 5);
        break;
    case A::InsertSymbol: letter(p, QStringLiteral("Ω"), false, false, Ink, 22); break;
    case A::TableInsert:
    case A::TableProperties:
        grid(p);
        if (id == A::TableProperties) {
            p.setPen(QPen(Blue, 2));
            p.setBrush(Paper);
            p.drawEllipse(QPointF(23, 22), 6, 6);
        }
        break;
    case A::TableInsertColLeft:
    case A::TableInsertColRight:
        // For insert-left the grid moves right, leaving room for the highlighted strip at x 3 to
        // 10. For insert-right the grid stays left and the strip sits at x 22 to 29.
        grid(p, QRectF(id == A::TableInsertColLeft ? 12 : 4, 6, 16, 20), 3, 2);
        p.fillRect(QRectF(id == A::TableInsertColLeft ? 3 : 22, 6, 7, 20), QColor(0xb5, 0xd6, 0xf2));
        break;
    case A::TableInsertRowAbove:
    case A::TableInsertRowBelow:
        // The same layout turned vertical: the strip sits above or below a two-row grid.
        grid(p, QRectF(4, id == A::TableInsertRowAbove ? 12 : 4, 24, 16), 2, 3);
        p.fillRect(QRectF(4, id == A::TableInsertRowAbove ? 3 : 22, 24, 7), QColor(0xb5, 0xd6, 0xf2));
        break;
    case A::TableDeleteRows:
    case A::TableDeleteCols:
    case A::TableDelete:
        grid(p);
        p.setPen(QPen(Red, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(18, 18), QPointF(29, 29));
        p.drawLine(QPointF(29, 18), QPointF(18, 29));
        break;
    case A::TableSelectTable:
    case A::TableSelectCols:
    case A::TableSelectRows:
    case A::TableSelectCell:
        grid(p);
        // The shade covers the whole table, the middle column, the middle row or the centre cell
        // of the 3 by 3 grid. The row band from 12.6 to 19.3 matches grid()'s inner lines.
        if (id == A::TableSelectTable)
            p.fillRect(QRectF(4, 6, 24, 20), QColor(47, 111, 198, 90));
        else if (id == A::TableSelectCols)
            p.fillRect(QRectF(12, 6, 8, 20), QColor(47, 111, 198, 110));
        else if (id == A::TableSelectRows)
            p.fillRect(QRectF(4, 12.6, 24, 6.7), QColor(47, 111, 198, 110));
        else
            p.fillRect(QRectF(12, 12.6, 8, 6.7), QColor(47, 111, 198, 140));
        break;
    case A::CellVAlignTop: vAlign(p, 0); break;
    case A::CellVAlignMiddle: vAlign(p, 1); break;
    case A::CellVAlignBottom: vAlign(p, 2); break;
    case A::CellVAlignDefault: vAlign(p, 3); break;
    case A::CellBorderLeft: cellBorder(p, 1); break;
    case A::CellBorderTop: cellBorder(p, 2); break;
    case A::CellBorderRight: cellBorder(p, 4); break;
    case A::CellBorderBottom: cellBorder(p, 8); break;
    case A::CellBorderAll: cellBorder(p, 15); break;
    case A::CellBorderNone: cellBorder(p, 0); break;
    case A::TableSplitCells:
        // Split draws one row of two cells with arrows pointing outward; merge draws a single cell
        // with arrows pointing inward.
        grid(p, QRectF(4, 6, 24, 20), 1, 2);
        arrow(p, QPointF(14, 16), QPointF(7, 16), Blue);
        arrow(p, QPointF(18, 16), QPointF(25, 16), Blue);
        break;
    case A::TableMergeCells:
        grid(p, QRectF(4, 6, 24, 20), 1, 1);
        arrow(p, QPointF(6, 16), QPointF(14, 16), Blue);
        arrow(p, QPointF(26, 16), QPointF(18, 16), Blue);
        break;
    case A::TableShowGrid:
        p.setPen(QPen(Ink, 1.2, Qt::DotLine));
        p.drawRect(QRectF(4, 6, 24, 20));
        p.drawLine(QPointF(12, 6), QPointF(12, 26));
        p.drawLine(QPointF(20, 6), QPointF(20, 26));
        p.drawLine(QPointF(4, 16), QPointF(28, 16));
        break;
    // Unknown ids draw nothing, so icon() returns transparent pixmaps for them.
    default: break;
    }
}

} // namespace

namespace RichIcons {

// Renders the same drawing at 16, 24 and 32 pixels so QIcon can pick the nearest size. The painter
// scale maps the 32-unit design onto each pixmap; e.g. 24 / 32 = 0.75 puts the unit point (16,16)
// at pixel (12,12).
QIcon icon(int actionId)
{
    QIcon icon;
    for (int size : {16, 24, 32}) {
        QPixmap pm(size, size);
        // A new pixmap's contents are undefined, so it is cleared to transparent before drawing.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.scale(size / 32.0, size / 32.0);
        draw(p, actionId);
        // Painting must finish before the pixmap is handed to the icon.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

} // namespace RichIcons
