/*
 * Exercises the project style list TDocStyles and the functions that use it: saving it to and
 * loading it from an ini file, listing its styles, and syncing it into a bare style sheet or into
 * a RichPage. A sync must update the page's standard styles by name, append missing ones and leave
 * non-standard or orphaned styles untouched. Further tests cover the document styles file, the
 * painted style sample used in style lists, and TMilestoneDiv markers, measured and painted alone
 * and inside a page layout.
 */
#include "IniFile.h"
#include "RichFormats.h"
#include "RichPage.h"
#include "TDocStyles.h"
#include "TMilestoneDiv.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

class TestDocStyles : public QObject
{
    Q_OBJECT

private slots:
    void iniRoundTrip();
    void missingFileGivesNoStyles();
    void listStyles();
    void syncStylesUpdatesStandardStylesByName();
    void syncStylesRestylesThePage();
    void renamedOrDeletedProjectStyleLeavesPagesAlone();
    void documentStylesFile();
    void drawStyleSample();
    void markerWidthFollowsCaption();
    void markerPainting_data();
    void markerPainting();
    void markerInsideAPage();
};

// Returns "Normal" and a style whose name holds spaces and "="; the name must come back unchanged
// as an ini section name. The heading sets many text and paragraph fields, so a lost field shows
// up in the round-trip comparisons.
static TDocStyles sampleStyles()
{
    TDocStyles s;
    TDocStyle *n = s.add("Normal");
    n->TextStyle.fontName = "Verdana";
    n->ParaStyle.spaceAfter = 4;
    TDocStyle *h = s.add("Heading 1 = x");
    h->TextStyle.size = 18;
    h->TextStyle.bold = true;
    h->TextStyle.color = QColor(0x11, 0x22, 0x33);
    h->ParaStyle.alignment = ParaAlignment::Center;
    h->ParaStyle.border.style = BorderStyle::Double;
    h->ParaStyle.border.left = false;
    h->ParaStyle.background.color = Qt::yellow;
    h->ParaStyle.tabs = {TabStop{50, TabAlignment::Center, "-"}};
    return s;
}

void TestDocStyles::iniRoundTrip()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("styles.ini");
    QFile::remove(file);
    TDocStyles s = sampleStyles();
    QVERIFY(s.SaveToIni(file));
    const IniFile ini(file);
    QCOMPARE(ini.sections(), QStringList({"Normal", "Heading 1 = x"}));
    QCOMPARE(ini.readString("Normal", "TSFontName"), QStringLiteral("Verdana"));
    QCOMPARE(ini.readInteger("Normal", "PSSpaceAfter"), 4);

    TDocStyles read;
    // The "stale" entry checks that loading replaces the list: the count afterwards is 2, not 3.
    read.add("stale");
    read.LoadFromIni(file);
    QCOMPARE(read.count(), 2);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(read.at(i)->Name, s.at(i)->Name);
        QVERIFY(read.at(i)->TextStyle == s.at(i)->TextStyle);
        QVERIFY(read.at(i)->ParaStyle == s.at(i)->ParaStyle);
    }
    // Saving replaces the file: a removed style is gone.
    read.remove(0);
    QVERIFY(read.SaveToIni(file));
    read.LoadFromIni(file);
    QCOMPARE(read.count(), 1);
    QCOMPARE(read.at(0)->Name, QStringLiteral("Heading 1 = x"));
}

void TestDocStyles::missingFileGivesNoStyles()
{
    TDocStyles s = sampleStyles();
    // The directory does not exist; loading still empties the two styles already in the list.
    s.LoadFromIni(QDir::temp().filePath("no-such-dir-xyz/styles.ini"));
    QCOMPARE(s.count(), 0);
}

void TestDocStyles::listStyles()
{
    TDocStyles s = sampleStyles();
    // ListStyles replaces the "old" entry and fills a parallel list of the style objects
    // themselves, the same pointers at() returns.
    QStringList names{"old"};
    QList<TDocStyle *> objects;
    s.ListStyles(names, &objects);
    QCOMPARE(names, QStringList({"Normal", "Heading 1 = x"}));
    QCOMPARE(objects.size(), 2);
    QCOMPARE(objects[1], s.at(1));
    // Name lookup ignores case: "normal" finds "Normal" at 0.
    QCOMPARE(s.indexOf("normal"), 0);
    QVERIFY(s.at(0)->TextStyle.standard && s.at(0)->ParaStyle.standard);
}

