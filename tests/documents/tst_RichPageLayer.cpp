/*
 * Qt Test cases for the layer between the stored page format and what the editor, renderer and
 * exporters show: list numbering and indents, horizontal lines, table borders and column widths,
 * page backgrounds, style sheets in INI form and an RTF import. Most cases build a RichPage from a
 * sheet and items, then compare one feature across several outputs: the items read back, the
 * stored bytes, the QTextDocument, RichPageRenderer images, RichPageLayout and the HTML, RTF and
 * text writers. twoLists, markers and checker build shared inputs. Data-driven slots pair a _data
 * function with the test of the same name.
 */
#include "AppError.h"
#include "IniFile.h"
#include "RichContentCodec.h"
#include "RichFormats.h"
#include "RichHtmlWriter.h"
#include "RichImport.h"
#include "RichListNumbering.h"
#include "RichPage.h"
#include "RichPageLayout.h"
#include "RichPageRenderer.h"
#include "RichRtfWriter.h"
#include "RichTextWriter.h"
#include "SamplePage.h"
#include "TDocStyles.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

// What the page format holds for the editor: list identity and start numbers,
// horizontal lines, cell borders, column widths, the default cell alignment, the
// no-wrap flag and the page background, through storing and every export.
class TestRichPageLayer : public QObject
{
    Q_OBJECT

private slots:
    void listsKeepIdentity();
    void listMarkersEverywhere_data();
    void listMarkersEverywhere();
    void noWrapFlag();
    void horizontalLine();
    void tableCellsAndColumns();
    void pageBackground_data();
    void pageBackground();
    void damagedBackgroundRefused_data();
    void damagedBackgroundRefused();
    void listIndents_data();
    void listIndents();
    void olderContentStillReads();
    void styleNamesUniqueWithoutCase();
    void loadFromIniKeepsStandardMark();
    void compactStoredFormLeavesTheDocument();
    void rtfReader();
};

// Two runs of list 0 separated by a plain paragraph: a, b, between, c, d. Only the marker before c
// gets listStart, so secondStart -1 continues the numbering and 1 restarts it.
static RichItemList twoLists(int secondStart)
{
    RichItemList l;
    for (const char *t : {"a", "b"}) {
        l.push_back(RichItem::listMarker(0));
        l.push_back(RichItem::textItem(t));
    }
    l.push_back(RichItem::textItem("between", 0, true));
    RichItem m = RichItem::listMarker(0);
    m.listStart = secondStart;
    l.push_back(m);
    l.push_back(RichItem::textItem("c"));
    l.push_back(RichItem::listMarker(0));
    l.push_back(RichItem::textItem("d"));
    return l;
}

// Gives one entry per document block, empty for a block outside a list. It uses the renderer's own
// marker function, so the expected texts match what is drawn.
static QStringList markers(const RichPage &p)
{
    QStringList out;
    for (QTextBlock b = p.document()->begin(); b.isValid(); b = b.next())
        out << RichPageRenderer::listMarkerText(b, p.styles());
    return out;
}

void TestRichPageLayer::listsKeepIdentity()
{
    RichPage page;
    RichStyleSheet s;
    s.listStyles << ListStyle::numbering();
    page.setStyles(s);
    page.setItems(twoLists(1));
    QCOMPARE(page.items(), twoLists(1));
    // Five blocks: two list items, the plain paragraph and two more. With start 1, the second run
    // restarts at 1.
    QCOMPARE(markers(page), (QStringList{"1.", "2.", "", "1.", "2."}));
    const QByteArray content = page.content();
    // An explicit start is written into the stored list record.
    QVERIFY(content.contains("list 0 0 start 1"));
    RichPage back;
    back.load(content, page.styleText());
    QCOMPARE(back.items(), twoLists(1));
    // Continued numbering is the default.
    page.setItems(twoLists(-1));
    QCOMPARE(page.items(), twoLists(-1));
    // With -1 the numbering continues across the plain paragraph: c is 3 and d is 4.
    QCOMPARE(markers(page), (QStringList{"1.", "2.", "", "3.", "4."}));
}

