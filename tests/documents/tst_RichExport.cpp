/*
 * Tests the exports of one sample page, which initTestCase fills once through SamplePage::fill: a
 * rendered image, a paginated PDF, a page layout with checkpoints and links, HTML, RTF and wrapped
 * plain text. Each test reads m_page and writes its files into outDir(). That is the
 * TW_RICHTEXT_SAMPLE_DIR folder when the variable is set, or else a temporary folder that is
 * removed with the test object. Where xmllint or unrtf are found, run() starts them on the written
 * file and checks their output; otherwise those checks end in QSKIP, after the writer's own checks
 * have already run. Colour checks compare pixels exactly, so antialiased edge pixels never count.
 */
#include "AppError.h"
#include "RichHtmlWriter.h"
#include "RichPage.h"
#include "RichPageLayout.h"
#include "RichPageRenderer.h"
#include "RichRtfWriter.h"
#include "RichTextWriter.h"
#include "SamplePage.h"
#include "TestFiles.h"

#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Exports of the sample page, checked by independent readers where they are installed.
class TestRichExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void renderingDrawsParagraphBoxes();
    void printingPaginates();
    void pageLayoutPlaces_data();
    void pageLayoutPlaces();
    void htmlIsWellFormedXhtml();
    void htmlCallbacks();
    void rtfReadBackByUnrtf();
    void rtfStructure();
    void textIsWrapped_data();
    void textIsWrapped();
    void textOfSample();

private:
    // An empty m_out means the environment variable was unset, so the exports go to the temporary
    // folder and are deleted after the run.
    QString outDir() const { return m_out.isEmpty() ? m_tmp.path() : m_out; }
    // Runs an outside reader and returns everything it printed; exitCode, when given, receives its
    // exit code.
    static QString run(const QString &program, const QStringList &args, const QString &workDir = QString(), int *exitCode = nullptr);

    // Created with the test object and removed with it, together with every file written there.
    QTemporaryDir m_tmp;
    QString m_out;      // TW_RICHTEXT_SAMPLE_DIR: keep the sample exports there
    // The sample page every test reads; filled once in initTestCase.
    RichPage m_page;
};

// Output and errors are merged into one channel, so the returned text is what a person would see
// in a console. A crashed process reports -1, so a crash never passes a test that expects 0.
QString TestRichExport::run(const QString &program, const QStringList &args, const QString &workDir, int *exitCode)
{
    QProcess p;
    if (!workDir.isEmpty())
        p.setWorkingDirectory(workDir);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // Waits at most 60 seconds; the result is ignored, so a hang shows up only through the exit
    // code and the output.
    p.waitForFinished(60000);
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAll());
}

void TestRichExport::initTestCase()
{
    // Empty when the variable is unset, which makes outDir() fall back to the temporary folder.
    m_out = qEnvironmentVariable("TW_RICHTEXT_SAMPLE_DIR");
    if (!m_out.isEmpty())
        QDir().mkpath(m_out);
    // Filled once here and never rebuilt, so a test that changed m_page would affect the tests
    // that run after it.
    SamplePage::fill(m_page);
}

// Counts pixels whose colour equals c exactly and visits every pixel once, so the cost is width
// times height.
static int countColor(const QImage &img, const QColor &c)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixelColor(x, y) == c;
    return n;
}

