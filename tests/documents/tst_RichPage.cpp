/*
 * Qt Test cases for RichPage and RichStyleSheet. Each case builds items or styles, pushes them
 * through a page with setItems, content, styleText and load, and compares what comes back. Input
 * lists come from caseItems or SamplePage. EncodeRichItems and firstDifference turn a mismatch
 * into readable text for the failure message. The round-trip cases call setStyles before setItems,
 * so that style numbers in the items name existing styles, and load always receives the content
 * bytes together with the style text written by the same page. Other cases cover damaged input
 * that must throw AppError, style renumbering and merging, cursor-based editing helpers and
 * joining pages with checkpoints.
 */
#include "AppError.h"
#include "RichContentCodec.h"
#include "RichFormats.h"
#include "RichPage.h"
#include "SamplePage.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

// QTEST_MAIN runs each private slot as one test. A slot ending in _data fills rows that QFETCH
// reads in the slot of the same name without that suffix.
class TestRichPage : public QObject
{
    Q_OBJECT

private slots:
    void itemsRoundTrip_data();
    void itemsRoundTrip();
    void contentIsByteStable();
    void emptyPageStoresNothing();
    void damagedContentThrows_data();
    void damagedContentThrows();
    void styleSheetIniRoundTrip();
    void changingAStyleRestylesItsRuns();
    void removeUnusedStylesRenumbers();
    void insertPageMergesStyles();
    void firstStyleOfName();
    void oddTablesLoadWithoutHarm();
    void editingHelpers();
    void appendPagesWithCheckpoints();
};

// The first line where the stored forms of two item lists differ.
static QString firstDifference(const RichItemList &a, const RichItemList &b)
{
    // Both lists are encoded to their stored text and split into lines, so a mismatch is reported
    // as one line pair instead of as two whole byte blobs.
    const QList<QByteArray> la = EncodeRichItems(a).split('\n'), lb = EncodeRichItems(b).split('\n');
    // The loop runs to the longer list. QList::value returns an empty array past the end, so a
    // line present on one side only is shown against an empty one.
    for (qsizetype i = 0; i < std::max(la.size(), lb.size()); ++i)
        if (la.value(i) != lb.value(i))
            return QString::fromUtf8(la.value(i) + " <> " + lb.value(i));
    // An empty result means the encodings match line for line; callers compare it against
    // QString().
    return {};
}

// Turns a brace list into an item list and marks its first item as opening a paragraph, so cases
// written as inline runs still form one whole paragraph. The list must hold at least one item,
// since front() is taken unchecked.
static RichItemList para(std::initializer_list<RichItem> list)
{
    RichItemList l(list);
    l.front().paraStart = true;
    return l;
}

// One row per kind number. caseItems maps the same numbers to item lists, so both must change
// together when a row is added; 10 falls to caseItems' default branch.
void TestRichPage::itemsRoundTrip_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("styled text") << 0;
    QTest::newRow("lists") << 1;
    QTest::newRow("merged table") << 2;
    QTest::newRow("pictures") << 3;
    QTest::newRow("markers") << 4;
    QTest::newRow("checkpoint") << 5;
    QTest::newRow("page break") << 6;
    QTest::newRow("hyperlinks") << 7;
    QTest::newRow("nested table") << 8;
    QTest::newRow("tables back to back") << 9;
    QTest::newRow("whole sample") << 10;
}