void TestRichPageLayer::listMarkersEverywhere_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("bullet");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    // Each row sets the first level's kind, an optional bullet and the first marker's start, along
    // with the two markers expected. With start -1 and a bullet, both markers are the bullet
    // itself.
    QTest::newRow("start 5") << int(ListKind::Decimal) << "" << 5 << "5." << "6.";
    QTest::newRow("roman from 3") << int(ListKind::UpperRoman) << "" << 3 << "III." << "IV.";
    QTest::newRow("arrow bullet") << int(ListKind::Bullet) << QString(QChar(0x2192)) << -1 << QString(QChar(0x2192))
                                  << QString(QChar(0x2192));
}

void TestRichPageLayer::listMarkersEverywhere()
{
    QFETCH(int, kind);
    QFETCH(QString, bullet);
    QFETCH(int, start);
    QFETCH(QString, first);
    QFETCH(QString, second);
    RichStyleSheet s;
    ListStyle ls = ListStyle::numbering();
    ls.levels[0].kind = ListKind(kind);
    // An empty bullet column keeps the numbering style's own bullet string.
    if (!bullet.isEmpty())
        ls.levels[0].bullet = bullet;
    s.listStyles << ls;
    RichPage page;
    page.setStyles(s);
    RichItem m = RichItem::listMarker(0);
    m.listStart = start;
    page.setItems({m, RichItem::textItem("one"), RichItem::listMarker(0), RichItem::textItem("two")});
    // Screen and print draw the markers from the same numbering.
    QCOMPARE(markers(page), (QStringList{first, second}));
    const QString text = RichTextWriter::toText(page, 0);
    // The plain text must show each marker, a space, then its item's text.
    QVERIFY2(text.contains(first + " one") && text.contains(second + " two"), qPrintable(text));
    // The marker is HTML-escaped before the search, since it may hold characters the writer
    // escapes.
    QVERIFY(RichHtmlWriter::toHtml(page).contains(first.toHtmlEscaped()));
    // Printing draws the marker (a rendered page has ink left of the text).
    const QImage img = RichPageRenderer::renderImage(page, 300);
    bool ink = false;
    for (int x = 0; x < 20 && !ink; ++x)
        for (int y = 0; y < 15 && !ink; ++y)
            ink = qGray(img.pixel(x, y)) < 128;
    QVERIFY(ink);
}

void TestRichPageLayer::noWrapFlag()
{
    ParaStyle p;
    p.noWrap = true;
    IniFile ini;
    // Section S with key prefix PS: the prefix joined to the field name gives keys such as
    // PSNoWrap, which the next check looks for.
    p.saveToIni(ini, "S", "PS");
    ParaStyle back;
    back.loadFromIni(ini, "S", "PS");
    QVERIFY(back.noWrap);
    // Styles without the flag write no key, so existing files stay as they are.
    IniFile plain;
    ParaStyle().saveToIni(plain, "S", "PS");
    QVERIFY(!plain.valueExists("S", "PSNoWrap"));
    RichStyleSheet s;
    s.paraStyles << p;
    RichPage page;
    page.setStyles(s);
    // The long paragraph uses paragraph style 1, which is p, appended after the default entry 0.
    page.setItems({RichItem::textItem(QString(200, 'w') + " " + QString(200, 'x'), 0, true, 1)});
    // The flag maps to Qt's nonBreakableLines block property.
    QVERIFY(page.document()->begin().blockFormat().nonBreakableLines());
    QVERIFY(RichHtmlWriter::toHtml(page).contains("white-space: nowrap"));
}

