/*
 * Builds a sample rich page that holds every kind of content the page model supports. styles()
 * returns a style sheet whose text and paragraph style positions match the
 * Normal/Heading/Link/Bold and Body/Title/Boxed/Centered numbers in the header. items() returns an
 * item list that refers to styles only by those numbers and to list styles by position. fill()
 * hands the style sheet to the page before the items, so the numbers the items carry already
 * resolve when the items arrive.
 */
#include "SamplePage.h"

#include <QPainter>

namespace SamplePage {

// Fills a w×h RGB32 image and draws a one-pixel black frame and a diagonal. The frame's corner is
// w-1, h-1 so it lands on the last pixel row and column; for 60×40 it covers x 0..59 and y 0..39.
QImage picture(int w, int h, const QColor &color)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(color);
    QPainter p(&img);
    p.setPen(Qt::black);
    p.drawRect(0, 0, w - 1, h - 1);
    p.drawLine(0, 0, w - 1, h - 1);
    return img;
}

RichStyleSheet styles()
{
    RichStyleSheet s;
    // The sheet comes with one text style at position 0; it is renamed here rather than appended,
    // so it stays Normal = 0.
    s.textStyles[0].name = QStringLiteral("Normal text");
    TextStyle heading;
    heading.name = QStringLiteral("Heading");
    heading.size = 16;
    heading.bold = true;
    heading.color = QColor(0x20, 0x40, 0x80);
    TextStyle link;
    link.name = QStringLiteral("Link");
    link.underline = true;
    link.color = Qt::blue;
    TextStyle bold;
    bold.name = QStringLiteral("Strong \"quoted\"");
    bold.bold = true;
    bold.italic = true;
    bold.backColor = QColor(0xff, 0xff, 0x99);
    bold.strikeOut = false;
    bold.overline = true;
    bold.allCaps = true;
    bold.spacing = 1;
    bold.scale = 110;
    bold.vShift = 10;
    // The appending order fixes the numbers: heading 1, link 2, bold 3, matching the header enum.
    s.textStyles << heading << link << bold;
    ParaStyle title;
    title.name = QStringLiteral("Title");
    title.spaceBefore = 6;
    title.spaceAfter = 8;
    title.keepWithNext = true;
    ParaStyle boxed;
    boxed.name = QStringLiteral("Boxed");
    boxed.border.style = BorderStyle::Single;
    boxed.border.color = QColor(0, 0x80, 0);
    boxed.border.width = 2;
    boxed.border.offsets = {4, 3, 4, 3};
    // The border is drawn on every side except the right.
    boxed.border.right = false;
    boxed.background.color = QColor(0xcc, 0xff, 0xcc);
    boxed.background.offsets = {4, 3, 4, 3};
    boxed.leftIndent = 10;
    boxed.rightIndent = 10;
    boxed.spaceAfter = 6;
    boxed.lineSpacing = 150;
    // Both stops fall inside the Boxed paragraph's width, so the tab in the first Boxed text lands
    // on one of them.
    boxed.tabs = {TabStop{100, TabAlignment::Left, {}}, TabStop{200, TabAlignment::Right, QStringLiteral(".")}};
    ParaStyle centered;
    centered.name = QStringLiteral("Centered");
    centered.alignment = ParaAlignment::Center;
    centered.firstIndent = 12;
    centered.keepLinesTogether = true;
    // Position 0 keeps the sheet's own paragraph style as Body, then Title 1, Boxed 2 and Centered
    // 3.
    s.paraStyles << title << boxed << centered;
    // In items(), the markers whose first argument is 0 precede the bullet texts and those with 1
    // precede the numbered ones, matching this order.
    s.listStyles << ListStyle::bullets() << ListStyle::numbering();
    return s;
}