void TestRichExport::renderingDrawsParagraphBoxes()
{
    // The image is saved under a fixed name, so each run replaces the previous picture in
    // outDir().
    const QImage img = RichPageRenderer::renderImage(m_page, 500);
    img.save(QDir(outDir()).filePath("sample-render.png"));
    // The boxed paragraph: green border lines and the light green ground around its text.
    const int border = countColor(img, QColor(0, 0x80, 0));
    const int ground = countColor(img, QColor(0xcc, 0xff, 0xcc));
    // On failure the message shows the actual count of border pixels.
    QVERIFY2(border > 100, qPrintable(QString::number(border)));
    QVERIFY(ground > 2000);
    // Left, top and bottom sides are drawn; the right side is not.
    int minX = img.width(), maxX = 0;
    // Finds the leftmost and rightmost columns that hold any border pixel; the earlier count above
    // 100 ensures that minX and maxX are set.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) == QColor(0, 0x80, 0)) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
    // Counts the border pixels in one column, which tells a vertical line (many pixels) from the
    // end of a horizontal line (a few pixels).
    auto greenInColumn = [&](int x) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            n += img.pixelColor(x, y) == QColor(0, 0x80, 0);
        return n;
    };
    // The box starts close to the left edge of the image.
    QVERIFY(minX < 30);
    QVERIFY(greenInColumn(minX) > 30);      // the left side is a line
    QVERIFY(greenInColumn(maxX) <= 4);      // on the right only the ends of the top and bottom lines
    // The two boxed paragraphs share one box: one top and one bottom line.
    int lines = 0;
    // Walks down column minX + 20 and counts only rising edges, so a line two pixels thick still
    // counts once; green runs at y 10 to 11 and at y 200 give 2.
    bool inLine = false;
    for (int y = 0; y < img.height(); ++y) {
        const bool green = img.pixelColor(minX + 20, y) == QColor(0, 0x80, 0);
        lines += green && !inLine;
        inLine = green;
    }
    // Two horizontal lines mean that the two boxed paragraphs are drawn inside one box and not in
    // two boxes.
    QCOMPARE(lines, 2);
    // Markers are painted yellow.
    QVERIFY(countColor(img, QColor(Qt::yellow)) > 100);
    // Page pictures are there (the orange one).
    QVERIFY(countColor(img, QColor(0xff, 0x80, 0x40)) > 1000);
}

void TestRichExport::printingPaginates()
{
    // The PDF is kept in outDir() so it can be opened by hand.
    const QString file = QDir(outDir()).filePath("sample-print.pdf");
    QPdfWriter pdf(file);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    // The resolution affects only the device units that the renderer draws in; the page count
    // checked next comes from the sample's page break.
    pdf.setResolution(300);
    // The page break puts the last paragraphs on a second page.
    QCOMPARE(RichPageRenderer::print(m_page, pdf), 2);
    // A file over 1000 bytes shows that pages were really written, not just an empty PDF shell.
    QVERIFY(QFileInfo(file).size() > 1000);
}

// Runs the layout check at two page widths; below 400 the external link is expected to wrap.
void TestRichExport::pageLayoutPlaces_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("wide") << 600;
    QTest::newRow("narrow") << 300;
}