void TestRichPageLayer::horizontalLine()
{
    RichItem line;
    line.kind = RichItemKind::HorizontalLine;
    // A horizontal line is an item of its own kind with no text, between two paragraphs.
    const RichItemList items{RichItem::textItem("above", 0, true), line, RichItem::textItem("below", 0, true)};
    RichPage page;
    page.setItems(items);
    QCOMPARE(page.items(), items);
    // It is stored as a bare hline record between the paragraph records.
    QVERIFY(page.content().contains("\nhline\n"));
    RichPage back;
    back.load(page.content(), page.styleText());
    QCOMPARE(back.items(), items);
    QVERIFY(RichHtmlWriter::toHtml(page).contains("<hr class=\"ps0\" />"));
    QVERIFY(RichRtfWriter::toRtf(page).contains("\\brdrb\\brdrs"));
    // The plain-text writer draws the line as dashes as wide as the requested width of 20.
    QVERIFY(RichTextWriter::toText(page, 20).contains(QString(20, '-')));
}

void TestRichPageLayer::tableCellsAndColumns()
{
    RichItem t = RichItem::table(1, 3);
    t.tableFormat.columnWidths = {50, 25, 25};
    // CellLeft | CellBottom is stored as "borders 9", so the two flags combine to 9.
    t.cells[0].borders = CellLeft | CellBottom;
    // Default vertical alignment is stored explicitly as "valign default", distinct from top.
    t.cells[1].vAlign = CellVAlign::Default;
    t.cells[2].borders = 0;
    for (RichCell &c : t.cells)
        c.items = {RichItem::textItem("x", 0, true)};
    RichPage page;
    page.setItems({t});
    RichItemList items = page.items();
    QCOMPARE(items.size(), size_t(1));
    QCOMPARE(items[0], t);
    const QByteArray content = page.content();
    QVERIFY(content.contains("columns 50,25,25"));
    QVERIFY(content.contains("borders 9"));
    QVERIFY(content.contains("valign default"));
    RichPage back;
    back.load(content, page.styleText());
    QCOMPARE(back.items()[0], t);
    const QString html = RichHtmlWriter::toHtml(page);
    // Cell 0 has no top border, so its CSS sets that side to none.
    QVERIFY(html.contains("border-top: none"));
    QVERIFY(html.contains("width: 50%"));
    const QByteArray rtf = RichRtfWriter::toRtf(page);
    // The same cell in RTF: no top border, single left border.
    QVERIFY(rtf.contains("\\clbrdrt\\brdrnone\\clbrdrl\\brdrs"));
    // RTF gives each cell's right edge, so the first cellx ends the 50 percent column.
    QVERIFY(rtf.contains("\\cellx4819"));       // half of 9638 twips
}

// A 2 x 2 picture of four colours, so tiling and placement show in single pixels.
static QImage checker()
{
    QImage img(2, 2, QImage::Format_RGB32);
    img.setPixel(0, 0, qRgb(255, 0, 0));
    img.setPixel(1, 0, qRgb(0, 255, 0));
    img.setPixel(0, 1, qRgb(0, 0, 255));
    img.setPixel(1, 1, qRgb(255, 255, 0));
    return img;
}

void TestRichPageLayer::pageBackground_data()
{
    // Each row gives the colour (an invalid QColor means none), whether the checker picture is
    // set, its layout, whether the page has text, and the HTML and RTF fragments expected.
    QTest::addColumn<QColor>("color");
    QTest::addColumn<bool>("picture");
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("text");
    QTest::addColumn<QString>("html");      // in the body tag
    QTest::addColumn<QByteArray>("rtf");    // in the background shape; empty: no shape
    const int tiled = RichBackground::Tiled, stretched = RichBackground::Stretched;
    QTest::newRow("none") << QColor() << false << tiled << true << "<body>" << QByteArray();
    QTest::newRow("white is a colour") << QColor(Qt::white) << false << tiled << true
                                       << "<body style=\"background-color: #ffffff\">" << QByteArray("{\\sv 16777215}");
    QTest::newRow("colour") << QColor(0xff, 0xf8, 0xe0) << false << tiled << true
                            << "<body style=\"background-color: #fff8e0\">" << QByteArray("{\\sv 14743807}");
    QTest::newRow("tiled picture") << QColor() << true << tiled << true << "background-image: url(data:image/png;base64,"
                                   << QByteArray("{\\sn fillType}{\\sv 2}");
    QTest::newRow("stretched picture on a colour") << QColor(Qt::gray) << true << stretched << true
                                                   << "background-size: 100% 100%" << QByteArray("{\\sn fillType}{\\sv 3}");
    QTest::newRow("centred picture") << QColor() << true << int(RichBackground::Centered) << true
                                     << "background-position: center" << QByteArray("\\pngblip");
    QTest::newRow("top left picture") << QColor() << true << int(RichBackground::TopLeft) << true
                                      << "background-repeat: no-repeat" << QByteArray("\\pngblip");
    QTest::newRow("background without text") << QColor(0x10, 0x20, 0x30) << true << tiled << false << "#102030"
                                              << QByteArray("fillBlip");
}

