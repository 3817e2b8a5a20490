/*
 * Exercises the routines that prepare pages from templates: placeholder replacement, taking the
 * ${CONTENT} marker, filtering milestone sections, normalizing items and applying a page template.
 * Item lists are built from short strings with fromTexts and compared back through texts, which
 * renders each item as a token. In these tokens "|" marks a paragraph start, "<caption" and ">"
 * are opening and closing milestone markers, "[table]" is a table and "*" is a list marker.
 * Several cases place the same input inside a table cell to check that the routines reach nested
 * cell item lists.
 */
#include "AppError.h"
#include "RichContentCodec.h"
#include "RichPage.h"
#include "RichPageRoutines.h"
#include "SamplePage.h"

#include <QtTest>

class TestRichPageRoutines : public QObject
{
    Q_OBJECT

private slots:
    void replacePlaceHolders_data();
    void replacePlaceHolders();
    void replacePlaceHoldersInTableCells();
    void replacePlaceHoldersAssertsEqualLists();
    void takeContentMarker_data();
    void takeContentMarker();
    void takeContentMarkerInTableCell();
    void filterMilestoneSections_data();
    void filterMilestoneSections();
    void filterMilestoneSectionsInTableCell();
    void normalizePage();
    void applyPageTemplate_data();
    void applyPageTemplate();
};

// Unhandled kinds render as "?", so an unexpected item shows up as a mismatch in the comparison.
static QStringList texts(const RichItemList &items)
{
    QStringList out;
    for (const RichItem &i : items) {
        switch (i.kind) {
        case RichItemKind::Text: out << (i.paraStart ? QStringLiteral("|") : QString()) + i.text; break;
        case RichItemKind::Marker: out << (i.marker.DivType == dtOpen ? QStringLiteral("<") + i.marker.Caption : QStringLiteral(">")); break;
        case RichItemKind::Table: out << QStringLiteral("[table]"); break;
        case RichItemKind::ListMarker: out << QStringLiteral("*"); break;
        default: out << QStringLiteral("?");
        }
    }
    return out;
}

void TestRichPageRoutines::replacePlaceHolders_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Names match case-insensitively and only in the ${NAME} form; unknown names and empty braces
    // are left as written, and CONTENT maps to an empty value, so its placeholder disappears.
    QTest::newRow("upper") << "Title: ${TITLE}" << "Title: My Page";
    QTest::newRow("any case") << "${Title} and ${title}" << "My Page and My Page";
    QTest::newRow("no braces") << "$TITLE stays" << "$TITLE stays";
    QTest::newRow("several names") << "${STATUS}/${AUTHOR}/${content}" << "Open/Ann/";
    QTest::newRow("unknown name") << "${NOPE}" << "${NOPE}";
    QTest::newRow("three characters") << "${}" << "${}";
    QTest::newRow("replacement order") << "${TITLE}" << "My Page";
}

void TestRichPageRoutines::replacePlaceHolders()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // The arguments give styleNo 3, paraStart true and paraNo 2, which the comparisons below
    // expect unchanged after replacement.
    RichItemList items{RichItem::textItem(text, 3, true, 2)};
    // Parameters and values are paired by position.
    ReplacePlaceHolders(items, {"TITLE", "STATUS", "AUTHOR", "CONTENT"}, {"My Page", "Open", "Ann", ""});
    QCOMPARE(items[0].text, expected);
    QCOMPARE(items[0].styleNo, 3);     // the item keeps its style
    QCOMPARE(items[0].paraNo, 2);
}

void TestRichPageRoutines::replacePlaceHoldersInTableCells()
{
    RichPage page;
    RichItem t = RichItem::table(1, 2);
    // The placeholder sits in the second cell of a 1x2 table, so replacement has to descend into
    // cell items.
    t.cells[1].items = {RichItem::textItem("${TITLE}", 0, true)};
    // A placeholder split over two items (different styles) is not recognised.
    page.setStyles(SamplePage::styles());
    page.setItems({t, RichItem::textItem("${TI", 0, true), RichItem::textItem("TLE}", 1)});
    ReplacePlaceHolders(page, {"TITLE"}, {"T"});
    const RichItemList items = page.items();
    QCOMPARE(items[0].cells[1].items[0].text, QStringLiteral("T"));
    // Only the cell text changed; the split halves remain two separate items.
    QCOMPARE(texts(items), QStringList({"[table]", "|${TI", "TLE}"}));
}

void TestRichPageRoutines::replacePlaceHoldersAssertsEqualLists()
{
    RichItemList items{RichItem::textItem("${TITLE}", 0, true)};
    try {
        // Two parameters against one value must raise AppError before any text is touched, as the
        // final comparison confirms.
        ReplacePlaceHolders(items, {"TITLE", "STATUS"}, {"x"});
        QFAIL("no exception");
    } catch (const AppError &e) {
        QVERIFY(e.message().startsWith("Replace Place Holders -- Params.Count <> Values.Count!"));
        QVERIFY(e.message().contains("unitProject"));
    }
    QCOMPARE(items[0].text, QStringLiteral("${TITLE}"));
}