void TestDocStyles::syncStylesUpdatesStandardStylesByName()
{
    RichStyleSheet sheet;      // "Normal text" / "Paragraph Style"
    TextStyle localNormal;     // same name as a project style, but not standard: left alone
    localNormal.name = "Normal";
    localNormal.size = 30;
    sheet.textStyles << localNormal;
    TextStyle oldHeading;
    oldHeading.name = "Heading 1 = x";
    oldHeading.standard = true;
    sheet.textStyles << oldHeading;
    const TDocStyles s = sampleStyles();
    SyncStyles(sheet, s);
    // Trace: position 0 is the sheet's default style, 1 is the local non-standard "Normal" and 2
    // is the standard heading. The heading matches by name and is updated in place (size 18). The
    // local Normal is not standard, so the project's Normal is appended at 3.
    QCOMPARE(sheet.textStyles.size(), 4);      // Normal appended, heading updated in place
    QCOMPARE(sheet.textStyles[1].size, 30);
    QCOMPARE(sheet.textStyles[2].size, 18);
    QVERIFY(sheet.textStyles[2].standard);
    QCOMPARE(sheet.textStyles[3].name, QStringLiteral("Normal"));
    QCOMPARE(sheet.textStyles[3].fontName, QStringLiteral("Verdana"));
    QVERIFY(sheet.textStyles[3].standard);
    // Only the default paragraph style existed, so Normal's and the heading's paragraph styles are
    // appended at 1 and 2.
    QCOMPARE(sheet.paraStyles.size(), 3);
    QCOMPARE(sheet.paraStyles[2].alignment, ParaAlignment::Center);
    // Running it again changes nothing.
    const RichStyleSheet once = sheet;
    SyncStyles(sheet, s);
    QVERIFY(sheet == once);
}

void TestDocStyles::syncStylesRestylesThePage()
{
    TDocStyles s = sampleStyles();
    RichPage page;
    // After clearing, the first sync appends Normal at 0 and the heading at 1, which is why the
    // item below uses style 1 for both text and paragraph.
    page.styles().clear();
    SyncStyles(page, s);
    page.setItems({RichItem::textItem("Heading text", 1, true, 1)});
    s.at(1)->TextStyle.italic = true;
    // A second sync after changing the project style must restyle the text already in the
    // document: position 2 lies inside "Heading text".
    SyncStyles(page, s);
    QTextCursor c(page.document());
    c.setPosition(2);
    QVERIFY(c.charFormat().fontItalic());
    QCOMPARE(page.document()->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

void TestDocStyles::renamedOrDeletedProjectStyleLeavesPagesAlone()
{
    TDocStyles s = sampleStyles();
    RichPage page;
    page.styles().clear();
    SyncStyles(page, s);
    page.setItems({RichItem::textItem("old heading", 1, true, 1)});
    // Removing unused styles and reloading from the saved content and style text gives a page
    // holding only the heading it uses.
    page.removeUnusedStyles();
    RichPage reopened;
    reopened.load(page.content(), page.styleText());

    s.at(1)->Name = "Renamed";
    s.at(1)->TextStyle.size = 40;
    s.remove(0);
    // The heading is renamed and Normal is deleted in the project, so no project style matches the
    // page's heading any more. The sync adds "Renamed" as a separate style with size 40.
    SyncStyles(reopened, s);
    const RichItemList items = reopened.items();
    const TextStyle &used = reopened.styles().textStyle(items[0].styleNo);
    QCOMPARE(used.name, QStringLiteral("Heading 1 = x"));   // keeps its own copy
    QCOMPARE(used.size, 18);
    QVERIFY(reopened.styles().findTextStyle("Renamed", true) >= 0);
    QCOMPARE(reopened.styles().textStyle(reopened.styles().findTextStyle("Renamed", true)).size, 40);
}

void TestDocStyles::documentStylesFile()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("DocumentStyles.ini");
    RichStyleSheet sheet;
    // An absent file returns false and leaves the sheet with its single default text style.
    QVERIFY(!LoadDocumentStylesFile(file, sheet));
    QCOMPARE(sheet.textStyles.size(), 1);
    RichStyleSheet stored;
    stored.textStyles[0].name = "Body";
    stored.listStyles << ListStyle::numbering();
    IniFile ini;
    // The sheet is stored under the "STYLES" section; loading it back must reproduce it exactly,
    // list styles included.
    stored.saveToIni(ini, "STYLES");
    QVERIFY(ini.saveAs(file));
    QVERIFY(LoadDocumentStylesFile(file, sheet));
    QVERIFY(sheet == stored);
}

void TestDocStyles::drawStyleSample()
{
    TDocStyles s = sampleStyles();
    QImage img(200, 60, QImage::Format_RGB32);
    // The black fill shows which pixels the two calls painted; white at both far corners of the
    // top half means the unselected entry fills its whole rectangle with the Base colour.
    img.fill(Qt::black);
    QPalette pal;
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Highlight, Qt::blue);
    pal.setColor(QPalette::Text, Qt::black);
    QPainter p(&img);
    DrawStyleSample(*s.at(0), p, QRect(0, 0, 200, 30), false, pal);
    DrawStyleSample(*s.at(1), p, QRect(0, 30, 200, 30), true, pal);
    p.end();
    QCOMPARE(img.pixelColor(0, 0), QColor(Qt::white));
    QCOMPARE(img.pixelColor(199, 29), QColor(Qt::white));
    // The selected entry: highlight outline, the paragraph background inside.
    QCOMPARE(img.pixelColor(3, 45), QColor(Qt::blue));
    QCOMPARE(img.pixelColor(100, 35), QColor(Qt::yellow));
    // Its name is drawn in the style's colour.
    bool nameDrawn = false;
    // Scans the selected entry's area for the heading's text colour 0x112233.
    for (int x = 4; x < 150 && !nameDrawn; ++x)
        for (int y = 33; y < 57; ++y)
            if (img.pixelColor(x, y) == QColor(0x11, 0x22, 0x33))
                nameDrawn = true;
    QVERIFY(nameDrawn);
}