// Builds the input for one itemsRoundTrip row. Each case aims at one feature of the item model and
// its stored form; any number outside 0 to 9 yields the full sample page.
static RichItemList caseItems(int kind)
{
    using namespace SamplePage;
    switch (kind) {
    case 0:
        // Mixes runs with and without paraStart, an empty text run, and a run holding a newline,
        // quotes and a backslash, so the stored form must escape these characters and keep empty
        // runs.
        return {RichItem::textItem("Hello ", Normal, true, Title), RichItem::textItem("bold", Bold),
                RichItem::textItem("", Normal, true, Boxed), RichItem::textItem("line\nbreak \"q\" \\", Heading, true, Centered)};
    case 1: {
        // Markers for list style 0 at levels 0 and 1, then list style 1 at level 0, each followed
        // by the text of its item.
        RichItemList l{RichItem::listMarker(0, 0), RichItem::textItem("one"), RichItem::listMarker(0, 1),
                       RichItem::textItem("nested"), RichItem::listMarker(1, 0), RichItem::textItem("numbered")};
        return l;
    }
    case 2: {
        RichItem t = RichItem::table(2, 3);
        t.cells[0].colSpan = 3;
        // The erase assumes cells in row-major order: a 2 x 3 table has 6 cells, and removing
        // indices 1 and 2 drops the two covered by the span, leaving 4, namely the wide cell and
        // the three of the second row.
        t.cells.erase(t.cells.begin() + 1, t.cells.begin() + 3);
        t.cells[0].items = {RichItem::textItem("wide", Heading, true)};
        // Indices 1 and 2 now address the first two cells of the second row.
        t.cells[1].background = QColor(Qt::yellow);
        t.cells[2].vAlign = CellVAlign::Bottom;
        t.tableFormat.borderWidth = 2;
        t.tableFormat.widthPercent = 50;
        return {RichItem::textItem("before", Normal, true), t, RichItem::textItem("after", Normal, true)};
    }
    case 3: {
        RichItem a = RichItem::picture(picture(10, 8, Qt::red), "red.png");
        RichItem b = RichItem::picture(picture(10, 8, Qt::red), "");
        // Picture b is shown at twice its 10 x 8 pixel size, so explicit display sizes must be
        // stored apart from the image.
        b.width = 20;
        b.height = 16;
        // A semi-transparent ARGB picture checks that the alpha channel survives storage.
        QImage alpha(4, 4, QImage::Format_ARGB32);
        alpha.fill(QColor(10, 20, 30, 128));
        RichItem c = RichItem::picture(alpha, "alpha");
        // Only the first picture opens the paragraph; the other two follow inline.
        a.paraStart = true;
        return {a, b, c};
    }
    case 4:
        // An opening and a closing marker around the section text. The identifier and caption
        // strings are carried verbatim.
        return para({RichItem::markerItem(TMilestoneDiv::opening("{6F9619FF-8B86-D011-B42D-00C04FC964FF}", "1.2")),
                     RichItem::textItem("{Milestone Section}"), RichItem::markerItem(TMilestoneDiv::closing())});
    case 5:
        return para({RichItem::checkpoint("7"), RichItem::textItem("after checkpoint")});
    case 6: {
        RichItem b = RichItem::textItem("second page", Normal, true);
        // pageBreakBefore sits on a run that already opens a paragraph and must come back as its
        // own flag.
        b.pageBreakBefore = true;
        return {RichItem::textItem("first page", Normal, true), b};
    }
    case 7: {
        RichItem a = RichItem::textItem("link", Link);
        a.href = "page://3";
        RichItem b = RichItem::textItem("other", Link);
        b.href = "https://example.org/";
        return para({RichItem::textItem("see "), a, b});
    }
    case 8: {
        RichItem inner = RichItem::table(1, 2);
        inner.cells[1].items = {RichItem::textItem("deep", Normal, true)};
        RichItem outer = RichItem::table(1, 1);
        // A 1 x 2 table inside the single cell of a 1 x 1 table, after a paragraph in that cell,
        // so cell item lists must be stored and read recursively.
        outer.cells[0].items = {RichItem::textItem("outer", Normal, true), inner};
        return {outer};
    }
    case 9:
        // Two tables with nothing between them. Their cells from RichItem::table are left empty,
        // and the two tables must come back as two items.
        return {RichItem::table(1, 1), RichItem::table(1, 2)};
    default:
        return items();
    }
}

// Checks two paths. First, items set into the document are read out again. Then the page is stored
// as bytes plus style text and loaded into a fresh page. The last two compares demand a fixed
// point: storing the loaded copy gives exactly the same bytes and style text.
void TestRichPage::itemsRoundTrip()
{
    QFETCH(int, kind);
    const RichItemList in = caseItems(kind);
    RichPage page;
    // Styles go in first, so that the style numbers used by caseItems refer to existing entries.
    page.setStyles(SamplePage::styles());
    page.setItems(in);
    const RichItemList out = page.items();
    // Sizes are compared first, so the per-item loop cannot index past the end of out.
    QCOMPARE(out.size(), in.size());
    // On a mismatch the message shows both items in their stored text form.
    for (size_t i = 0; i < in.size(); ++i)
        QVERIFY2(out[i] == in[i], qPrintable(QStringLiteral("item %1 differs:\n%2\n%3").arg(i)
                                                 .arg(QString::fromUtf8(EncodeRichItems({in[i]})),
                                                      QString::fromUtf8(EncodeRichItems({out[i]})))));

    // Stored and read back: the same items and styles, the same bytes again.
    const QByteArray content = page.content();
    const QString style = page.styleText();
    RichPage copy;
    copy.load(content, style);
    QVERIFY(copy.items() == in);
    QVERIFY(copy.styles() == SamplePage::styles());
    QCOMPARE(copy.content(), content);
    QCOMPARE(copy.styleText(), style);
}