void TestRichPageLayer::pageBackground()
{
    QFETCH(QColor, color);
    QFETCH(bool, picture);
    QFETCH(int, style);
    QFETCH(bool, text);
    QFETCH(QString, html);
    QFETCH(QByteArray, rtf);
    RichBackground bg;
    bg.color = color;
    if (picture)
        bg.image = checker();
    bg.style = RichBackground::Style(style);
    RichPage page;
    if (text)
        page.setItems({RichItem::textItem("text", 0, true)});
    page.setBackground(bg);

    // Stored and read back as it was; a page with only a background is not empty.
    QVERIFY(!page.content().isEmpty());
    RichPage back;
    back.load(page.content(), page.styleText());
    QCOMPARE(back.background(), bg);
    QCOMPARE(back.content(), page.content());
    QByteArray content;
    QString styleText;
    // For this page, the compact form equals content() byte for byte.
    page.compactStoredForm(content, styleText);
    QCOMPARE(content, page.content());

    // The writer is expected to put the body tag on the line after </head>, and only that line is
    // searched.
    const QString body = RichHtmlWriter::toHtml(page).section("</head>", 1).section('\n', 1, 1);
    QVERIFY2(body.contains(html), qPrintable(body.left(200)));
    const QByteArray r = RichRtfWriter::toRtf(page);
    // The RTF has a background group exactly when the row names a shape fragment.
    QCOMPARE(r.contains("\\background"), !rtf.isEmpty());
    if (!rtf.isEmpty())
        QVERIFY2(r.contains(rtf), r.constData());

    // Rendered and printed on the background: the picture's top left pixel (red) at
    // the page corner when it is tiled or at the top left, else the colour or white.
    const QRgb expected = picture && (style == RichBackground::Tiled || style == RichBackground::TopLeft)
                              ? qRgb(255, 0, 0)
                              : color.isValid() && !(picture && style == RichBackground::Stretched) ? color.rgb()
                                                                                                      : qRgb(255, 255, 255);
    // The pixel checks run for every row except a stretched picture.
    if (!(picture && style == RichBackground::Stretched)) {
        QCOMPARE(RichPageRenderer::renderImage(page, 200).pixel(0, 0), expected);
        // The page is laid out at 200 x 300, then drawBackground is given the whole 240 x 340
        // sheet rect.
        const RichPageLayout layout(page, QSizeF(200, 300));
        QImage sheet(240, 340, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter p(&sheet);
        layout.drawBackground(p, sheet.rect());
        p.end();
        QCOMPARE(sheet.pixel(0, 0), expected);
        if (picture && style == RichBackground::Tiled)
            QCOMPARE(sheet.pixel(101, 100), qRgb(0, 255, 0));   // tiles repeat over the sheet
        if (picture && style == RichBackground::TopLeft)
            QCOMPARE(sheet.pixel(101, 100), color.isValid() ? color.rgb() : qRgb(255, 255, 255));
    }
}

void TestRichPageLayer::damagedBackgroundRefused_data()
{
    QTest::addColumn<QByteArray>("content");
    // Each row has a backpicture record that must be rejected: an unknown layout word, no png line
    // after it, data that is not Base64 and data that is not a picture.
    QTest::newRow("unknown layout") << QByteArray("TarnwellPage 1\nbackground -\nbackpicture wobbly\npng iVBORw0KGgo=\npara 0\ntext 0 \"t\"\n");
    QTest::newRow("no picture data") << QByteArray("TarnwellPage 1\nbackground -\nbackpicture tiled\npara 0\ntext 0 \"t\"\n");
    QTest::newRow("not Base64") << QByteArray("TarnwellPage 1\nbackpicture tiled\npng ***\npara 0\n");
    QTest::newRow("not a picture") << QByteArray("TarnwellPage 1\nbackpicture tiled\npng aGVsbG8=\npara 0\n");
}

void TestRichPageLayer::damagedBackgroundRefused()
{
    QFETCH(QByteArray, content);
    RichPage page;
    page.setItems({RichItem::textItem("kept", 0, true)});
    // The page holds an item beforehand. Both load and the bare decoder DecodeRichItems must
    // throw.
    QVERIFY_THROWS_EXCEPTION(AppError, page.load(content, QString()));
    QVERIFY_THROWS_EXCEPTION(AppError, DecodeRichItems(content));
}

void TestRichPageLayer::listIndents_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("indent");
    // Rows give a zero-based level and the indent to set on it; the row names count levels from 1.
    QTest::newRow("level 1 at 24") << 0 << 24;
    QTest::newRow("level 1 at 40") << 0 << 40;
    QTest::newRow("level 2 at 30") << 1 << 30;
    QTest::newRow("level 3 at 12") << 2 << 12;
    QTest::newRow("level 2 at 0") << 1 << 0;
}