void TestRichExport::pageLayoutPlaces()
{
    QFETCH(int, width);
    // The sample is appended as topic "12" and a second page as topic "13"; the true flag goes
    // with the page break before topic 13 that pageCount counts.
    RichPage combined;
    combined.appendPage(m_page, "12", false);
    RichPage second;
    // The text is long enough that at width 300 it fills more than one line, so it produces
    // several link rectangles.
    RichItem link = RichItem::textItem("external link text that is long enough to wrap over lines", 0, true);
    link.href = "https://example.org/wrapped";
    second.setItems({link});
    combined.appendPage(second, "13", true);
    // Every page is width wide and 900 high, so the sample's own break plus the break before topic
    // 13 give 3 pages.
    const RichPageLayout layout(combined, QSizeF(width, 900));
    QCOMPARE(layout.pageCount(), 3);   // the sample's own page break and the one before topic 13

    // Each checkpoint's y is within 5 of its page's top, so topic 13 starts at the top of page 2
    // and not in the middle of a page.
    const QList<RichPageLayout::Checkpoint> cps = layout.checkpoints();
    QCOMPARE(cps.size(), 3);           // the sample's own "12", the added "12", then "13"
    QCOMPARE(cps[0].name, QStringLiteral("12"));
    QCOMPARE(cps[0].page, 0);
    QVERIFY(cps[0].y < 5);
    QCOMPARE(cps[2].name, QStringLiteral("13"));
    QCOMPARE(cps[2].page, 2);
    QVERIFY(cps[2].y < 5);

    // Every link rectangle must be non-empty and end inside the page width; the extra 1 allows for
    // rounding.
    const QList<RichPageLayout::Link> links = layout.links();
    QStringList hrefs;
    for (const auto &l : links) {
        hrefs << l.href;
        QVERIFY(l.rect.width() > 0 && l.rect.height() > 0);
        QVERIFY(l.rect.right() <= width + 1);
    }
    QVERIFY(hrefs.contains("page://12"));
    // The picture link has textStyleNo -1 because it is not text, and its rectangle is as wide as
    // the 45-pixel picture.
    const auto pic = std::find_if(links.begin(), links.end(), [](const auto &l) { return l.href == "https://example.org/pic"; });
    QVERIFY(pic != links.end());
    QCOMPARE(pic->textStyleNo, -1);
    QVERIFY(qAbs(pic->rect.width() - 45) < 1);
    // A wrapped link gives one rectangle per line, so the narrow page must give at least two.
    const int wrapped = int(hrefs.count("https://example.org/wrapped"));
    QVERIFY(width < 400 ? wrapped >= 2 : wrapped >= 1);
    // The external link belongs to the appended topic, so all of its pieces must lie on page 2.
    for (const auto &l : links)
        if (l.href == "https://example.org/wrapped")
            QCOMPARE(l.page, 2);

    // Each page draws its own part.
    QImage img(width, 900, QImage::Format_RGB32);
    // A white background lets countColor find the box's light green fill and lets the last check
    // detect any drawing at all.
    img.fill(Qt::white);
    QPainter p(&img);
    // Page 0 holds the boxed paragraphs, so their green fill must appear.
    layout.drawPage(p, 0);
    p.end();
    QVERIFY(countColor(img, QColor(0xcc, 0xff, 0xcc)) > 1000);
    // The painter is ended before the image is refilled and counted, so all of page 0's drawing is
    // finished and cannot spill into page 2's picture.
    img.fill(Qt::white);
    p.begin(&img);
    // Page 2 holds only the link text, so no box fill may appear, but something must be drawn:
    // fewer than width × 900 pixels, the whole image, stay white.
    layout.drawPage(p, 2);
    p.end();
    QCOMPARE(countColor(img, QColor(0xcc, 0xff, 0xcc)), 0);
    QVERIFY(countColor(img, QColor(Qt::white)) < width * 900);
}

void TestRichExport::htmlIsWellFormedXhtml()
{
    // The HTML goes to outDir() so xmllint can read it from disk.
    const QString file = QDir(outDir()).filePath("sample.html");
    HtmlExportOptions o;
    // The ampersand and angle brackets in the title check that the writer escapes text in the
    // head.
    o.title = "Sample & <Page>";
    QVERIFY(RichHtmlWriter::save(m_page, file, o));
    const QString html = QString::fromUtf8(TestFiles::read(file));
    QVERIFY(html.contains("<title>Sample &amp; &lt;Page&gt;</title>"));
    // One class per style, borders and backgrounds as CSS.
    for (int i = 0; i < m_page.styles().textStyles.size(); ++i)
        QVERIFY(html.contains(QStringLiteral(".ts%1 {").arg(i)));
    // Styles in use get one CSS class each, so paragraph style 2 and box 2 must appear as rules.
    QVERIFY(html.contains(".ps2 {"));
    QVERIFY(html.contains(".box2 {"));
    // One box div shows that the two boxed paragraphs share a single box, as in the rendered
    // image.
    QCOMPARE(html.count("<div class=\"box2\""), 1);
    QVERIFY(html.contains("border-left: 2px solid #008000"));
    // The right border is absent here too, matching the left-only box in the image.
    QVERIFY(!html.contains("border-right: 2px"));
    QVERIFY(html.contains("background-color: #ccffcc"));
    // Merged table cells must keep their spans in the HTML table.
    QVERIFY(html.contains("colspan=\"2\""));
    QVERIFY(html.contains("rowspan=\"2\""));
    QVERIFY(html.contains("page-break-before: always"));
    // With no picture callback the pictures are embedded as base64 PNG data.
    QVERIFY(html.contains("data:image/png;base64,"));
    // The ampersand inside the link target must be written as &amp; in the attribute.
    QVERIFY(html.contains("href=\"https://example.org/a?b=1&amp;c=2\""));

    // The check against a real XML parser runs only when xmllint is on the path; every check above
    // runs regardless.
    const QString xmllint = QStandardPaths::findExecutable("xmllint");
    if (xmllint.isEmpty())
        QSKIP("xmllint is not installed");
    int rc = -1;
    // --noout reports only parse errors, so exit code 0 means the XHTML is well-formed; --nonet
    // stops it from fetching the DTD over the network.
    const QString out = run(xmllint, {"--noout", "--nonet", file}, QString(), &rc);
    QVERIFY2(rc == 0, qPrintable(out));
    // The style element's CSS is there for a reader of the XHTML tree.
    const QString css = run(xmllint, {"--nonet", "--xpath", "string(//*[local-name()='style'])", file}, QString(), &rc);
    QCOMPARE(rc, 0);
    QVERIFY(css.contains(".ts0 {"));
    QVERIFY(css.contains(".ps2 {"));
}