// Two pages filled from the same sample must store identical bytes, so the encoding depends only
// on the page's content and not on anything per instance.
void TestRichPage::contentIsByteStable()
{
    RichPage a, b;
    SamplePage::fill(a);
    SamplePage::fill(b);
    QCOMPARE(a.content(), b.content());
    const QByteArray content = a.content();
    // The stored form opens with a fixed header line. The "no header" row of damagedContentThrows
    // shows that load requires it.
    QVERIFY(content.startsWith("TarnwellPage 1\n"));
    // Line-oriented text: no line longer than a picture data line needs.
    for (const QByteArray &line : content.split('\n'))
        QVERIFY2(line.size() < 200, line.constData());
    // Pictures are stored as text lines tagged png.
    QVERIFY(content.contains("png iVBOR"));
    // The style text is in INI form and opens with its section header.
    QVERIFY(a.styleText().startsWith("[_STYLE]\n"));
}

void TestRichPage::emptyPageStoresNothing()
{
    RichPage page;
    QVERIFY(page.isEmpty());
    // An empty page stores nothing at all, not even the header line. Empty content and empty style
    // text are therefore how a blank page is kept.
    QVERIFY(page.content().isEmpty());
    QVERIFY(page.styleText().isEmpty());
    page.setItems({RichItem::textItem("x", 0, true)});
    QVERIFY(!page.isEmpty());
    // clear returns a filled page to the empty state.
    page.clear();
    QVERIFY(page.isEmpty());

    // Empty content with a style text: an empty page with those styles.
    RichPage styled;
    SamplePage::fill(styled);
    RichPage loaded;
    // Styles and items are read independently: empty content with a style text gives a page
    // without items that still has every sample style.
    loaded.load(QByteArray(), styled.styleText());
    QVERIFY(loaded.isEmpty());
    QCOMPARE(loaded.styles().textStyles.size(), SamplePage::styles().textStyles.size());
    // Loading with both parts empty leaves no text styles at all, unlike a default-constructed
    // sheet, which has an entry 0.
    loaded.load(QByteArray(), QString());
    QVERIFY(loaded.styles().textStyles.isEmpty());
}

// Each row breaks one rule of the stored form: a missing header, an unknown record keyword, an
// unclosed quote, a table without endtable, a cell whose row lies outside a 1 x 1 table, picture
// data that does not decode, a paragraph with nothing after it, a picture far too large and a
// negative padding.
void TestRichPage::damagedContentThrows_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("no header") << QByteArray("text 0 \"a\"\n");
    QTest::newRow("unknown record") << QByteArray("TarnwellPage 1\npara 0\nblob 1\n");
    QTest::newRow("open quote") << QByteArray("TarnwellPage 1\npara 0\ntext 0 \"a\n");
    QTest::newRow("table not closed") << QByteArray("TarnwellPage 1\npara 0\ntable 1 1 border 1 #000000 padding 1 spacing 0 width 100 background -\n");
    QTest::newRow("cell outside") << QByteArray("TarnwellPage 1\npara 0\ntable 1 1 border 1 #000000 padding 1 spacing 0 width 100 background -\n  cell 3 0 span 1 1 background - valign top\n  endcell\nendtable\n");
    QTest::newRow("bad picture") << QByteArray("TarnwellPage 1\npara 0\npicture \"x\" 0 0\npng AAAA\n");
    QTest::newRow("dangling para") << QByteArray("TarnwellPage 1\npara 0\n");
    QTest::newRow("huge picture") << QByteArray("TarnwellPage 1\npara 0\npicture \"x\" 2000000000 1\n");
    QTest::newRow("negative padding") << QByteArray("TarnwellPage 1\npara 0\ntable 1 1 border 1 #000000 padding -5 spacing 0 width 100 background -\n  cell 0 0 span 1 1 background - valign top\n  endcell\nendtable\n");
}

void TestRichPage::damagedContentThrows()
{
    QFETCH(QByteArray, content);
    RichPage page;
    // Each damaged input must end in AppError out of load, not in a partly filled page.
    QVERIFY_THROWS_EXCEPTION(AppError, page.load(content, QString()));
}