void TestRichPageLayer::listIndents()
{
    QFETCH(int, level);
    QFETCH(int, indent);
    RichStyleSheet s;
    ListStyle ls = ListStyle::numbering();
    // Copies the last level until the tested level exists, so a level-2 row has at least three
    // levels.
    while (ls.levels.size() <= level)
        ls.levels << ls.levels.last();
    for (int i = 0; i < ls.levels.size(); ++i)
        ls.levels[i].indent = i == level ? indent : 99;
    s.listStyles << ls;
    ParaStyle ps;
    ps.leftIndent = 10;
    // Paragraph style 0 gets a left indent of 10, which adds to the list indent.
    s.paraStyles[0] = ps;
    RichPage page;
    page.setStyles(s);
    // A link run gives the print layout a rectangle to report through links().
    RichItem link = RichItem::textItem("item", 0);
    link.href = "https://example.org";
    page.setItems({RichItem::listMarker(0, level), link});
    // The expected text start is 10 from the paragraph style plus the list level's indent as
    // computed by RichListNumbering.
    const int expected = 10 + RichListNumbering::indent(ls.levels[level], level);

    // On screen: the paragraph's text starts there (from the document margin).
    QTextDocument *doc = page.document();
    doc->setTextWidth(600);
    const QTextBlock b = doc->begin();
    QVERIFY(b.textList());
    // The block's left edge plus the first line's x, less the document margin, gives the text
    // start relative to the content area.
    const qreal x = doc->documentLayout()->blockBoundingRect(b).left() + b.layout()->lineAt(0).x() - doc->documentMargin();
    QCOMPARE(qRound(x), expected);
    // In print: the link lands there on the laid-out page (no margin of its own).
    const RichPageLayout layout(page, QSizeF(600, 800));
    QCOMPARE(layout.links().size(), 1);
    QCOMPARE(qRound(layout.links().first().rect.left()), expected);
    // And every export says the same.
    QVERIFY(RichHtmlWriter::toHtml(page).contains(QString("margin-left: %1px").arg(expected)));
    // RTF indents are in twips, at 15 per pixel here, so an expected 34 would appear as li510.
    QVERIFY(RichRtfWriter::toRtf(page).contains("\\li" + QByteArray::number(expected * 15)));
}