void TestDocStyles::markerWidthFollowsCaption()
{
    TMilestoneDiv d = TMilestoneDiv::opening("{X}", "1.0");
    const QFontMetrics fm(TMilestoneDiv::captionFont());
    // The width is the caption's advance in the caption font plus 14, and it follows a changed
    // caption.
    QCOMPARE(d.width(), fm.horizontalAdvance("1.0") + 14);
    d.Caption = "1.0.1 long caption";
    QCOMPARE(d.width(), fm.horizontalAdvance("1.0.1 long caption") + 14);
    QCOMPARE(TMilestoneDiv::closing().Caption, QStringLiteral("END"));
    QCOMPARE(TMilestoneDiv::closing().size().height(), 16);
}

void TestDocStyles::markerPainting_data()
{
    QTest::addColumn<int>("type");
    // The marker types are stored as int so QFETCH can read them.
    QTest::newRow("open") << int(dtOpen);
    QTest::newRow("close") << int(dtClose);
}

void TestDocStyles::markerPainting()
{
    QFETCH(int, type);
    TMilestoneDiv d = type == dtOpen ? TMilestoneDiv::opening("{X}", "") : TMilestoneDiv::closing();
    d.Caption.clear();      // no text over the shape
    const QRect r(0, 0, 40, 16);
    QImage img(r.size(), QImage::Format_RGB32);
    // The red fill shows any pixel that paint() leaves untouched; the third argument is the colour
    // drawn around the shape.
    img.fill(Qt::red);
    QPainter p(&img);
    d.paint(p, r, Qt::white);
    p.end();
    // Window colour around, black outline, yellow inside; the point is at the right
    // for an opening marker and at the left for a closing one.
    QCOMPARE(img.pixelColor(0, 0), QColor(Qt::white));
    QCOMPARE(img.pixelColor(20, 1), QColor(Qt::black));
    QCOMPARE(img.pixelColor(20, 8), QColor(Qt::yellow));
    const int tipSide = type == dtOpen ? 38 : 1;
    const int flatSide = type == dtOpen ? 1 : 38;
    QCOMPARE(img.pixelColor(tipSide, 2), QColor(Qt::white));
    QCOMPARE(img.pixelColor(flatSide, 2), QColor(Qt::black));
    // Near the tip, at mid-height, the inside is still yellow.
    QCOMPARE(img.pixelColor(type == dtOpen ? 36 : 3, 8), QColor(Qt::yellow));
}

void TestDocStyles::markerInsideAPage()
{
    RichPage page;
    TMilestoneDiv d = TMilestoneDiv::opening("{X}", "2.5");
    // The marker follows the text "ab" in the same paragraph.
    page.setItems({RichItem::textItem("ab", 0, true), RichItem::markerItem(d)});
    QTextDocument *doc = page.document();
    doc->setTextWidth(400);
    // The layout gives the marker its width and height.
    const QTextLine line = doc->begin().layout()->lineAt(0);
    // The first line must be at least as wide as the marker and at least as tall as its height of
    // 16.
    QVERIFY(line.naturalTextWidth() >= d.width());
    QVERIFY(line.height() >= 16);
    QImage img(400, 40, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    doc->drawContents(&p);
    p.end();
    int yellow = 0;
    for (int x = 0; x < 400; ++x)
        for (int y = 0; y < 40; ++y)
            yellow += img.pixelColor(x, y) == QColor(Qt::yellow);
    // More than 50 yellow pixels show that drawing the document painted the marker's inside.
    QVERIFY(yellow > 50);
}

QTEST_MAIN(TestDocStyles)
#include "tst_DocStyles.moc"