void TestRichPage::styleSheetIniRoundTrip()
{
    const RichStyleSheet sheet = SamplePage::styles();
    RichStyleSheet read;
    read.fromStyleText(sheet.toStyleText());
    // Writing a sheet to INI text and reading it back gives an equal sheet.
    QVERIFY(read == sheet);
    // Leading blanks and quotes in names survive the INI form.
    RichStyleSheet odd;
    // Blanks at both ends and embedded quotes are characters an INI value can lose to trimming or
    // quote handling, so the writer must preserve them.
    odd.textStyles[0].name = QStringLiteral("  \"x\" ");
    RichStyleSheet oddRead;
    oddRead.fromStyleText(odd.toStyleText());
    QCOMPARE(oddRead.textStyles[0].name, odd.textStyles[0].name);
}

// Restyling works on the live QTextDocument. The sheet is edited through the non-const styles(),
// applyStyles pushes the changes into the document, and the character and block formats are then
// checked.
void TestRichPage::changingAStyleRestylesItsRuns()
{
    RichPage page;
    SamplePage::fill(page);
    QTextDocument *doc = page.document();
    const int pos = doc->toPlainText().indexOf(QStringLiteral("Plain text"));
    QVERIFY(pos >= 0);
    // QTextCursor::charFormat reports the format of the character before the cursor, so position p
    // + 1 reads the character at p.
    auto formatAt = [&](int p) {
        QTextCursor c(doc);
        c.setPosition(p + 1);
        return c.charFormat();
    };
    // Runs carry their style number in the RichFormats::TextStyleNo property. This confirms the
    // run belongs to Normal before that style is changed.
    QCOMPARE(formatAt(pos).intProperty(RichFormats::TextStyleNo), int(SamplePage::Normal));
    QVERIFY(!formatAt(pos).font().bold());
    page.styles().textStyles[SamplePage::Normal].bold = true;
    page.styles().textStyles[SamplePage::Normal].fontName = QStringLiteral("Courier New");
    page.styles().paraStyles[SamplePage::Body].leftIndent = 40;
    // The three edits cover a text style's weight and font and a paragraph style's indent.
    page.applyStyles();
    QVERIFY(formatAt(pos).font().bold());
    QCOMPARE(formatAt(pos).fontFamilies().toStringList().value(0), QStringLiteral("Courier New"));
    // The paragraph style's leftIndent of 40 appears as the block's left margin, unscaled.
    QCOMPARE(doc->findBlock(pos).blockFormat().leftMargin(), 40.0);
    // The hyperlink keeps its target through the restyle.
    const int link = doc->toPlainText().indexOf(QStringLiteral("a link"));
    // The target contains query characters, so this also checks that it is kept verbatim.
    QCOMPARE(formatAt(link).anchorHref(), QStringLiteral("https://example.org/a?b=1&c=2"));
    // The items are unchanged.
    QCOMPARE(firstDifference(page.items(), SamplePage::items()), QString());
}

void TestRichPage::removeUnusedStylesRenumbers()
{
    RichPage page;
    RichStyleSheet s = SamplePage::styles();
    page.setStyles(s);
    // Only text style Bold, paragraph style Centered and list style 1 are used, so every other
    // style is unused.
    page.setItems({RichItem::textItem("x", SamplePage::Bold, true, SamplePage::Centered), RichItem::listMarker(1, 0),
                   RichItem::textItem("y", SamplePage::Bold)});
    page.removeUnusedStyles();
    // Style 0 stays so that new text has a style.
    QCOMPARE(page.styles().textStyles.size(), 2);
    QCOMPARE(page.styles().textStyles[1].name, s.textStyles[SamplePage::Bold].name);
    // Paragraph styles keep entry 0 and the used Centered entry.
    QCOMPARE(page.styles().paraStyles.size(), 2);
    QCOMPARE(page.styles().paraStyles[1].name, QStringLiteral("Centered"));
    // List styles keep no entry 0: the only one in use becomes number 0.
    QCOMPARE(page.styles().listStyles.size(), 1);
    QCOMPARE(page.styles().listStyles[0].name, QStringLiteral("Numbering"));
    const RichItemList items = page.items();
    // Every item reference is renumbered with its style, including the list marker's listNo.
    QCOMPARE(items[0].styleNo, 1);
    QCOMPARE(items[0].paraNo, 1);
    QCOMPARE(items[1].listNo, 0);
    QCOMPARE(items[2].styleNo, 1);
}