RichItemList items()
{
    RichItemList l;
    l.push_back(RichItem::checkpoint(QStringLiteral("12")));
    l.push_back(RichItem::textItem(QStringLiteral("Sample Page ${TITLE}"), Heading));
    // front() is the checkpoint pushed first, not the heading text, so the Title paragraph flags
    // are set on the checkpoint item.
    l.front().paraStart = true;
    l.front().paraNo = Title;
    // The true flag and Body open a new paragraph. The link and plain items that follow pass
    // neither, so the link, ", a ", the page link and the strong text run on in this paragraph.
    l.push_back(RichItem::textItem(QStringLiteral("Plain text with "), Normal, true, Body));
    RichItem link = RichItem::textItem(QStringLiteral("a link"), Link);
    link.href = QStringLiteral("https://example.org/a?b=1&c=2");
    l.push_back(link);
    l.push_back(RichItem::textItem(QStringLiteral(", a "), Normal));
    RichItem page = RichItem::textItem(QStringLiteral("page link"), Link);
    page.href = QStringLiteral("page://12");
    l.push_back(page);
    // The text holds markup-sensitive characters (<, >, &, quotes) and non-ASCII letters, so any
    // export of this item has to escape or encode them.
    l.push_back(RichItem::textItem(QStringLiteral(" and strong <text> & \"quotes\" \u00e4\u00f6\u00fc."), Bold));
    l.push_back(RichItem::textItem(QStringLiteral("Boxed:\tA paragraph with a tab and a long text that wraps over more than "
                                                  "one line so that the border surrounds several lines of text."),
                                   Normal, true, Boxed));
    l.push_back(RichItem::textItem(QStringLiteral("A second boxed paragraph shares the box."), Normal, true, Boxed));
    l.push_back(RichItem::listMarker(0, 0));
    // The marker carries Body, so the list paragraphs leave the Boxed style of the paragraphs
    // before them.
    l.back().paraNo = Body;
    l.push_back(RichItem::textItem(QStringLiteral("First bullet"), Normal));
    l.push_back(RichItem::listMarker(0, 0));
    l.push_back(RichItem::textItem(QStringLiteral("Second bullet"), Normal));
    l.push_back(RichItem::listMarker(1, 0));
    l.push_back(RichItem::textItem(QStringLiteral("Numbered one"), Normal));
    l.push_back(RichItem::listMarker(1, 0));
    l.push_back(RichItem::textItem(QStringLiteral("Numbered two"), Normal));
    // The picture is built here but pushed after the "A picture: " text, so it sits inside the
    // Centered paragraph.
    RichItem pic = RichItem::picture(picture(60, 40, QColor(0xff, 0x80, 0x40)), QStringLiteral("orange.png"));
    l.push_back(RichItem::textItem(QStringLiteral("A picture: "), Normal, true, Centered));
    l.push_back(pic);
    RichItem linked = RichItem::picture(picture(30, 30, QColor(0x40, 0x80, 0xff)), QString());
    // The display size (45×45) differs from the 30×30 pixel image; the picture has an empty name
    // and a hyperlink instead.
    linked.width = 45;
    linked.height = 45;
    linked.href = QStringLiteral("https://example.org/pic");
    l.push_back(linked);
    // The opening marker and the closing marker two items later bracket the "{Milestone Section}"
    // text.
    l.push_back(RichItem::markerItem(TMilestoneDiv::opening(QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}"),
                                                            QStringLiteral("1.0"))));
    l.push_back(RichItem::textItem(QStringLiteral("{Milestone Section}"), Normal));
    l.push_back(RichItem::markerItem(TMilestoneDiv::closing()));

    RichItem table = RichItem::table(3, 3);
    table.tableFormat.cellPadding = 3;
    table.tableFormat.borderColor = QColor(0x80, 0x80, 0x80);
    table.cellAt(0, 0)->items = {RichItem::textItem(QStringLiteral("Merged header"), Heading, true, Body)};
    // Index 0 is cell (0,0); its column span of 2 covers (0,1).
    table.cells[0].colSpan = 2;
    table.cells[0].background = QColor(0xdd, 0xdd, 0xff);
    table.cells.erase(table.cells.begin() + 1);     // (0,1) is covered by the span
    table.cellAt(0, 2)->items = {RichItem::textItem(QStringLiteral("C"), Normal, true, Body)};
    table.cellAt(1, 0)->items = {RichItem::textItem(QStringLiteral("Tall"), Normal, true, Body)};
    // A row span of 2 makes (1,0) cover (2,0) as well.
    table.cellAt(1, 0)->rowSpan = 2;
    table.cellAt(1, 0)->vAlign = CellVAlign::Middle;
    // (2,0) is found by row and column rather than by position, because the erase above moved
    // every later cell down one place.
    for (auto it = table.cells.begin(); it != table.cells.end(); ++it)
        if (it->row == 2 && it->col == 0) {
            table.cells.erase(it);
            break;
        }
    table.cellAt(1, 1)->items = {RichItem::textItem(QStringLiteral("Cell 1,1"), Normal, true, Body)};
    // Several items in one cell, with a milestone section bracketing only the "only 2.0" text.
    table.cellAt(1, 2)->items = {RichItem::textItem(QStringLiteral("In cell "), Normal, true, Body),
                                 RichItem::markerItem(TMilestoneDiv::opening(QStringLiteral("{00000000-0000-0000-0000-000000000002}"),
                                                                             QStringLiteral("2.0"))),
                                 RichItem::textItem(QStringLiteral("only 2.0"), Normal),
                                 RichItem::markerItem(TMilestoneDiv::closing())};
    table.cellAt(2, 1)->items = {RichItem::picture(picture(20, 20, Qt::green), QStringLiteral("green.png"))};
    // A cell whose only item is a picture has no text item to carry the paragraph flag, so the
    // picture itself starts the paragraph.
    table.cellAt(2, 1)->items.front().paraStart = true;
    table.cellAt(2, 2)->items = {RichItem::textItem(QStringLiteral("Last"), Bold, true, Centered)};
    l.push_back(table);

    RichItem after = RichItem::textItem(QStringLiteral("After the page break."), Normal, true, Body);
    // The page break comes right after the table.
    after.pageBreakBefore = true;
    l.push_back(after);
    // An empty text item still starts a Body paragraph, giving an empty paragraph before the last
    // one.
    l.push_back(RichItem::textItem(QString(), Normal, true, Body));
    l.push_back(RichItem::textItem(QStringLiteral("The end."), Normal, true, Body));
    return l;
}

void fill(RichPage &page)
{
    page.setStyles(styles());
    page.setItems(items());
}

} // namespace SamplePage
