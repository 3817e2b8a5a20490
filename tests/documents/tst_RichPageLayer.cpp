#include "AppError.h"
#include "IniFile.h"
#include "RichContentCodec.h"
#include "RichFormats.h"
#include "RichHtmlWriter.h"
#include "RichImport.h"
#include "RichPage.h"
#include "RichPageRenderer.h"
#include "RichRtfWriter.h"
#include "RichTextWriter.h"
#include "SamplePage.h"
#include "TDocStyles.h"

#include <QBuffer>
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
    void pageBackground();
    void olderContentStillReads();
    void styleNamesUniqueWithoutCase();
    void loadFromIniKeepsStandardMark();
    void compactStoredFormLeavesTheDocument();
    void rtfReader();
};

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
    QCOMPARE(markers(page), (QStringList{"1.", "2.", "", "1.", "2."}));
    const QByteArray content = page.content();
    QVERIFY(content.contains("list 0 0 start 1"));
    RichPage back;
    back.load(content, page.styleText());
    QCOMPARE(back.items(), twoLists(1));
    // Continued numbering is the default.
    page.setItems(twoLists(-1));
    QCOMPARE(page.items(), twoLists(-1));
    QCOMPARE(markers(page), (QStringList{"1.", "2.", "", "3.", "4."}));
}

void TestRichPageLayer::listMarkersEverywhere_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("bullet");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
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
    QVERIFY2(text.contains(first + " one") && text.contains(second + " two"), qPrintable(text));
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
    page.setItems({RichItem::textItem(QString(200, 'w') + " " + QString(200, 'x'), 0, true, 1)});
    QVERIFY(page.document()->begin().blockFormat().nonBreakableLines());
    QVERIFY(RichHtmlWriter::toHtml(page).contains("white-space: nowrap"));
}

void TestRichPageLayer::horizontalLine()
{
    RichItem line;
    line.kind = RichItemKind::HorizontalLine;
    const RichItemList items{RichItem::textItem("above", 0, true), line, RichItem::textItem("below", 0, true)};
    RichPage page;
    page.setItems(items);
    QCOMPARE(page.items(), items);
    QVERIFY(page.content().contains("\nhline\n"));
    RichPage back;
    back.load(page.content(), page.styleText());
    QCOMPARE(back.items(), items);
    QVERIFY(RichHtmlWriter::toHtml(page).contains("<hr class=\"ps0\" />"));
    QVERIFY(RichRtfWriter::toRtf(page).contains("\\brdrb\\brdrs"));
    QVERIFY(RichTextWriter::toText(page, 20).contains(QString(20, '-')));
}

void TestRichPageLayer::tableCellsAndColumns()
{
    RichItem t = RichItem::table(1, 3);
    t.tableFormat.columnWidths = {50, 25, 25};
    t.cells[0].borders = CellLeft | CellBottom;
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
    QVERIFY(html.contains("border-top: none"));
    QVERIFY(html.contains("width: 50%"));
    const QByteArray rtf = RichRtfWriter::toRtf(page);
    QVERIFY(rtf.contains("\\clbrdrt\\brdrnone\\clbrdrl\\brdrs"));
    QVERIFY(rtf.contains("\\cellx4819"));       // half of 9638 twips
}

void TestRichPageLayer::pageBackground()
{
    RichPage page;
    page.setItems({RichItem::textItem("text", 0, true)});
    page.setBackgroundColor(QColor(0xff, 0xf8, 0xe0));
    RichPage back;
    back.load(page.content(), page.styleText());
    QCOMPARE(back.backgroundColor(), QColor(0xff, 0xf8, 0xe0));
    QVERIFY(RichHtmlWriter::toHtml(page).contains("<body style=\"background-color: #fff8e0\">"));
    QVERIFY(RichRtfWriter::toRtf(page).contains("\\background"));
    back.load(EncodeRichItems({RichItem::textItem("t", 0, true)}), QString());
    QVERIFY(!back.backgroundColor().isValid());
}

void TestRichPageLayer::olderContentStillReads()
{
    const QByteArray old = "TarnwellPage 1\npara 0\nlist 0 0\ntext 0 \"a\"\npara 0\n"
                           "table 1 1 border 1 #000000 padding 4 spacing 0 width 100 background -\n"
                           "  cell 0 0 span 1 1 background - valign top\n    para 0\n    text 0 \"x\"\n  endcell\nendtable\n";
    const RichItemList items = DecodeRichItems(old);
    QCOMPARE(items[0].listStart, -1);
    QCOMPARE(items[2].cells[0].vAlign, CellVAlign::Top);
    QCOMPARE(items[2].cells[0].borders, -1);
    QVERIFY(items[2].tableFormat.columnWidths.isEmpty());
    QCOMPARE(EncodeRichItems(items), old);
}

void TestRichPageLayer::styleNamesUniqueWithoutCase()
{
    TDocStyles s;
    QVERIFY(s.add("Normal"));
    QVERIFY(!s.add("normal"));
    QVERIFY(s.add("Heading"));
    QCOMPARE(s.count(), 2);
    QVERIFY(!s.rename(1, "NORMAL"));
    QVERIFY(s.rename(1, "heading"));       // its own name in another case
    QCOMPARE(s.at(1)->Name, QString("heading"));
    // A file with two sections that differ only in case gives one style.
    QTemporaryDir dir;
    QFile f(dir.filePath("styles.ini"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[Body]\nTSSize=12\n[BODY]\nTSSize=14\n");
    f.close();
    s.LoadFromIni(f.fileName());
    QCOMPARE(s.count(), 1);
}

void TestRichPageLayer::loadFromIniKeepsStandardMark()
{
    QTemporaryDir dir;
    QFile f(dir.filePath("styles.ini"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[Plain]\nTSFontName=Arial\n[Marked off]\nTSStandard=0\nPSStandard=0\n");
    f.close();
    TDocStyles s;
    s.LoadFromIni(f.fileName());
    QCOMPARE(s.count(), 2);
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
    QCOMPARE(sheet.textStyles[0].size, 15);
}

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
    const QByteArray png = [] {
        QByteArray b;
        QBuffer buf(&b);
        buf.open(QIODevice::WriteOnly);
        SamplePage::picture(8, 6, Qt::red).save(&buf, "PNG");
        return b.toHex();
    }();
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
    QVERIFY2(text.contains("red code") && text.contains("link") && text.contains("A") && !text.contains("Arial"),
             qPrintable(text));
    bool red = false, link = false, table = false, picture = false;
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
    QVERIFY_THROWS_EXCEPTION(AppError, RichImport::fromRtf("not rtf", sheet, 0, 0));
    // Deep nesting and stray braces end cleanly.
    QVERIFY_THROWS_EXCEPTION(AppError, RichImport::fromRtf("{\\rtf1 " + QByteArray(500, '{') + "x", sheet, 0, 0));
    RichImport::fromRtf("{\\rtf1 a}}}}\\par", sheet, 0, 0);
}

QTEST_MAIN(TestRichPageLayer)
#include "tst_RichPageLayer.moc"