void TestRichPage::insertPageMergesStyles()
{
    RichPage target;
    RichStyleSheet ts;
    TextStyle red;
    red.name = QStringLiteral("Red");
    red.color = Qt::red;
    // The target sheet holds the default entry 0 and Red at 1; "A" uses Red and "B" uses style 0.
    ts.textStyles << red;
    target.setStyles(ts);
    target.setItems({RichItem::textItem("A", 1, true), RichItem::textItem("B", 0, true)});

    RichPage source;
    RichStyleSheet ss;
    TextStyle green;
    green.name = QStringLiteral("Green");
    green.color = Qt::green;
    // In the source sheet, Green is at 1 and Red at 2; "g" uses Green and "r" uses Red.
    ss.textStyles << green << red;
    source.setStyles(ss);
    source.setItems({RichItem::textItem("g", 1, true), RichItem::textItem("r", 2)});

    // Inserts the source between the target's two paragraphs, at position 1.
    target.insertPage(1, source);
    QCOMPARE(target.styles().textStyles.size(), 3);    // Normal text and Red reused, Green added
    const RichItemList items = target.items();
    QCOMPARE(items.size(), size_t(4));
    QCOMPARE(items[0].text, QStringLiteral("A"));
    QCOMPARE(items[1].text, QStringLiteral("g"));
    QCOMPARE(target.styles().textStyle(items[1].styleNo).name, QStringLiteral("Green"));
    // The source's Red, number 2 there, maps onto the target's existing Red at 1 and is not added
    // again.
    QCOMPARE(items[2].styleNo, 1);
    // The inserted runs keep their paragraph structure: "g" opens a paragraph, "r" continues it,
    // and "B" still opens its own.
    QVERIFY(items[1].paraStart && !items[2].paraStart && items[3].paraStart);

    // Inserting into an empty page gives the inserted page alone.
    RichPage empty;
    // With nothing in the target, the result is exactly the source's two items.
    empty.insertPage(0, source);
    QCOMPARE(empty.items().size(), size_t(2));
}

void TestRichPage::firstStyleOfName()
{
    RichStyleSheet s;
    TextStyle a;
    a.name = QStringLiteral("Normal");
    TextStyle b = a;
    b.standard = true;
    // The default entry 0 is followed by a at 1 and b at 2; only b is marked standard.
    s.textStyles << a << b;
    // The first name match wins. With the second argument true, only entries marked standard
    // count, so b at 2 is found. Names are compared with case, and -1 means none was found.
    QCOMPARE(s.findTextStyle("Normal"), 1);
    QCOMPARE(s.findTextStyle("Normal", true), 2);
    QCOMPARE(s.findTextStyle("normal"), -1);
    // The default sheet's paragraph style 0 carries this name.
    QCOMPARE(s.findParaStyle("Paragraph Style"), 0);
}

void TestRichPage::editingHelpers()
{
    RichPage page;
    page.setStyles(SamplePage::styles());
    RichItem link = RichItem::textItem("link", SamplePage::Normal);
    link.href = "page://1";
    // The document text is "one two link", then "next" in a second paragraph. "one two " covers
    // positions 0 to 7, and "link" covers 8 to 11.
    page.setItems({RichItem::textItem("one two ", SamplePage::Normal, true), link, RichItem::textItem("next", 0, true)});
    QTextCursor c(page.document());
    c.setPosition(4);
    c.setPosition(12, QTextCursor::KeepAnchor);     // "two link"
    // The first run is split at position 4: "one " keeps Normal and "two " becomes Bold. The whole
    // link run changes style but keeps its href.
    page.setTextStyle(c, SamplePage::Bold);
    QCOMPARE(page.textStyleAt(c), int(SamplePage::Bold));
    RichItemList items = page.items();
    QCOMPARE(items[0].text, QStringLiteral("one "));
    QCOMPARE(items[1].text, QStringLiteral("two "));
    QCOMPARE(items[1].styleNo, int(SamplePage::Bold));
    QCOMPARE(items[2].href, QStringLiteral("page://1"));     // the link stays a link
    QCOMPARE(items[2].styleNo, int(SamplePage::Bold));

    // Only paragraphs the selection touches change: the first becomes Boxed, and "next" keeps
    // paragraph style 0.
    page.setParaStyle(c, SamplePage::Boxed);
    QCOMPARE(page.paraStyleAt(c), int(SamplePage::Boxed));
    QCOMPARE(page.items()[0].paraNo, int(SamplePage::Boxed));
    QCOMPARE(page.items().back().paraNo, 0);

    QTextCursor end(page.document());
    end.movePosition(QTextCursor::End);
    const int pos = end.position();
    page.insertItem(end, RichItem::markerItem(TMilestoneDiv::opening("{A}", "1.0")));
    // Both inserts go at the same cursor. The marker ends up at pos with the text after it, and
    // pos + 1 holds no marker, so a marker takes one character position.
    page.insertItem(end, RichItem::textItem("{Milestone Section}"));
    QVERIFY(page.markerAt(pos).has_value());
    QCOMPARE(page.markerAt(pos)->Caption, QStringLiteral("1.0"));
    QVERIFY(!page.markerAt(pos + 1));
    // setMarker replaces an existing marker and reports true. At position 0 there is no marker, so
    // it reports false and the page keeps its last item unchanged.
    QVERIFY(page.setMarker(pos, TMilestoneDiv::opening("{B}", "2.0 beta")));
    QCOMPARE(page.markerAt(pos)->Milestone, QStringLiteral("{B}"));
    QVERIFY(!page.setMarker(0, TMilestoneDiv::closing()));
    QCOMPARE(page.items().back().text, QStringLiteral("{Milestone Section}"));
}