void TestRichExport::htmlCallbacks()
{
    // Picture files are written inside this temporary folder; the writer must create the images
    // subfolder itself, because the test never makes it.
    QTemporaryDir dir;
    QStringList names;
    HtmlExportOptions o;
    o.cssHref = "Styles.css";
    // Records each picture's number and text in call order; the expected list shows the pictures
    // numbered 0, 1, 2 in page order, with picture 1 having empty text.
    o.picture = [&](const RichItem &pic, int number) {
        names << QStringLiteral("%1:%2").arg(number).arg(pic.text);
        HtmlPictureTarget t;
        t.src = QStringLiteral("images/%1.jpg").arg(number);
        t.fileName = dir.filePath(t.src);
        // A low JPEG quality keeps the written files small; the test only checks that they exist
        // and load.
        t.jpegQuality = 50;
        return t;
    };
    o.link = [](const QString &href) {
        return href.startsWith("page://") ? href.mid(7).trimmed() + ".html" : href;
    };
    const QString html = RichHtmlWriter::toHtml(m_page, o);
    QCOMPARE(names, QStringList({"0:orange.png", "1:", "2:green.png"}));
    QVERIFY(QFile::exists(dir.filePath("images/0.jpg")));
    QVERIFY(!QImage(dir.filePath("images/2.jpg")).isNull());
    // The src from the callback is written together with the picture's 45 by 45 size.
    QVERIFY(html.contains("src=\"images/1.jpg\" width=\"45\" height=\"45\""));
    QVERIFY(html.contains("href=\"12.html\""));
    QVERIFY(html.contains("<link rel=\"stylesheet\" type=\"text/css\" href=\"Styles.css\" />"));
    // With cssHref set the CSS is linked as a file, so no style element may be embedded.
    QVERIFY(!html.contains("<style"));
    // Milestone markers do not go through the picture callback, so their 4 images stay embedded as
    // data URLs.
    QCOMPARE(html.count("data:image"), 4);     // only the milestone markers stay embedded

    // A picture file that cannot be written is an error, not a broken page.
    o.picture = [&](const RichItem &, int number) {
        HtmlPictureTarget t;
        t.src = QStringLiteral("%1.jpg").arg(number);
        t.fileName = QStringLiteral("/proc/no-such-dir/%1.jpg").arg(number);
        return t;
    };
    // The failure must surface as an AppError thrown from toHtml and not as a page with a broken
    // picture.
    QVERIFY_THROWS_EXCEPTION(AppError, RichHtmlWriter::toHtml(m_page, o));
}

