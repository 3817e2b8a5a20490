/*
 * Publishes a document of the project fixture as a website, a text file, a PDF and an RTF file,
 * and checks what each output holds. GuideFixture builds one document whose topics cover many
 * cases at once: a book with children, a topic of another milestone, links to written, unwritten
 * and missing topics, clashing picture names, a table, a list and milestone-marked passages. Each
 * test changes the publish types or setup, calls publish(), and reads the files under base().
 * Outside tools are located through runTool, and checks that need a tool are skipped or left out
 * when it is missing.
 */
#include "AppError.h"
#include "DocumentPublisher.h"
#include "HtmlText.h"
#include "PublishTestSupport.h"
#include "RichPage.h"
#include "TDocTopicTable.h"
#include "TDocumentsPublishSettings.h"
#include "TPublishRun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>

namespace {

// found false means the executable is not on the search path; exitCode stays -1 when the tool was
// found but did not finish in time.
struct ToolResult
{
    bool found = false;
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the named tool with args and waits up to two minutes; stdout and stderr are decoded as
// UTF-8.
ToolResult runTool(const QString &name, const QStringList &args)
{
    ToolResult r;
    const QString exe = QStandardPaths::findExecutable(name);
    if (exe.isEmpty())
        return r;
    r.found = true;
    // unrtf writes the pictures it meets into its working folder.
    static QTemporaryDir scratch;
    // The scratch folder is static: it is created on the first call and shared by every later one,
    // so pictures from successive unrtf runs land in the same place.
    QProcess p;
    p.setWorkingDirectory(scratch.path());
    p.start(exe, args);
    // On timeout the result has found set but keeps exitCode -1 and empty output.
    if (!p.waitForFinished(120000))
        return r;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// A flat picture of one colour; the tests read a pixel of it back to tell which picture a
// published file holds.
QImage solid(const QColor &color)
{
    QImage img(48, 32, QImage::Format_RGB32);
    img.fill(color);
    return img;
}

// The tests refer to these two text styles as numbers 1 and 2, in list order: para(..., 1) for the
// heading and linkItem for the link.
RichStyleSheet pageStyles()
{
    RichStyleSheet s;
    TextStyle heading;
    heading.name = QStringLiteral("Heading");
    heading.size = 16;
    heading.bold = true;
    TextStyle link;
    link.name = QStringLiteral("Link");
    link.underline = true;
    link.color = Qt::blue;
    s.textStyles << heading << link;
    s.listStyles << ListStyle::bullets();
    return s;
}

RichItem para(const QString &text, int style = 0)
{
    // Text item that opens a paragraph; style 0 is used for plain text throughout this file.
    return RichItem::textItem(text, style, true, 0);
}

RichItem linkItem(const QString &text, const QString &href)
{
    RichItem l = RichItem::textItem(text, 2);
    l.href = href;
    return l;
}

RichItem picture(const QColor &color, const QString &name)
{
    RichItem p = RichItem::picture(solid(color), name);
    // Each picture opens its own paragraph, as the list marker does in GuideFixture.
    p.paraStart = true;
    return p;
}

RichItem marker(const TMilestone *m)
{
    // Opens a passage for milestone m that ends at the next closing marker. With the profile set
    // to milestone 1, the tests expect ONLY-M1 to be kept and ONLY-M2 to be dropped.
    RichItem i = RichItem::markerItem(TMilestoneDiv::opening(uidText(m), m->FullVersion()));
    return i;
}

struct Topic
{
    QString title;
    bool isBook = false;
    int parent = -1; // index into the list
    QString milestone;
    RichItemList items;
    RichBackground background;
};

// A document of the fixture with its topic table written from topics.
TDocument *addDocument(PublishFixture &f, const QString &title, const QList<Topic> &topics, QList<int> *ids = nullptr)
{
    auto *doc = static_cast<TDocument *>(f.project.Documentation->Add());
    doc->Title = title;
    TDocTopicTable table;
    QList<int> made;
    for (int i = 0; i < topics.size(); ++i) {
        const Topic &t = topics[i];
        TDocTopicRecord r;
        r.title = t.title;
        r.isBook = t.isBook;
        // made[t.parent] must already exist, so a parent has to come before its children in
        // topics; -1 marks a top-level topic.
        r.parentBook = t.parent >= 0 ? made[t.parent] : -1;
        r.milestone = t.milestone;
        // position follows list order, so siblings keep the order they have in topics.
        r.position = i;
        r.createDate = QDateTime(QDate(2026, 2, 1), QTime(10, 0));
        r.modifyDate = QDateTime(QDate(2026, 2, 3), QTime(10, 0));
        // A topic with no items, such as the books here, gets no content or style text.
        if (!t.items.empty()) {
            RichPage page;
            page.setStyles(pageStyles());
            page.setItems(t.items);
            page.setBackground(t.background);
            r.content = page.content();
            r.style = page.styleText();
        }
        const int row = table.append(r);
        // made[i] holds the table id of topics[i]; later children look up their parent here, and
        // the list is handed back through ids.
        made << table.record(row).id;
    }
    QDir().mkpath(f.project.FilesFolder());
    table.save(doc->ContentFile());
    if (ids)
        *ids = made;
    return doc;
}

// The fixture's document: a book with three topics (one for milestone 1, one for
// milestone 2.0) and a top-level topic with placeholders.
struct GuideFixture : PublishFixture
{
    TDocument *doc = nullptr;
    QList<int> ids;
    TDocumentsPublishSettings *settings = nullptr;

    GuideFixture()
    {
        // Only area 108 is published, read as documents settings. The profile's milestone is m1,
        // so milestone 2.0 content and the Later topic are expected to be left out.
        profile->Areas = {108};
        profile->Milestone = m1->Uid();
        settings = profile->SettingsAs<TDocumentsPublishSettings>(108);
        // Topic 2 ("Details") is linked from topic 1; ids are given in table order from 1.
        RichItem table = RichItem::table(2, 2);
        table.cellAt(0, 0)->items = {para(QStringLiteral("Cell A"))};
        table.cellAt(0, 1)->items = {para(QStringLiteral("Cell B"))};
        table.cellAt(1, 0)->items = {para(QStringLiteral("In cell ")), marker(m2),
                                     RichItem::textItem(QStringLiteral("ONLY-M2-CELL"), 0),
                                     RichItem::markerItem(TMilestoneDiv::closing())};
        table.cellAt(1, 1)->items = {para(QStringLiteral("Cell D"))};
        // Opens the bulleted paragraph that holds "First bullet".
        RichItem bullet = RichItem::listMarker(0, 0);
        bullet.paraStart = true;
        QList<Topic> topics{
            {QStringLiteral("Guide"), true, -1, {}, {}},
            {QStringLiteral("Intro"), false, 0, {},
             {para(QStringLiteral("Intro heading"), 1), para(QStringLiteral("INTRO-TEXT see ")),
              linkItem(QStringLiteral("the details"), QStringLiteral("page://3")),
              RichItem::textItem(QStringLiteral(" or "), 0), linkItem(QStringLiteral("the web"), QStringLiteral("https://example.org/x")),
              // Topics that are not written: one of another milestone, one that does not exist.
              linkItem(QStringLiteral("LATER-LINK"), QStringLiteral("page://4")),
              linkItem(QStringLiteral("GONE-LINK"), QStringLiteral("page://99")),
              picture(Qt::red, QStringLiteral("shared.png")), bullet, RichItem::textItem(QStringLiteral("First bullet"), 0),
              table, para(QString()), marker(m1), RichItem::textItem(QStringLiteral("ONLY-M1"), 0),
              RichItem::markerItem(TMilestoneDiv::closing()), para(QString()), marker(m2),
              RichItem::textItem(QStringLiteral("ONLY-M2"), 0), RichItem::markerItem(TMilestoneDiv::closing())}},
            {QStringLiteral("Details"), false, 0, uidText(m1),
             {para(QStringLiteral("DETAILS-TEXT")), picture(Qt::blue, QStringLiteral("shared.png")),
              picture(Qt::red, QStringLiteral("shared.png"))}},
            {QStringLiteral("Later"), false, 0, uidText(m2), {para(QStringLiteral("LATER-TEXT"))}},
            {QStringLiteral("Top"), false, -1, {}, {para(QStringLiteral("Page ${TITLE} of ${MILESTONE}"))}},
        };
        doc = addDocument(*this, QStringLiteral("User Guide"), topics, &ids);
        // PageBreak puts each topic on its own page, which pdfFile and rtfFile count; the begin
        // text is expected to open the text file.
        doc->PublishSetup->PageBreak = true;
        doc->PublishSetup->TextBeginText = QStringLiteral("BEGIN TEXT");
    }

    void publish()
    {
        // Publishes the whole profile and requires rsPublished. A failed QCOMPARE returns only
        // from publish(), so the calling test continues after the failure.
        TPublishRun run(project, *profile);
        QCOMPARE(run.Execute(nullptr), TPublishRun::rsPublished);
    }
    // All formats go below this folder, each in its own subfolder: html, pdf, text or doc.
    QString base() const { return site() + QStringLiteral("/1/Documentation"); }
    QString html() const { return base() + QStringLiteral("/html/User Guide"); }
    QString pdf() const { return base() + QStringLiteral("/pdf/User Guide.pdf"); }
    // index is a position in the topics list: page(2) is ids[2].html, the Details page.
    QString page(int index) const { return html() + QStringLiteral("/%1.html").arg(ids[index]); }
};

QStringList relativeTargets(const QString &html)
{
    static const QRegularExpression ref(QStringLiteral("(?:href|src)=\"([^\"#?]*)[^\"]*\""));
    QStringList out;
    for (auto m = ref.globalMatch(html); m.hasNext();) {
        const QString target = QUrl::fromPercentEncoding(m.next().captured(1).toUtf8());
        if (!target.isEmpty() && !target.contains(QLatin1Char(':')))
            out << target;
    }
    return out;
}

} // namespace

class TestDocumentPublisher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { AppFolders::initialize(QStringLiteral(TW_RUNTIME_DIR), QStringLiteral("tarnwell-tests")); }
    void website();
    void textFile();
    void pdfFile();
    void protectedPdf();
    void rtfFile();
    void documentWithoutTopics();
    void limitedOrMissingDocumentWritesNothing();
    void badMilestoneEndsTheRun();
    void textIndex();
    void pdfBackground_data();
    void pdfBackground();
    void screenshots();
};

void TestDocumentPublisher::website()
{
    GuideFixture f;
    f.publish();
    // Pages of the published topics only.
    QVERIFY(QFileInfo::exists(f.page(1)));
    QVERIFY(QFileInfo::exists(f.page(2)));
    QVERIFY(QFileInfo::exists(f.page(4)));
    // Index 3 is Later, a topic of milestone 2.0, so it gets no page.
    QVERIFY(!QFileInfo::exists(f.page(3)));
    const QString intro = PublishFixture::read(f.page(1));
    QVERIFY(intro.contains(QStringLiteral("<title>Intro</title>")));
    QVERIFY(intro.contains(QStringLiteral("href=\"%1.html\"").arg(f.ids[2])));
    QVERIFY(intro.contains(QStringLiteral("href=\"https://example.org/x\"")));
    // Links to topics without a page keep their text and lose the link.
    for (const char *unlinked : {"LATER-LINK", "GONE-LINK"}) {
        QVERIFY(intro.contains(QLatin1String(unlinked)));
        // The text must not close an anchor; QVERIFY2 reports which link failed.
        QVERIFY2(!intro.contains(QStringLiteral("\">%1</a>").arg(QLatin1String(unlinked))), unlinked);
    }
    QVERIFY(!intro.contains(QStringLiteral("page://")));
    QVERIFY(intro.contains(QStringLiteral("ONLY-M1")));
    // This also rules out ONLY-M2-CELL from the table cell.
    QVERIFY(!intro.contains(QStringLiteral("ONLY-M2")));

    // Pictures: one folder for the document, a file per distinct picture.
    const QString details = PublishFixture::read(f.page(2));
    static const QRegularExpression img(QStringLiteral("src=\"(images/[^\"]+)\""));
    // The first images/ source in Intro is its red shared.png.
    const QString introPic = img.match(intro).captured(1);
    QStringList detailPics;
    for (auto m = img.globalMatch(details); m.hasNext();)
        detailPics << m.next().captured(1);
    QCOMPARE(detailPics.size(), 2);
    QVERIFY(!introPic.isEmpty());
    QVERIFY2(detailPics[0] != introPic, "a different picture of the same name overwrote another");
    QCOMPARE(detailPics[1], introPic); // the same picture again shares its file
    // The pixel colours tell the files apart: Details' first picture is blue and Intro's is red.
    QCOMPARE(QImage(f.html() + "/" + detailPics[0]).pixelColor(10, 10).blue() > 200, true);
    QCOMPARE(QImage(f.html() + "/" + introPic).pixelColor(10, 10).red() > 200, true);

    // The index lists published topics only; the frameset opens the first one.
    const QString index = PublishFixture::read(f.html() + "/Topics.html");
    QVERIFY(index.contains(QStringLiteral("Guide")));
    QVERIFY(index.contains(QStringLiteral("%1.html").arg(f.ids[1])));
    QVERIFY(!index.contains(QStringLiteral("Later")));
    // Later's id must be absent from the index, as well as its title.
    QVERIFY(!index.contains(QStringLiteral("%1.html").arg(f.ids[3])));
    const QString frameset = PublishFixture::read(f.base() + "/html/User Guide.html");
    // The frameset points into the document's folder, with the space percent-encoded.
    QVERIFY2(frameset.contains(QStringLiteral("User%20Guide/%1.html").arg(f.ids[1])), qPrintable(frameset));
    QVERIFY(QFileInfo::exists(f.html() + "/Styles.css"));

    // Every relative link and picture of the site resolves.
    QStringList pages{f.page(1), f.page(2), f.page(4), f.html() + "/Topics.html", f.base() + "/html/User Guide.html"};
    // Each target is resolved against its own page's folder, which differs between the frameset
    // and the topic pages.
    for (const QString &p : std::as_const(pages))
        for (const QString &target : relativeTargets(PublishFixture::read(p)))
            QVERIFY2(QFileInfo::exists(QFileInfo(p).path() + "/" + target), qPrintable(p + " -> " + target));

    // Topic pages are well-formed XHTML; the templates' pages are HTML.
    if (!runTool("xmllint", {"--version"}).found)
        QSKIP("xmllint is not installed");
    for (int i : {1, 2, 4}) {
        const ToolResult r = runTool("xmllint", {"--noout", "--nonet", f.page(i)});
        // Both a zero exit code and an empty stderr are required.
        QVERIFY2(r.exitCode == 0 && r.err.isEmpty(), qPrintable(r.err));
    }
    for (const QString &p : {f.html() + "/Topics.html", f.base() + "/html/User Guide.html"}) {
        const ToolResult r = runTool("xmllint", {"--html", "--noout", p});
        QStringList problems;
        for (const QString &line : r.err.split('\n'))
            if (line.contains(": HTML parser error") && !line.contains(QRegularExpression("Tag (nav|details|summary) invalid")))
                problems << line;
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }
}

void TestDocumentPublisher::textFile()
{
    GuideFixture f;
    // Text output only, so the PDF must not exist.
    f.settings->PublishTypes = TDocumentsPublishSettings::ptText;
    f.publish();
    const QString text = PublishFixture::read(f.base() + "/text/User Guide.txt");
    QVERIFY(!QFileInfo::exists(f.pdf()));
    // Lines are separated by CRLF.
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // Begin text, then the index without the other milestone's topic, two empty lines, then the pages.
    QCOMPARE(lines.mid(0, 8), (QStringList{"BEGIN TEXT", "  ", "    Guide", "      Intro", "      Details", "    Top", "", ""}));
    // Top's placeholders ${TITLE} and ${MILESTONE} are replaced by the topic title and the
    // milestone version, giving "Page Top of 1". The indexes prove the topic order.
    const qsizetype intro = text.indexOf("INTRO-TEXT"), details = text.indexOf("DETAILS-TEXT"), top = text.indexOf("Page Top of 1");
    QVERIFY(intro > 0 && details > intro && top > details);
    QVERIFY(text.contains("Cell A") && text.contains("ONLY-M1") && text.contains("First bullet"));
    QVERIFY(!text.contains("LATER-TEXT"));
    QVERIFY(!text.contains("ONLY-M2"));
    // The file ends with a line break.
    QVERIFY(text.endsWith("\r\n"));
}

void TestDocumentPublisher::pdfFile()
{
    GuideFixture f;
    f.project.Author = QStringLiteral("Ada Lovelace");
    f.publish();
    QVERIFY(QFileInfo::exists(f.pdf()));
    // qpdf --check validates the file's structure; without qpdf the whole rest is skipped, later
    // qpdf calls included.
    const ToolResult check = runTool("qpdf", {"--check", f.pdf()});
    if (!check.found)
        QSKIP("qpdf is not installed");
    QVERIFY2(check.exitCode == 0, qPrintable(check.out + check.err));

    const ToolResult info = runTool("pdfinfo", {f.pdf()});
    if (info.found) {
        QVERIFY2(info.out.contains(QRegularExpression("Title:\\s+User Guide")), qPrintable(info.out));
        QVERIFY(info.out.contains(QRegularExpression("Author:\\s+Ada Lovelace")));
        // A page per topic: the page break puts each topic on its own page.
        QVERIFY2(info.out.contains(QRegularExpression("Pages:\\s+3\\b")), qPrintable(info.out));
        QVERIFY(info.out.contains(QRegularExpression("Encrypted:\\s+no")));
    }
    const ToolResult text = runTool("pdftotext", {"-layout", f.pdf(), "-"});
    if (text.found) {
        const qsizetype intro = text.out.indexOf("INTRO-TEXT"), details = text.out.indexOf("DETAILS-TEXT");
        QVERIFY2(intro >= 0 && details > intro && text.out.indexOf("Page Top of 1") > details, qPrintable(text.out));
        QVERIFY(text.out.contains("ONLY-M1"));
        QVERIFY(!text.out.contains("ONLY-M2"));
        QVERIFY(!text.out.contains("LATER-TEXT"));
    }

    // The outline follows the topic tree of the published topics, each entry on its topic's page.
    const ToolResult json = runTool("qpdf", {"--json", "--json-key=outlines", "--json-key=pages", f.pdf()});
    QCOMPARE(json.exitCode, 0);
    // --json-key limits the output to outlines and pages; destpageposfrom1 is the 1-based page
    // number an entry points to.
    const QJsonArray outlines = QJsonDocument::fromJson(json.out.toUtf8()).object().value("outlines").toArray();
    // Two roots, the Guide book and Top; Later has no entry.
    QCOMPARE(outlines.size(), 2);
    const QJsonObject guide = outlines[0].toObject();
    QCOMPARE(guide.value("title").toString(), QStringLiteral("Guide"));
    // The book has no page of its own, and its entry points at page 1, the same page as Intro.
    QCOMPARE(guide.value("destpageposfrom1").toInt(), 1);
    const QJsonArray kids = guide.value("kids").toArray();
    QCOMPARE(kids.size(), 2);
    QCOMPARE(kids[0].toObject().value("title").toString(), QStringLiteral("Intro"));
    QCOMPARE(kids[0].toObject().value("destpageposfrom1").toInt(), 1);
    QCOMPARE(kids[1].toObject().value("title").toString(), QStringLiteral("Details"));
    QCOMPARE(kids[1].toObject().value("destpageposfrom1").toInt(), 2);
    QCOMPARE(outlines[1].toObject().value("title").toString(), QStringLiteral("Top"));
    QCOMPARE(outlines[1].toObject().value("destpageposfrom1").toInt(), 3);

    // The web link is an annotation, the link to a topic is not.
    const QString raw = runTool("qpdf", {"--qdf", "--object-streams=disable", f.pdf(), "-"}).out;
    QVERIFY(raw.contains("https://example.org/x"));
    QVERIFY(!raw.contains("page://"));
}

void TestDocumentPublisher::protectedPdf()
{
    GuideFixture f;
    f.settings->PublishTypes = TDocumentsPublishSettings::ptPdf;
    TDocumentPublishSetup &s = *f.doc->PublishSetup;
    s.PdfProtect = true;
    s.UserPassword = QStringLiteral("reader");
    s.OwnerPassword = QStringLiteral("owner");
    s.PdfPermissions = 0x01; // printing only
    s.PdfPageSize = 0;       // Letter
    s.PdfOrientation = 1;
    f.publish();
    // The user password is needed to read the file at all.
    const ToolResult info = runTool("pdfinfo", {"-upw", "reader", f.pdf()});
    if (!info.found)
        QSKIP("pdfinfo is not installed");
    QVERIFY2(info.out.contains(QRegularExpression("Encrypted:\\s+yes")), qPrintable(info.out));
    // Letter is 612 x 792 points upright; 792 x 612 shows that PdfOrientation 1 turned it.
    QVERIFY2(info.out.contains(QRegularExpression("Page size:\\s+792 x 612")), qPrintable(info.out));
    QVERIFY(runTool("pdfinfo", {f.pdf()}).exitCode != 0); // no password, no reading
}

void TestDocumentPublisher::rtfFile()
{
    GuideFixture f;
    f.settings->PublishTypes = TDocumentsPublishSettings::ptWord;
    f.publish();
    const QString file = f.base() + "/doc/User Guide.rtf";
    const QString raw = PublishFixture::read(file);
    // {\rtf1 is the required start of an RTF file.
    QVERIFY(raw.startsWith("{\\rtf1"));
    QCOMPARE(raw.count("\\page"), 2); // before the second and the third topic
    // \pict marks an embedded picture and \trowd a table row, so both the pictures and the table
    // reached the file.
    QVERIFY(raw.contains("\\pict"));
    QVERIFY(raw.contains("\\trowd"));
    // Links to topics not in the file are left out, their text stays.
    QVERIFY(!raw.contains("page://"));
    QVERIFY(raw.contains("LATER-LINK"));
    // unrtf writes the pictures it extracts into runTool's scratch folder rather than the site.
    const ToolResult text = runTool("unrtf", {"--text", file});
    if (!text.found)
        QSKIP("unrtf is not installed");
    QCOMPARE(text.exitCode, 0);
    // The text dump must hold the heading, the body, the list, the table cells and the filled
    // placeholders.
    for (const char *expected : {"Intro heading", "INTRO-TEXT", "First bullet", "Cell A", "Cell D", "DETAILS-TEXT", "Page Top of 1"})
        QVERIFY2(text.out.contains(expected), expected);
    QVERIFY(!text.out.contains("LATER-TEXT"));
    QVERIFY(!text.out.contains("ONLY-M2"));
}

void TestDocumentPublisher::documentWithoutTopics()
{
    PublishFixture f;
    f.profile->Areas = {108};
    f.profile->Milestone = f.m1->Uid();
    // A document made of a single empty book checks that every format copes with no topic content.
    addDocument(f, QStringLiteral("Books only"), {{QStringLiteral("Empty book"), true, -1, {}, {}}});
    TPublishRun run(f.project, *f.profile);
    QCOMPARE(run.Execute(nullptr), TPublishRun::rsPublished);
    const QString html = f.site() + "/1/Documentation/html";
    const QString frameset = PublishFixture::read(html + "/Books only.html");
    // The frameset must not link to pages that were never written.
    for (const QString &target : relativeTargets(frameset))
        QVERIFY2(QFileInfo::exists(html + "/" + target), qPrintable(target));
    QVERIFY(PublishFixture::read(html + "/Books only/Topics.html").contains("Empty book"));
    const ToolResult check = runTool("qpdf", {"--check", f.site() + "/1/Documentation/pdf/Books only.pdf"});
    // The PDF is checked only when qpdf is present; this test has no skip.
    if (check.found)
        QCOMPARE(check.exitCode, 0);
}

void TestDocumentPublisher::limitedOrMissingDocumentWritesNothing()
{
    GuideFixture f;
    // One uid matches no document, the other a document without a content file. The guide itself
    // is not listed, so nothing is written at all.
    f.settings->LimitDocuments = {QUuid::createUuid()};
    auto *other = static_cast<TDocument *>(f.project.Documentation->Add());
    other->Title = QStringLiteral("No content file");
    f.settings->LimitDocuments << other->Uid();
    f.publish();
    QVERIFY(!QFileInfo::exists(f.base() + "/html"));
    QVERIFY(!QFileInfo::exists(f.base() + "/pdf"));
}

void TestDocumentPublisher::badMilestoneEndsTheRun()
{
    PublishFixture f;
    f.profile->Areas = {108};
    f.profile->Milestone = f.m1->Uid();
    // The topic's milestone field holds text that is not a milestone uid.
    addDocument(f, QStringLiteral("Broken"), {{QStringLiteral("Odd topic"), false, -1, QStringLiteral("version 1"), {para("x")}}});
    TPublishRun run(f.project, *f.profile);
    // Execute must throw an AppError naming the document, the topic and the bad value; if it
    // returns, the test fails.
    try {
        run.Execute(nullptr);
        QFAIL("the run went on");
    } catch (const AppError &e) {
        QVERIFY2(e.message().contains("\"Broken\"") && e.message().contains("\"Odd topic\"")
                     && e.message().contains("version 1"),
                 qPrintable(e.message()));
    }
}

void TestDocumentPublisher::textIndex()
{
    TDocTopic root;
    TDocTopic *book = root.addChild();
    book->Title = QStringLiteral("Book");
    book->IsBook = true;
    TDocTopic *a = book->addChild();
    a->Title = QStringLiteral("A");
    TDocTopic *b = root.addChild();
    b->Title = QStringLiteral("B");
    // The root adds a line of two spaces, and each level below indents two more: Book at depth 1
    // gets four, A at depth 2 six. Lines are joined with CRLF, with none after the last.
    QCOMPARE(DocumentPublisher::TextIndex(root), QStringLiteral("  \r\n    Book\r\n      A\r\n    B"));
    // The filter drops A together with its line; the book stays.
    QCOMPARE(DocumentPublisher::TextIndex(root, [](const TDocTopic &n) { return n.Title != QLatin1String("A"); }),
             QStringLiteral("  \r\n    Book\r\n    B"));
}

void TestDocumentPublisher::pdfBackground_data()
{
    QTest::addColumn<QColor>("first");
    QTest::addColumn<QColor>("second");
    QTest::addColumn<QColor>("sheet"); // the colour of the sheet's corner, outside the margins

    // The sheet takes the background colour only when both topics share it; otherwise the corner
    // stays white.
    QTest::newRow("shared colour") << QColor(255, 230, 0) << QColor(255, 230, 0) << QColor(255, 230, 0);
    QTest::newRow("different colours") << QColor(255, 230, 0) << QColor(0, 120, 255) << QColor(Qt::white);
    // Invalid colours mean no background at all.
    QTest::newRow("none") << QColor() << QColor() << QColor(Qt::white);
}

void TestDocumentPublisher::pdfBackground()
{
    QFETCH(QColor, first);
    QFETCH(QColor, second);
    QFETCH(QColor, sheet);
    PublishFixture f;
    f.profile->Areas = {108};
    f.profile->Milestone = f.m1->Uid();
    f.profile->SettingsAs<TDocumentsPublishSettings>(108)->PublishTypes =
        TDocumentsPublishSettings::ptPdf | TDocumentsPublishSettings::ptWord;
    Topic one{QStringLiteral("One"), false, -1, {}, {para(QStringLiteral("FIRST"))}};
    one.background.color = first;
    Topic two{QStringLiteral("Two"), false, -1, {}, {para(QStringLiteral("SECOND"))}};
    two.background.color = second;
    addDocument(f, QStringLiteral("Backdrop"), {one, two});
    TPublishRun run(f.project, *f.profile);
    QCOMPARE(run.Execute(nullptr), TPublishRun::rsPublished);

    // The RTF carries the same background as the document's.
    const QString rtf = PublishFixture::read(f.site() + QStringLiteral("/1/Documentation/doc/Backdrop.rtf"));
    // fillColor appears in the RTF exactly when the PDF sheet is expected to be coloured, that is
    // when sheet is not white.
    QCOMPARE(rtf.contains(QLatin1String("{\\sn fillColor}")), sheet != QColor(Qt::white));

    const QString pdf = f.site() + QStringLiteral("/1/Documentation/pdf/Backdrop.pdf");
    QTemporaryDir dir;
    // Renders only page 1 at 20 dpi; -singlefile names the output page.png without a page-number
    // suffix.
    const ToolResult ppm = runTool("pdftoppm", {"-png", "-r", "20", "-f", "1", "-l", "1", "-singlefile", pdf,
                                                dir.filePath("page")});
    if (!ppm.found)
        QSKIP("pdftoppm is not installed");
    const QImage page(dir.filePath("page.png"));
    QVERIFY(!page.isNull());
    // Pixel (1,1) lies outside the margins. The tolerance of 8 per channel allows for small colour
    // shifts when rendering.
    const QColor corner = page.pixelColor(1, 1);
    QVERIFY2(std::abs(corner.red() - sheet.red()) < 8 && std::abs(corner.green() - sheet.green()) < 8
                 && std::abs(corner.blue() - sheet.blue()) < 8,
             qPrintable(corner.name()));
}

void TestDocumentPublisher::screenshots()
{
    GuideFixture f;
    f.publish();
    // The images are written under the build folder for people to look at; nothing compares them.
    const QString shots = QStringLiteral(TW_BINARY_DIR "/screenshots");
    QDir().mkpath(shots);
    const ToolResult ppm = runTool("pdftoppm", {"-png", "-r", "80", "-f", "1", "-l", "1", "-singlefile", f.pdf(),
                                                shots + "/docpublish_pdf_page1"});
    if (ppm.found)
        QVERIFY(QFileInfo::exists(shots + "/docpublish_pdf_page1.png"));
    const QString chromium = QStandardPaths::findExecutable("chromium");
    if (chromium.isEmpty())
        QSKIP("chromium is not installed");
    QTemporaryDir profileDir;
    QProcess shot;
    // A fresh user-data-dir keeps the headless run apart from any existing browser profile; the
    // frameset is opened as a file URL.
    shot.start(chromium, {"--headless", "--no-sandbox", "--disable-gpu", "--no-first-run", "--hide-scrollbars",
                          "--user-data-dir=" + profileDir.path(), "--window-size=1100,800",
                          "--screenshot=" + shots + "/docpublish_website.png",
                          QUrl::fromLocalFile(f.base() + "/html/User Guide.html").toString()});
    QVERIFY(shot.waitForFinished(120000));
    QVERIFY(QFileInfo::exists(shots + "/docpublish_website.png"));
}

QTEST_MAIN(TestDocumentPublisher)
#include "tst_documentpublisher.moc"