void TestRichPage::appendPagesWithCheckpoints()
{
    RichPage a, b, combined;
    a.setItems({RichItem::textItem("A", 0, true)});
    RichStyleSheet sb;
    sb.textStyles[0].name = "Other";
    b.setStyles(sb);
    b.setItems({RichItem::textItem("B1", 0, true), RichItem::textItem("B2", 0, true)});
    // Each append puts a checkpoint carrying the given text ahead of that page's items.
    combined.appendPage(a, "1", true);
    combined.appendPage(b, "2", true);
    combined.appendPage(RichPage(), "3", true);
    const RichItemList items = combined.items();
    // Trace: checkpoint 1, A, checkpoint 2, B1, B2, checkpoint 3 gives six items.
    QCOMPARE(items.size(), size_t(6));      // the empty page leaves its checkpoint alone in a paragraph
    QCOMPARE(items[0].kind, RichItemKind::Checkpoint);
    QVERIFY(!items[0].pageBreakBefore);        // the first page starts no new page
    QCOMPARE(items[2].text, QStringLiteral("2"));
    QVERIFY(items[2].paraStart && items[2].pageBreakBefore);
    QCOMPARE(items[3].text, QStringLiteral("B1"));
    // Page b's style 0, named Other, is carried into the combined sheet, and B1 refers to it, so
    // appended pages merge their sheets.
    QCOMPARE(combined.styles().textStyle(items[3].styleNo).name, QStringLiteral("Other"));
    QCOMPARE(items[5].text, QStringLiteral("3"));
    QVERIFY(items[5].paraStart && items[5].pageBreakBefore);
}

void TestRichPage::oddTablesLoadWithoutHarm()
{
    // Overlapping and oversized spans, two cells at one place, an empty cell.
    const QByteArray content =
        "TarnwellPage 1\npara 0\ntable 2 2 border 1 #000000 padding 1 spacing 0 width 100 background -\n"
        "  cell 0 0 span 2 2 background - valign top\n    para 0\n    text 0 \"a\"\n  endcell\n"
        "  cell 0 1 span 5 9 background - valign top\n    para 0\n    text 0 \"b\"\n  endcell\n"
        "  cell 0 0 span 1 1 background - valign top\n  endcell\n"
        "endtable\n";
    RichPage page;
    page.load(content, QString());
    const RichItemList items = page.items();
    // All three cells load into one table item without throwing.
    QCOMPARE(items.size(), size_t(1));
    QVERIFY(items[0].isTable());
    QString all;
    for (const RichCell &c : items[0].cells)
        for (const RichItem &i : c.items)
            all += i.text;
    // Only the presence of "a" and "b" somewhere is required, not which cell holds them.
    QVERIFY(all.contains('a') && all.contains('b'));
    // Stored again, it reads back the same.
    RichPage again;
    // Whatever the reader made of the odd spans is a fixed point: storing and loading it again
    // gives equal items.
    again.load(page.content(), page.styleText());
    QVERIFY(again.items() == items);
}

QTEST_MAIN(TestRichPage)
#include "tst_RichPage.moc"