void TestRichExport::rtfReadBackByUnrtf()
{
    const QString file = QDir(outDir()).filePath("sample.rtf");
    // Saving is checked before the skip, so the RTF writer runs even where unrtf is missing.
    QVERIFY(RichRtfWriter::save(m_page, file));
    const QString unrtf = QStandardPaths::findExecutable("unrtf");
    if (unrtf.isEmpty())
        QSKIP("unrtf is not installed");
    // unrtf writes the pictures it finds into its working folder.
    QTemporaryDir work;
    // Set to -1 so the check fails if run never reports an exit code.
    int rc = -1;
    // The temporary working folder catches the picture files unrtf writes, away from the source
    // tree.
    const QString text = run(unrtf, {"--text", file}, work.path(), &rc);
    QVERIFY2(rc == 0, qPrintable(text));
    // unrtf shows a hyperlink field by its target instead of its text.
    QVERIFY(text.contains("https://example.org/a?b=1&c=2"));
    // Each expected phrase is reported on its own when missing, which names the piece of the page
    // that was lost.
    for (const char *t : {"Sample Page ${TITLE}", "First bullet", "Numbered two", "A paragraph with a tab", "A second boxed paragraph",
                          "Merged header", "Cell 1,1", "only 2.0", "Last", "After the page break.", "The end."})
        QVERIFY2(text.contains(QString::fromUtf8(t)), t);
    // The HTML conversion shows the table and writes the embedded pictures out.
    for (const QString &f : QDir(work.path()).entryList(QDir::Files))
        QFile::remove(QDir(work.path()).filePath(f));
    // The folder was emptied first, so only the pictures from this HTML run are counted.
    const QString html = run(unrtf, {"--html", file}, work.path(), &rc);
    QCOMPARE(rc, 0);
    QVERIFY(html.contains("<table", Qt::CaseInsensitive));
    QVERIFY(html.contains("<td", Qt::CaseInsensitive));
    const QStringList pictures = QDir(work.path()).entryList({"*.png"}, QDir::Files);
    // Pictures and markers (drawn as pictures); the hyperlinked picture sits in a
    // field result, which unrtf skips.
    QCOMPARE(pictures.size(), 6);
    // entryList sorts by name, so this is the first picture file by name; its 60 by 40 size shows
    // the picture data survived the round trip.
    QCOMPARE(QImage(QDir(work.path()).filePath(pictures.first())).size(), QSize(60, 40));
}

void TestRichExport::rtfStructure()
{
    // Without options the RTF uses the writer's default picture format and keeps every link.
    const QByteArray rtf = RichRtfWriter::toRtf(m_page);
    QVERIFY(rtf.startsWith("{\\rtf1"));
    // Braces balance, and the outer group closes only at the end.
    int depth = 0;
    const qsizetype lastBrace = rtf.lastIndexOf('}');
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        if (rtf[i] == '{')
            ++depth;
        if (rtf[i] == '}')
            --depth;
        QVERIFY(depth >= 1 || i >= lastBrace);
    }
    QCOMPARE(depth, 0);
    // Font, colour and style tables, PNG pictures, a topic hyperlink field, a left border, cell
    // shading, vertically merged cells, a page break, table rows and a Unicode escape must all be
    // present.
    for (const char *k : {"{\\fonttbl", "{\\colortbl", "{\\stylesheet", "\\pngblip", "HYPERLINK \"page://12\"",
                          "\\brdrl", "\\cbpat", "\\clvmgf", "\\clvmrg", "\\page", "\\trowd", "\\u228?"})
        QVERIFY2(rtf.contains(k), k);
    // No right border is written, matching the left-only box in the other exports.
    QVERIFY(!rtf.contains("\\brdrr"));
    // A table inside a cell is written as that cell's paragraphs.
    RichPage nested;
    // An inner 1 by 2 table goes into the first cell of an outer 1 by 2 table.
    RichItem inner = RichItem::table(1, 2);
    inner.cells[0].items = {RichItem::textItem("inner A", 0, true)};
    inner.cells[1].items = {RichItem::textItem("inner B", 0, true)};
    RichItem outer = RichItem::table(1, 2);
    outer.cells[0].items = {RichItem::textItem("outer", 0, true), inner};
    nested.setItems({outer});
    const QByteArray nestedRtf = RichRtfWriter::toRtf(nested);
    // Only the outer table's two cells end in \cell and there is one \row, so the inner table was
    // flattened into paragraphs of its cell.
    QCOMPARE(nestedRtf.count("\\cell\n"), 2);
    QCOMPARE(nestedRtf.count("\\row"), 1);
    // The inner text keeps the in-table paragraph form with style 0 and a character style group.
    QVERIFY(nestedRtf.contains("\\intbl\\s0\\ql\\li0\\ri0\\fi0\\sb0\\sa0\\f0\\fs20\\cf1 {\\cs100\\f0\\fs20\\cf1 inner A}\\par"));
    // Links rewritten: a topic link to the topic's bookmark, external links dropped.
    RtfExportOptions links;
    // Topic links become "#" plus the topic name and every other target becomes empty, which drops
    // that link.
    links.link = [](const QString &href) {
        return href.startsWith("page://") ? QStringLiteral("#") + href.mid(7) : QString();
    };
    const QByteArray linked = RichRtfWriter::toRtf(m_page, links);
    // "#12" is written as a local HYPERLINK to the bookmark "checkpoint_12", which must also be
    // opened in the document.
    QVERIFY(linked.contains("{\\*\\fldinst{HYPERLINK \\\\l \"checkpoint_12\"}}"));
    QVERIFY(linked.contains("{\\*\\bkmkstart checkpoint_12}"));
    // Only the topic link survives, so the two external links have lost their fields.
    QCOMPARE(linked.count("HYPERLINK"), 1);
    RtfExportOptions jpeg;
    // The JPEG option switches the picture blips from PNG to JPEG.
    jpeg.pictureFormat = RtfExportOptions::Jpeg;
    QVERIFY(RichRtfWriter::toRtf(m_page, jpeg).contains("\\jpegblip"));
}

