/*
 * Checks RichPageLayout's page breaking by building RichPage documents, laying them out at a fixed
 * page size and reading back named checkpoints, whose page and y offset show where content landed.
 * keepRules first probes for the largest number of plain filler lines that still leaves the target
 * paragraph starting on page 0. It then rebuilds the page with that row's style, so that only the
 * keep rules decide whether the target moves to page 1. checkpointsOnPagesWithBreaks joins three
 * one-line pages with appendPage and expects each to begin its own page with its checkpoint at the
 * top.
 */
#include "RichItem.h"
#include "RichPage.h"
#include "RichPageLayout.h"
#include "RichStyleSheet.h"

#include <QFontMetricsF>
#include <QTest>
#include <QTextDocument>

// Page breaking for print and PDF: explicit breaks, paragraphs kept whole and
// headings kept with what follows them.
class TestRichPageLayout : public QObject
{
    Q_OBJECT
private slots:
    void keepRules_data();
    void keepRules();
    void checkpointsOnPagesWithBreaks();
};

// Indexes into the style sheet's paragraph styles, set up by prepareStyles; items choose a style
// through their paraNo.
enum { Plain = 0, Heading = 1, Whole = 2 };

static void prepareStyles(RichPage &page)
{
    // The sheet is a local copy padded to three entries so that indexes 1 and 2 exist before they
    // are written; setStyles at the end is what puts the changes on the page.
    RichStyleSheet sheet = page.styles();
    while (sheet.paraStyles.size() < 3)
        sheet.paraStyles.append(ParaStyle{});
    sheet.paraStyles[Heading].name = "Heading";
    sheet.paraStyles[Heading].keepWithNext = true;
    sheet.paraStyles[Whole].name = "Whole";
    sheet.paraStyles[Whole].keepLinesTogether = true;
    page.setStyles(sheet);
}

// `fill` one-line paragraphs, then a paragraph of style `style` holding a
// checkpoint "target", then a paragraph of `tailLines` lines.
static void buildPage(RichPage &page, int fill, int style, int targetLines, int tailLines)
{
    prepareStyles(page);
    RichItemList items;
    for (int i = 0; i < fill; ++i)
        items.push_back(RichItem::textItem(QStringLiteral("Filler line %1").arg(i), 0, true, Plain));
    // The checkpoint item opens the target paragraph and carries its paragraph style through
    // paraNo; the following text has paraStart false, so it belongs to the same paragraph.
    RichItem cp = RichItem::checkpoint("target");
    cp.paraStart = true;
    cp.paraNo = style;
    items.push_back(cp);
    QStringList lines;
    for (int i = 0; i < targetLines; ++i)
        lines << QStringLiteral("Target line %1").arg(i);
    // U+2028 is a line separator, which breaks lines inside one QTextDocument block, so the target
    // stays one paragraph of targetLines lines.
    items.push_back(RichItem::textItem(lines.join(QChar(0x2028)), 0, false));
    // "after" opens the tail paragraph, which gives a keep-with-next heading something to stay
    // with.
    items.push_back(RichItem::checkpoint("after"));
    items.back().paraStart = true;
    QStringList tail;
    for (int i = 0; i < tailLines; ++i)
        tail << QStringLiteral("Tail line %1").arg(i);
    items.push_back(RichItem::textItem(tail.join(QChar(0x2028)), 0, false));
    page.setItems(items);
}

// Returns a default-constructed Checkpoint when no checkpoint has that name; callers check the
// name to tell a miss from a hit.
static RichPageLayout::Checkpoint find(const RichPageLayout &layout, const QString &name)
{
    for (const auto &c : layout.checkpoints())
        if (c.name == name)
            return c;
    return {};
}

void TestRichPageLayout::keepRules_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("targetLines");
    QTest::addColumn<int>("targetPage");
    // 200 px pages hold about eleven lines; the target paragraph starts near the bottom.
    QTest::newRow("plain paragraph splits") << int(Plain) << 4 << 0;
    // Four lines kept together cannot fit in the space left at the page bottom, so the whole
    // paragraph starts page 1; a one-line heading fits, but it follows the "after" paragraph onto
    // page 1.
    QTest::newRow("kept whole moves down") << int(Whole) << 4 << 1;
    QTest::newRow("heading moves with its follower") << int(Heading) << 1 << 1;
}

void TestRichPageLayout::keepRules()
{
    QFETCH(int, style);
    QFETCH(int, targetLines);
    QFETCH(int, targetPage);
    // The most filler lines that still leave the target's first line on page 0.
    int fill = 0;
    // Probes use Plain so no keep rule moves the target. The loop stops at the first n that pushes
    // the target off page 0, and fill keeps the last n that did not; for example, if n = 11 moves
    // it, fill is 10. If even one line moves it, fill stays 0.
    for (int n = 1; n < 40; ++n) {
        RichPage probe;
        buildPage(probe, n, Plain, targetLines, 3);
        if (find(RichPageLayout(probe, QSizeF(400, 200)), "target").page != 0)
            break;
        fill = n;
    }
    RichPage page;
    // One line of the default font bounds how far from the page top a moved target may start.
    const qreal lineHeight = QFontMetricsF(page.document()->defaultFont()).lineSpacing();
    buildPage(page, fill, style, targetLines, 3);
    const RichPageLayout layout(page, QSizeF(400, 200));
    const auto target = find(layout, "target");
    // A missing checkpoint fails here instead of passing as a default page value.
    QCOMPARE(target.name, QStringLiteral("target"));
    QCOMPARE(target.page, targetPage);
    // A target that moved must start within the first line of page 1, that is, at the page top.
    if (targetPage == 1)
        QVERIFY2(target.y < lineHeight, qPrintable(QString::number(target.y)));
    // The three tail lines follow the target, so the layout spans at least two pages.
    QVERIFY(layout.pageCount() >= 2);
}

void TestRichPageLayout::checkpointsOnPagesWithBreaks()
{
    RichPage a, b, c, combined;
    for (RichPage *p : {&a, &b, &c})
        p->setItems({RichItem::textItem("Topic text", 0, true)});
    // The string argument becomes the checkpoint looked up below; with true for b and c, each
    // joined page is expected to start a new page.
    combined.appendPage(a, "1", false);
    combined.appendPage(b, "2", true);
    combined.appendPage(c, "3", true);
    const RichPageLayout layout(combined, QSizeF(500, 300));
    QCOMPARE(layout.pageCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const auto cp = find(layout, QString::number(i + 1));
        QCOMPARE(cp.page, i);
        // A y below 5 means the checkpoint sits at the top of its page.
        QVERIFY(cp.y < 5);
    }
}

QTEST_MAIN(TestRichPageLayout)
#include "tst_RichPageLayout.moc"