void TestRichPageLayer::olderContentStillReads()
{
    // The content lacks the start, borders and columns fields and valign default.
    const QByteArray old = "TarnwellPage 1\npara 0\nlist 0 0\ntext 0 \"a\"\npara 0\n"
                           "table 1 1 border 1 #000000 padding 4 spacing 0 width 100 background -\n"
                           "  cell 0 0 span 1 1 background - valign top\n    para 0\n    text 0 \"x\"\n  endcell\nendtable\n";
    const RichItemList items = DecodeRichItems(old);
    // The missing fields decode to defaults: listStart -1, vAlign Top, borders -1 and no column
    // widths.
    QCOMPARE(items[0].listStart, -1);
    QCOMPARE(items[2].cells[0].vAlign, CellVAlign::Top);
    QCOMPARE(items[2].cells[0].borders, -1);
    QVERIFY(items[2].tableFormat.columnWidths.isEmpty());
    // Encoding those items gives the same bytes back, so default values add nothing to stored
    // pages.
    QCOMPARE(EncodeRichItems(items), old);
}

void TestRichPageLayer::styleNamesUniqueWithoutCase()
{
    TDocStyles s;
    QVERIFY(s.add("Normal"));
    // Names differing only in case count as duplicates when adding.
    QVERIFY(!s.add("normal"));
    QVERIFY(s.add("Heading"));
    QCOMPARE(s.count(), 2);
    // Rename rejects another style's name in any case, but lets a style change the case of its own
    // name.
    QVERIFY(!s.rename(1, "NORMAL"));
    QVERIFY(s.rename(1, "heading"));       // its own name in another case
    QCOMPARE(s.at(1)->Name, QString("heading"));
    // A file with two sections that differ only in case gives one style.
    QTemporaryDir dir;
    QFile f(dir.filePath("styles.ini"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Two sections whose names differ only in case.
    f.write("[Body]\nTSSize=12\n[BODY]\nTSSize=14\n");
    f.close();
    s.LoadFromIni(f.fileName());
    // s held two styles before and one after, so LoadFromIni also replaces what was there.
    QCOMPARE(s.count(), 1);
}

void TestRichPageLayer::loadFromIniKeepsStandardMark()
{
    QTemporaryDir dir;
    QFile f(dir.filePath("styles.ini"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Plain has no Standard keys; Marked off sets both to 0.
    f.write("[Plain]\nTSFontName=Arial\n[Marked off]\nTSStandard=0\nPSStandard=0\n");
    f.close();
    TDocStyles s;
    s.LoadFromIni(f.fileName());
    QCOMPARE(s.count(), 2);
    // A section without the keys loads as standard, and an explicit 0 clears the mark.
    QVERIFY(s.at(0)->TextStyle.standard);
    QVERIFY(s.at(0)->ParaStyle.standard);
    QVERIFY(!s.at(1)->TextStyle.standard);
    QVERIFY(!s.at(1)->ParaStyle.standard);
    // So the page merge finds and updates them by name.
    RichStyleSheet sheet;
    sheet.textStyles[0].name = "Plain";
    sheet.textStyles[0].standard = true;
    s.at(0)->TextStyle.size = 15;
    SyncStyles(sheet, s);
    // The size of 15 set on the TDocStyles entry appears in the sheet after SyncStyles, in the
    // standard entry whose name matches.
    QCOMPARE(sheet.textStyles[0].size, 15);
}

// Fills the sample, adds an unused text style and an undoable edit, then asks for the compact
// stored form. The page keeps its undo history, block count and unused style. The output must
// equal that of another page given the same edit followed by removeUnusedStyles.
void TestRichPageLayer::compactStoredFormLeavesTheDocument()
{
    RichPage page;
    SamplePage::fill(page);
    page.styles().textStyles.append(TextStyle{});       // unused
    QTextCursor c(page.document());
    c.movePosition(QTextCursor::End);
    c.insertText(" more");
    QVERIFY(page.document()->isUndoAvailable());
    const int blocks = page.document()->blockCount();
    QByteArray content;
    QString style;
    page.compactStoredForm(content, style);
    QVERIFY(page.document()->isUndoAvailable());
    QCOMPARE(page.document()->blockCount(), blocks);
    QCOMPARE(page.styles().textStyles.size(), SamplePage::styles().textStyles.size() + 1);
    RichPage other;
    SamplePage::fill(other);
    QTextCursor o(other.document());
    o.movePosition(QTextCursor::End);
    o.insertText(" more");
    other.removeUnusedStyles();
    QCOMPARE(content, other.content());
    QCOMPARE(style, other.styleText());
}

void TestRichPageLayer::rtfReader()
{
    // The PNG bytes are written as hex, the form RTF picture data takes.
    const QByteArray png = [] {
        QByteArray b;
        QBuffer buf(&b);
        buf.open(QIODevice::WriteOnly);
        SamplePage::picture(8, 6, Qt::red).save(&buf, "PNG");
        return b.toHex();
    }();
    // Besides a font table, colour table, generator and info group, the RTF holds a run in the
    // second font and first colour, a HYPERLINK field, a two-cell table row and a PNG with goal
    // sizes in twips.
    const QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}{\\f1 Courier New;}}{\\colortbl;\\red255\\green0\\blue0;}"
                           "{\\*\\generator x;}{\\info{\\title T}}\\pard\\sb120 {\\f1\\cf1 red code}\\par"
                           "{\\field{\\*\\fldinst HYPERLINK \"https://example.org\"}{\\fldrslt link}}\\par"
                           "\\trowd\\cellx2000\\cellx4000\\intbl A\\cell B\\cell\\row\\pard "
                           "{\\pict\\pngblip\\picwgoal300\\pichgoal150 " + png + "}\\par}";
    RichStyleSheet sheet;
    const RichItemList items = RichImport::fromRtf(rtf, sheet, 0, 0);
    RichPage page;
    page.setStyles(sheet);
    page.setItems(items);
    const QString text = RichTextWriter::toText(page, 0);
    // Table-group text such as the font name Arial must not leak into the page text.
    QVERIFY2(text.contains("red code") && text.contains("link") && text.contains("A") && !text.contains("Arial"),
             qPrintable(text));
    bool red = false, link = false, table = false, picture = false;
    // Recurses through cell item lists, since the table's text sits inside its cells.
    std::function<void(const RichItemList &)> walk = [&](const RichItemList &l) {
        for (const RichItem &i : l) {
            if (i.text == "red code") {
                const TextStyle &ts = sheet.textStyle(i.styleNo);
                red = ts.color == QColor(255, 0, 0) && ts.fontName == "Courier New";
            }
            link |= i.href == "https://example.org" && i.text == "link";
            table |= i.isTable() && i.cols == 2;
            if (i.kind == RichItemKind::Picture)
                picture = i.image.width() == 8 && i.width == 20;
            for (const RichCell &c : i.cells)
                walk(c.items);
        }
    };
    walk(items);
    QVERIFY(red);
    QVERIFY(link);
    QVERIFY(table);
    QVERIFY(picture);
    // Input that is not RTF is refused with AppError.
    QVERIFY_THROWS_EXCEPTION(AppError, RichImport::fromRtf("not rtf", sheet, 0, 0));
    // Deep nesting and stray braces end cleanly.
    QVERIFY_THROWS_EXCEPTION(AppError, RichImport::fromRtf("{\\rtf1 " + QByteArray(500, '{') + "x", sheet, 0, 0));
    // Extra closing braces after the document need only return without throwing.
    RichImport::fromRtf("{\\rtf1 a}}}}\\par", sheet, 0, 0);
}

QTEST_MAIN(TestRichPageLayer)
#include "tst_RichPageLayer.moc"