// Each row gives the text, the width in characters and the lines expected from wrap.
void TestRichExport::textIsWrapped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("short") << "one two" << 20 << QStringList{"one two"};
    // "one two" is 7 characters; adding " three" would make 13, more than 9, so the line breaks
    // there.
    QTest::newRow("wrapped") << "one two three four" << 9 << QStringList{"one two", "three", "four"};
    // A word longer than the width is cut into pieces of at most 4: "abcd", "efgh", then "ij".
    QTest::newRow("long word") << "abcdefghij xy" << 4 << QStringList{"abcd", "efgh", "ij", "xy"};
    // Width 0 turns wrapping off, so the text stays on one line.
    QTest::newRow("no width") << "one two three" << 0 << QStringList{"one two three"};
    QTest::newRow("line break") << "a\nb" << 10 << QStringList{"a", "b"};
    // Empty text still gives one empty line and not an empty list.
    QTest::newRow("empty") << "" << 10 << QStringList{""};
}

void TestRichExport::textIsWrapped()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QStringList, lines);
    QCOMPARE(RichTextWriter::wrap(text, width), lines);
}

void TestRichExport::textOfSample()
{
    const QString file = QDir(outDir()).filePath("sample.txt");
    // Wraps at 40 characters; every line must fit, including table text.
    QVERIFY(RichTextWriter::save(m_page, file, 40));
    const QString text = QString::fromUtf8(TestFiles::read(file));
    // Lines end with CRLF, the last one too; so split leaves an empty last element, which also
    // passes the length check.
    QVERIFY(text.endsWith("\r\n"));
    const QStringList lines = text.split("\r\n");
    for (const QString &l : lines)
        QVERIFY2(l.size() <= 40, qPrintable(l));
    // Bulleted items start with a bullet and a space, numbered items with their number, a full
    // stop and a space.
    QVERIFY(lines.contains(QString::fromUtf8("\u2022 First bullet")));
    QVERIFY(lines.contains("2. Numbered two"));
    QVERIFY(lines.contains("Merged header"));
    // The cell text either fits on its own line or stays joined with the text before it on a
    // longer line.
    QVERIFY(lines.contains("only 2.0") || text.contains("In cell only 2.0"));
    // The title line is written first, and the placeholder in it is left as it stands.
    QCOMPARE(lines.first(), QStringLiteral("Sample Page ${TITLE}"));
}

QTEST_MAIN(TestRichExport)
#include "tst_RichExport.moc"