void TestRichPageRoutines::takeContentMarker_data()
{
    QTest::addColumn<QStringList>("in");
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("out");
    // The result is the index of the removed marker item, or -1. Only an item whose trimmed text
    // is the marker counts, in any case, and only the first one is taken. When a paragraph-start
    // marker is removed, the next item inherits the paragraph start, as "tail" becomes "|tail".
    QTest::newRow("own paragraph") << QStringList{"|a", "|${CONTENT}", "|b"} << 1 << QStringList{"|a", "|b"};
    QTest::newRow("trimmed, any case") << QStringList{"|  ${content} "} << 0 << QStringList{};
    QTest::newRow("part of a text") << QStringList{"|x ${CONTENT}"} << -1 << QStringList{"|x ${CONTENT}"};
    QTest::newRow("first wins") << QStringList{"|${CONTENT}", "|${CONTENT}"} << 0 << QStringList{"|${CONTENT}"};
    QTest::newRow("paragraph start moves on") << QStringList{"|${CONTENT}", "tail"} << 0 << QStringList{"|tail"};
}

// A leading "|" is stripped and becomes paraStart; every item gets style 0.
static RichItemList fromTexts(const QStringList &list)
{
    RichItemList items;
    for (const QString &t : list)
        items.push_back(RichItem::textItem(t.startsWith('|') ? t.mid(1) : t, 0, t.startsWith('|')));
    return items;
}

void TestRichPageRoutines::takeContentMarker()
{
    QFETCH(QStringList, in);
    QFETCH(int, index);
    QFETCH(QStringList, out);
    RichItemList items = fromTexts(in);
    QCOMPARE(TakeContentMarker(items), index);
    QCOMPARE(texts(items), out);
}

void TestRichPageRoutines::takeContentMarkerInTableCell()
{
    RichItem t = RichItem::table(2, 2);
    t.cellAt(1, 1)->items = fromTexts({"|x", "|${CONTENT}"});
    RichItemList items{RichItem::textItem("before", 0, true), t};
    // TakeContentMarkerPlace searches table cells as well and reports the list that held the
    // marker, here cell (1,1), with the marker's index inside it.
    const ContentMarkerPlace place = TakeContentMarkerPlace(items);
    QCOMPARE(place.index, 1);
    QVERIFY(place.list == &items[1].cellAt(1, 1)->items);
    QCOMPARE(texts(items[1].cellAt(1, 1)->items), QStringList{"|x"});
    // The copy is made after the marker was taken, so -1 confirms it is gone from the cell too.
    RichItemList again = items;
    QCOMPARE(TakeContentMarker(again), -1);
}

// Builds an opening milestone marker, which texts renders as "<" plus the caption.
static RichItem open(const QString &guid, const QString &caption)
{
    return RichItem::markerItem(TMilestoneDiv::opening(guid, caption));
}

void TestRichPageRoutines::filterMilestoneSections_data()
{
    QTest::addColumn<QString>("milestone");
    QTest::addColumn<QStringList>("expected");
    // Items: |a <1 x > b <2 y > c <1 (no close) z
    QTest::newRow("milestone 1") << "{11111111-0000-0000-0000-000000000000}"
                                 << QStringList{"|a", "<1", "x", ">", "b", ">", "c", "<1", "z"};
    // GUIDs compare case-insensitively, so "a" matches "A". In every row the closing markers
    // remain, while sections for other milestones lose their opening marker and content. The last
    // opening marker has no close and stays with its text.
    QTest::newRow("milestone 2, lower case") << "{22222222-0000-0000-0000-00000000000a}"
                                             << QStringList{"|a", ">", "b", "<2", "y", ">", "c", "<1", "z"};
    QTest::newRow("other") << "{33333333-0000-0000-0000-000000000000}"
                           << QStringList{"|a", ">", "b", ">", "c", "<1", "z"};
}

void TestRichPageRoutines::filterMilestoneSections()
{
    QFETCH(QString, milestone);
    QFETCH(QStringList, expected);
    const QString m1 = "{11111111-0000-0000-0000-000000000000}", m2 = "{22222222-0000-0000-0000-00000000000A}";
    RichItemList items{RichItem::textItem("a", 0, true), open(m1, "1"), RichItem::textItem("x"),
                       RichItem::markerItem(TMilestoneDiv::closing()), RichItem::textItem("b"), open(m2, "2"),
                       RichItem::textItem("y"), RichItem::markerItem(TMilestoneDiv::closing()), RichItem::textItem("c"),
                       open(m1, "1"), RichItem::textItem("z")};
    // For milestone 2, "<1 x" goes and its ">" stays, "<2 y >" is kept whole, and the unclosed "<1
    // z" is left.
    FilterMilestoneSections(items, milestone);
    QCOMPARE(texts(items), expected);
}

void TestRichPageRoutines::filterMilestoneSectionsInTableCell()
{
    RichPage page;
    SamplePage::fill(page);
    FilterMilestoneSections(page, "{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
    const RichItemList items = page.items();
    const RichItem *table = nullptr;
    // The last table on the page is the one inspected.
    for (const RichItem &i : items)
        if (i.isTable())
            table = &i;
    QVERIFY(table);
    // The 2.0 section in the cell went; the 1.0 section outside stays.
    QCOMPARE(texts(table->cellAt(1, 2)->items), QStringList({"|In cell ", ">"}));
    QVERIFY(texts(items).contains("<1.0"));
    QVERIFY(texts(items).contains("{Milestone Section}"));
    QCOMPARE(texts(table->cellAt(1, 1)->items), QStringList{"|Cell 1,1"});
}

void TestRichPageRoutines::normalizePage()
{
    RichItem t = RichItem::table(1, 1);
    t.cells[0].items = fromTexts({"|a", "", "b"});
    RichItem linkA = RichItem::textItem("l1");
    linkA.href = "x";
    RichItem linkB = RichItem::textItem("l2");
    linkB.href = "y";
    RichItemList items{RichItem::textItem("", 0, true), RichItem::textItem("one"), RichItem::textItem("two"),
                       linkA, linkB, RichItem::textItem("", 0, true), RichItem::listMarker(0, 0),
                       RichItem::textItem("three", 1, true), RichItem::textItem("four", 1), t};
    NormalizePage(items);
    // The leading empty paragraph item absorbs "one" and "two" into "|onetwo", and "three" and
    // "four" merge the same way. The two links stay separate items.
    QCOMPARE(texts(items), QStringList({"|onetwo", "l1", "l2", "|", "*", "", "|threefour", "[table]"}));
    // Inside the cell the empty middle item disappears and "b" joins "a", so cells are normalized
    // too.
    QCOMPARE(texts(items[7].cells[0].items), QStringList{"|ab"});
}

void TestRichPageRoutines::applyPageTemplate_data()
{
    QTest::addColumn<QStringList>("templateTexts");
    QTest::addColumn<bool>("inCell");
    QTest::addColumn<QStringList>("expected");
    // The template's marker is replaced by the topic's paragraphs. Without a marker the template
    // comes through unchanged, including its unreplaced ${TITLE}. A marker inside a table cell
    // receives the topic's items in that cell.
    QTest::newRow("only the marker") << QStringList{"|${CONTENT}"} << false << QStringList{"|topic 1", "|topic 2"};
    QTest::newRow("around") << QStringList{"|head", "|${CONTENT}", "|foot"} << false
                            << QStringList{"|head", "|topic 1", "|topic 2", "|foot"};
    QTest::newRow("no marker") << QStringList{"|head ${TITLE}"} << false << QStringList{"|head ${TITLE}"};
    QTest::newRow("marker in a cell") << QStringList{"|head"} << true << QStringList{"|head", "[table]"};
}

void TestRichPageRoutines::applyPageTemplate()
{
    QFETCH(QStringList, templateTexts);
    QFETCH(bool, inCell);
    QFETCH(QStringList, expected);
    RichPage tpl;
    RichStyleSheet ts;
    // A style that exists only in the template; after ApplyPageTemplate the output sheet must also
    // contain it.
    TextStyle big;
    big.name = "Template big";
    big.size = 20;
    ts.textStyles << big;
    tpl.setStyles(ts);
    RichItemList tplItems = fromTexts(templateTexts);
    if (inCell) {
        RichItem t = RichItem::table(1, 2);
        t.cells[1].items = fromTexts({"|${CONTENT}"});
        tplItems.push_back(t);
    }
    tpl.setItems(tplItems);
    RichPage topic;
    topic.setStyles(SamplePage::styles());
    topic.setItems({RichItem::textItem("topic 1", SamplePage::Bold, true), RichItem::textItem("topic 2", 0, true)});

    RichPage out;
    out.styles() = topic.styles();
    ApplyPageTemplate(out, tpl, topic);
    const RichItemList items = out.items();
    QCOMPARE(texts(items), expected);
    QVERIFY(out.styles().findTextStyle("Template big") >= 0);
    if (inCell)
        QCOMPARE(texts(items.back().cells[1].items), QStringList({"|topic 1", "|topic 2"}));
    // The topic's bold item must still resolve, through out's sheet, to the Bold style's name once
    // template styles are combined with the topic's.
    for (const RichItem &i : items)
        if (i.text == "topic 1")
            QCOMPARE(out.styles().textStyle(i.styleNo).name, SamplePage::styles().textStyles[SamplePage::Bold].name);
}

QTEST_MAIN(TestRichPageRoutines)
#include "tst_RichPageRoutines.moc"
