// The PDF writer layer, checked with independent readers: qpdf (command line and
// library, for reading only) and poppler's pdfinfo, pdftotext and pdfimages.
#include "AppError.h"
#include "PdfPageSizes.h"
#include "PdfWriter.h"
#include "SamplePdf.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <functional>

namespace {

struct ToolRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts the program and waits up to 60 seconds. If the program cannot be started or does not
// finish in time, the result keeps exitCode -1, has no output, and carries QProcess's error text
// in err. After a crash, exitCode is also -1, but the output that was captured is still returned.
// Both streams are decoded as UTF-8.
ToolRun run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    ToolRun r;
    if (!p.waitForFinished(60000)) {
        r.err = p.errorString();
        return r;
    }
    // A crash reports -1 instead of whatever exit code QProcess holds, so a crashed tool never
    // looks like success (0).
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Looks the name up on PATH. REQUIRE_TOOL uses it to skip a whole test; uriLinkFilter uses it to
// leave out only its optional geometry checks.
bool hasTool(const QString &name) { return !QStandardPaths::findExecutable(name).isEmpty(); }

// QSKIP returns from the running test function, so the macro must appear directly in a test slot.
// The name must be a string literal, because it is pasted next to the message literal and inside
// QStringLiteral. The do/while(0) wrapper makes the macro act as one statement after an if.
#define REQUIRE_TOOL(name)                                                                                            \
    do {                                                                                                              \
        if (!hasTool(QStringLiteral(name)))                                                                           \
            QSKIP(name " is not installed (Debian packages poppler-utils, qpdf)");                                   \
    } while (0)

// "Key:   value" lines of pdfinfo.
QMap<QString, QString> pdfInfo(const QString &file, const QStringList &extra = {})
{
    QMap<QString, QString> fields;
    // Extra options go before the file name, for example "-upw reader" to open a protected file.
    // If pdfinfo fails, nothing parses and the map is empty.
    const ToolRun r = run(QStringLiteral("pdfinfo"), extra + QStringList{file});
    for (const QString &line : r.out.split(QLatin1Char('\n'))) {
        // The split happens at the first colon only, so values that contain colons (ISO times,
        // links) stay whole. Lines with no colon, or one at position 0, are skipped. A repeated
        // key keeps its last value, because QMap::insert replaces.
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0)
            fields.insert(line.left(colon), line.mid(colon + 1).trimmed());
    }
    return fields;
}

using DrawFn = std::function<void(PdfWriter &)>;

// Runs the writer's begin, draw, finish sequence on a single file. Without a draw function, the
// page gets "Hello" at (100, 100), so every file has at least one text object.
void writePdf(const QString &file, const PdfOptions &options, const DrawFn &draw = {})
{
    PdfWriter writer(options);
    writer.begin(file);
    if (draw)
        draw(writer);
    else
        writer.canvas().drawText(100, 100, QStringLiteral("Hello"));
    writer.finish();
}

// A rich-text paragraph with one link, drawn at (50, 50).
void drawLinkParagraph(PdfWriter &writer, const QString &href)
{
    QTextDocument doc;
    // Lays the text out against the writer's own paint device, so the font metrics and line breaks
    // match what is painted into the PDF. The link boxes checked later depend on that layout.
    doc.documentLayout()->setPaintDevice(writer.canvas().device());
    // The href is HTML-escaped so that quotes or ampersands in it cannot end the attribute early.
    doc.setHtml(QStringLiteral("<p>Before <a href=\"%1\">linked words</a> after.</p>").arg(href.toHtmlEscaped()));
    doc.setTextWidth(500);
    // save/translate/restore confines the (50, 50) offset to this paragraph, so later drawing on
    // the same canvas is not shifted.
    writer.canvas().save();
    writer.canvas().translate(50, 50);
    doc.drawContents(&writer.canvas());
    writer.canvas().restore();
}

// One link annotation as read back from the file. uri stays empty for non-URI links. goToPage
// stays -1 when no destination page is found. goToTop is the fourth element of an explicit
// destination array, which for an /XYZ destination is the top coordinate in points.
struct Annotation
{
    QRectF rect; // PDF points
    QString uri;
    int goToPage = -1; // 0-based
    qreal goToTop = 0;
};

// Link annotations of one page, read with the qpdf library.
QList<Annotation> linkAnnotations(const QString &file, int pageIndex, const QString &password = {})
{
    QPDF pdf;
    // An empty password passes nullptr, so unprotected files open without one. The same call reads
    // encrypted files when given the user password.
    pdf.processFile(file.toLocal8Bit().constData(), password.isEmpty() ? nullptr : password.toUtf8().constData());
    std::vector<QPDFObjectHandle> pages = pdf.getAllPages();
    QList<Annotation> result;
    // std::vector::at throws if pageIndex is past the last page. A page without /Annots gives an
    // empty result, because the loop checks isArray on every pass.
    QPDFObjectHandle annots = pages.at(size_t(pageIndex)).getKey("/Annots");
    for (int i = 0; annots.isArray() && i < annots.getArrayNItems(); ++i) {
        QPDFObjectHandle a = annots.getArrayItem(i);
        // Only /Link annotations count; other subtypes on the page are ignored.
        if (a.getKey("/Subtype").getName() != "/Link")
            continue;
        Annotation an;
        const auto r = a.getKey("/Rect").getArrayAsRectangle();
        // normalized() gives positive width and height whichever corner order the file stores.
        an.rect = QRectF(QPointF(r.llx, r.lly), QPointF(r.urx, r.ury)).normalized();
        QPDFObjectHandle action = a.getKey("/A");
        QPDFObjectHandle dest = a.getKey("/Dest");
        // A /URI action fills uri. A /GoTo action replaces any direct /Dest with its /D, so both
        // ways of expressing an internal target end up in the same array check below.
        if (action.isDictionary() && action.getKey("/S").getName() == "/URI")
            an.uri = QString::fromStdString(action.getKey("/URI").getUTF8Value());
        if (action.isDictionary() && action.getKey("/S").getName() == "/GoTo")
            dest = action.getKey("/D");
        if (dest.isArray()) {
            // The destination's first element is a page reference, matched by object identity
            // against every page. A named destination is not an array, so it leaves goToPage at
            // -1.
            for (size_t p = 0; p < pages.size(); ++p) {
                if (pages[p].getObjGen() == dest.getArrayItem(0).getObjGen())
                    an.goToPage = int(p);
            }
            an.goToTop = dest.getArrayItem(3).getNumericValue();
        }
        result.append(an);
    }
    return result;
}

// Word boxes from pdftotext -bbox, in PDF points with the origin at the bottom left.
QList<QPair<QString, QRectF>> wordBoxes(const QString &file, int pageIndex)
{
    // -f and -l take 1-based page numbers, so pageIndex 0 reads page 1. "-" sends the bbox HTML to
    // standard output.
    const ToolRun r = run(QStringLiteral("pdftotext"),
                          {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(pageIndex + 1),
                           QStringLiteral("-l"), QString::number(pageIndex + 1), file, QStringLiteral("-")});
    const QRegularExpression page(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\""));
    // pdftotext measures y downward from the top, so each y is flipped against the page height.
    // Example: height 842, yMin 100, yMax 112 gives a rect from y 730 to 742. The rect's top() is
    // then the smaller y, which is the word's lower edge in PDF space. If no page element matches,
    // height is 0 and all y values come out negative.
    const qreal height = page.match(r.out).captured(2).toDouble();
    const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<QPair<QString, QRectF>> words;
    for (auto it = word.globalMatch(r.out); it.hasNext();) {
        const auto m = it.next();
        words.append({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), height - m.captured(4).toDouble()),
                                            QPointF(m.captured(3).toDouble(), height - m.captured(2).toDouble()))});
    }
    return words;
}

// Returns the first word whose text equals `text` exactly, so case matters ("details" and
// "Details" differ). If no word matches, it returns a null QRectF, whose center is (0, 0).
QRectF wordBox(const QList<QPair<QString, QRectF>> &words, const QString &text)
{
    for (const auto &w : words) {
        if (w.first == text)
            return w.second;
    }
    return QRectF();
}

} // namespace

// Qt Test calls init() before each test function and before each data row, so every run gets a
// new, empty temporary folder. That is why file names can repeat across tests, and why the folder
// listings in the keep-old-file tests see only that test's files.
class TestPdfWriter : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void sampleIsValidAndDescribed();
    void sampleTextInOrder();
    void sampleOutlineTargets();
    void sampleLinksSitOverTheirText();
    void documentInformation();
    void uriLinkFilter_data();
    void uriLinkFilter();
    void ownLinks();
    void viewerSettings_data();
    void viewerSettings();
    void compression_data();
    void compression();
    void picturesAsJpeg();
    void protection_data();
    void protection();
    void emptyOwnerPasswordDoesNotUnlock();
    void pageSizes_data();
    void pageSizes();
    void pageSizeNames();
    void unwritableFolder();
    void failedFinishKeepsOldFile();
    void abortKeepsOldFile();

private:
    // Builds a full path inside the current temporary folder. It is only valid after init() has
    // run.
    QString path(const QString &name) const { return m_dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestPdfWriter::init()
{
    // Replacing the pointer destroys the previous QTemporaryDir, which deletes its folder and the
    // files from the earlier test.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestPdfWriter::sampleIsValidAndDescribed()
{
    REQUIRE_TOOL("qpdf");
    REQUIRE_TOOL("pdfinfo");
    const QString file = path(QStringLiteral("sample.pdf"));
    // The sample writer reports trouble by throwing; qpdf --check then judges the file's
    // structure. Its output is printed if the check fails.
    WriteSamplePdf(file, SamplePdfOptions());

    const ToolRun check = run(QStringLiteral("qpdf"), {QStringLiteral("--check"), file});
    QVERIFY2(check.exitCode == 0, qPrintable(check.out + check.err));

    const auto info = pdfInfo(file);
    QCOMPARE(info.value(QStringLiteral("Title")), QStringLiteral("Tarnwell PDF sample"));
    QCOMPARE(info.value(QStringLiteral("Author")), QStringLiteral("Sample Author"));
    QCOMPARE(info.value(QStringLiteral("Creator")), QStringLiteral("Tarnwell PDF sample tool"));
    QCOMPARE(info.value(QStringLiteral("Pages")), QStringLiteral("2"));
    // 595 x 842 points is A4 in portrait.
    QCOMPARE(info.value(QStringLiteral("Page size")), QStringLiteral("595 x 842 pts (A4)"));
    QCOMPARE(info.value(QStringLiteral("Encrypted")), QStringLiteral("no"));

    // Fonts travel with the file.
    const ToolRun fonts = run(QStringLiteral("pdffonts"), {file});
    // pdffonts is optional. If it is missing, run() returns -1 and the font check is skipped
    // rather than failed.
    if (fonts.exitCode == 0) {
        // mid(2) drops pdffonts' header line and its dashed separator. Each remaining row must
        // read "yes" in the emb column, followed by the sub and uni flags, then the object number
        // and generation.
        const QStringList rows = fonts.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
        QVERIFY(!rows.isEmpty());
        for (const QString &row : rows)
            QVERIFY2(row.contains(QRegularExpression(QStringLiteral("\\syes\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+$"))), qPrintable(row));
    }
}

void TestPdfWriter::sampleTextInOrder()
{
    REQUIRE_TOOL("pdftotext");
    const QString file = path(QStringLiteral("sample.pdf"));
    WriteSamplePdf(file, SamplePdfOptions());
    const ToolRun text = run(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    QCOMPARE(text.exitCode, 0);
    const QStringList expected{
        QStringLiteral("Tarnwell PDF sample"), QStringLiteral("Framed paragraph"), QStringLiteral("A table"),
        QStringLiteral("Task list editor"),    QStringLiteral("Document publishing"), QStringLiteral("A picture"),
        QStringLiteral("Visit the example site"), QStringLiteral("\fDetails"), QStringLiteral("Last line of the sample."),
    };
    qsizetype at = 0;
    // Each search starts just after the previous match, so the pieces must appear in this order.
    // "\f" is pdftotext's page break, so "Details" must be the first text on page 2.
    for (const QString &piece : expected) {
        const qsizetype found = text.out.indexOf(piece, at);
        QVERIFY2(found >= 0, qPrintable(QStringLiteral("\"%1\" missing or out of order in:\n%2").arg(piece, text.out)));
        at = found + piece.size();
    }
}

void TestPdfWriter::sampleOutlineTargets()
{
    REQUIRE_TOOL("qpdf");
    REQUIRE_TOOL("pdftotext");
    const QString file = path(QStringLiteral("sample.pdf"));
    WriteSamplePdf(file, SamplePdfOptions());
    // --json-key=outlines limits qpdf's JSON to the outline tree. Each entry carries title,
    // destpageposfrom1 (1-based page), dest (the destination array) and kids.
    const ToolRun json = run(QStringLiteral("qpdf"), {QStringLiteral("--json"), QStringLiteral("--json-key=outlines"), file});
    QCOMPARE(json.exitCode, 0);
    const QJsonArray top = QJsonDocument::fromJson(json.out.toUtf8()).object().value(QStringLiteral("outlines")).toArray();

    // Title, page (from 1) and the heading the entry must land on.
    struct Entry
    {
        QString title;
        int page;
        QStringList kids;
    };
    const QList<Entry> expected{
        {QStringLiteral("Tarnwell PDF sample"), 1, {QStringLiteral("A table"), QStringLiteral("A picture"), QStringLiteral("Links")}},
        {QStringLiteral("Details"), 2, {QStringLiteral("Notes")}},
    };
    QCOMPARE(top.size(), expected.size());
    const auto page1 = wordBoxes(file, 0);
    const auto page2 = wordBoxes(file, 1);
    // Checks one outline entry: its title, its page, and its destination top. The top is compared
    // with the last word of the title; for "A table" that is "table".
    const auto checkTarget = [&](const QJsonObject &entry, int page, const QString &title) {
        QCOMPARE(entry.value(QStringLiteral("title")).toString(), title);
        QCOMPARE(entry.value(QStringLiteral("destpageposfrom1")).toInt(), page);
        // The entry scrolls to the top of its heading: the target lies just above the
        // heading's first word.
        const qreal targetTop = entry.value(QStringLiteral("dest")).toArray().at(3).toDouble();
        const QRectF heading = wordBox(page == 1 ? page1 : page2, title.section(QLatin1Char(' '), -1));
        QVERIFY2(!heading.isNull(), qPrintable(title));
        // heading.top() is the word's lower edge in PDF space (see wordBoxes). The target must
        // therefore sit at or above that edge, and less than 30 points above it.
        QVERIFY2(targetTop >= heading.top() && targetTop - heading.top() < 30,
                 qPrintable(QStringLiteral("%1: target %2, heading top %3").arg(title).arg(targetTop).arg(heading.top())));
    };
    for (int i = 0; i < expected.size(); ++i) {
        const QJsonObject entry = top.at(i).toObject();
        checkTarget(entry, expected[i].page, expected[i].title);
        const QJsonArray kids = entry.value(QStringLiteral("kids")).toArray();
        QCOMPARE(kids.size(), expected[i].kids.size());
        for (int k = 0; k < kids.size(); ++k)
            checkTarget(kids.at(k).toObject(), expected[i].page, expected[i].kids[k]);
    }

    // The first entry opens expanded (positive count), the second collapsed.
    QPDF pdf;
    pdf.processFile(file.toLocal8Bit().constData());
    QPDFObjectHandle outlines = pdf.getRoot().getKey("/Outlines");
    // The root /Count is the number of visible entries: 2 top-level entries plus the 3 children of
    // the expanded first entry make 5. The collapsed second entry has one hidden child, so its
    // count is -1.
    QCOMPARE(outlines.getKey("/Count").getIntValue(), 5);
    QCOMPARE(outlines.getKey("/First").getKey("/Count").getIntValue(), 3);
    QCOMPARE(outlines.getKey("/Last").getKey("/Count").getIntValue(), -1);
    // /UseOutlines makes viewers open with the outline pane shown.
    QCOMPARE(QString::fromStdString(pdf.getRoot().getKey("/PageMode").getName()), QStringLiteral("/UseOutlines"));
}

void TestPdfWriter::sampleLinksSitOverTheirText()
{
    REQUIRE_TOOL("pdftotext");
    const QString file = path(QStringLiteral("sample.pdf"));
    WriteSamplePdf(file, SamplePdfOptions());
    // This reads with the qpdf library, so only pdftotext is needed as a tool. The sample's first
    // page has exactly two links.
    const auto annots = linkAnnotations(file, 0);
    QCOMPARE(annots.size(), 2);
    const auto words = wordBoxes(file, 0);

    // The two links may come in either order, so the web link is the one with a URI and the
    // internal link is the other.
    const Annotation &web = annots.at(0).uri.isEmpty() ? annots.at(1) : annots.at(0);
    const Annotation &internal = annots.at(0).uri.isEmpty() ? annots.at(0) : annots.at(1);
    QCOMPARE(web.uri, QStringLiteral("https://www.example.org/tarnwell"));
    for (const QString &w : {QStringLiteral("example"), QStringLiteral("site")})
        QVERIFY2(web.rect.contains(wordBox(words, w).center()), qPrintable(w));
    // "Visit" lies just outside the web link, so the box must cover only the linked words and not
    // the whole line.
    QVERIFY(!web.rect.contains(wordBox(words, QStringLiteral("Visit")).center()));

    QCOMPARE(internal.goToPage, 1);
    // Lowercase "details" is the link text on page 1. The capitalised heading it points to sits on
    // page 2, at index 1.
    QVERIFY(internal.rect.contains(wordBox(words, QStringLiteral("details")).center()));
    const QRectF details = wordBox(wordBoxes(file, 1), QStringLiteral("Details"));
    QVERIFY(internal.goToTop >= details.top() && internal.goToTop - details.top() < 30);
}

void TestPdfWriter::documentInformation()
{
    REQUIRE_TOOL("pdfinfo");
    PdfOptions options;
    // The non-ASCII title checks that text strings keep characters beyond Latin-1. The creator
    // checks that commas and colons survive.
    options.info.title = QStringLiteral("Spécification Ω");
    options.info.author = QStringLiteral("Ann Author");
    options.info.subject = QStringLiteral("A subject");
    options.info.keywords = QStringLiteral("alpha, beta");
    options.info.creator = QStringLiteral("Tarnwell, https://example.org");
    // 2 * 3600 seconds is the +02 offset that pdfinfo's -isodates output must echo.
    options.info.creationDate = QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9), QTimeZone(2 * 3600));
    const QString file = path(QStringLiteral("info.pdf"));
    writePdf(file, options);
    const auto info = pdfInfo(file, {QStringLiteral("-isodates")});
    QCOMPARE(info.value(QStringLiteral("Title")), options.info.title);
    QCOMPARE(info.value(QStringLiteral("Author")), options.info.author);
    QCOMPARE(info.value(QStringLiteral("Subject")), options.info.subject);
    QCOMPARE(info.value(QStringLiteral("Keywords")), options.info.keywords);
    QCOMPARE(info.value(QStringLiteral("Creator")), options.info.creator);
    QCOMPARE(info.value(QStringLiteral("CreationDate")), QStringLiteral("2024-05-06T07:08:09+02"));

    // Empty texts are left out.
    writePdf(file, PdfOptions());
    const auto bare = pdfInfo(file);
    QVERIFY(!bare.contains(QStringLiteral("Author")));
    QVERIFY(!bare.contains(QStringLiteral("Keywords")));
    QVERIFY(bare.contains(QStringLiteral("CreationDate")));
}

void TestPdfWriter::uriLinkFilter_data()
{
    QTest::addColumn<QString>("href");
    // decision -1 installs no filter; any other value is cast to PdfLink::Kind and returned for
    // every link.
    QTest::addColumn<int>("decision"); // PdfLink::Kind, or -1 for no filter
    QTest::addColumn<QString>("expectedUri");
    QTest::addColumn<int>("expectedGoTo");

    QTest::newRow("no filter keeps") << "https://example.org/a?b=c" << -1 << "https://example.org/a?b=c" << -1;
    QTest::newRow("filter keeps") << "mailto:someone@example.org" << int(PdfLink::lkUri) << "mailto:someone@example.org" << -1;
    QTest::newRow("internal removed") << "page://12" << int(PdfLink::lkRemove) << "" << -1;
    // The filter always sets targetPage 1 (0-based), so a GoTo decision lands on page 2. That page
    // exists only because the test calls newPage().
    QTest::newRow("internal to page 2") << "page://12" << int(PdfLink::lkGoTo) << "" << 1;
}

void TestPdfWriter::uriLinkFilter()
{
    QFETCH(QString, href);
    QFETCH(int, decision);
    QFETCH(QString, expectedUri);
    QFETCH(int, expectedGoTo);

    PdfWriter writer;
    const QString file = path(QStringLiteral("links.pdf"));
    writer.begin(file);
    drawLinkParagraph(writer, href);
    writer.newPage();
    QString seen;
    if (decision >= 0) {
        // The filter is installed after drawing but before finish(). The test expects links
        // collected while drawing to be passed through the filter during finish(). seen is
        // captured by reference, so it records the last link's href.
        writer.setUriLinkFilter([&](const PdfLink &link) {
            seen = link.uri;
            PdfLink d = link;
            d.kind = PdfLink::Kind(decision);
            d.targetPage = 1;
            return d;
        });
    }
    writer.finish();
    // The filter must receive the href exactly as written in the HTML, with no resolving or
    // encoding.
    if (decision >= 0)
        QCOMPARE(seen, href);

    const auto annots = linkAnnotations(file, 0);
    // The only row with no URI and no GoTo is the removal case, which must leave no annotation at
    // all.
    if (expectedUri.isEmpty() && expectedGoTo < 0) {
        QVERIFY(annots.isEmpty());
        return;
    }
    QCOMPARE(annots.size(), 1);
    QCOMPARE(annots[0].uri, expectedUri);
    QCOMPARE(annots[0].goToPage, expectedGoTo);
    // The geometry check is optional here: without pdftotext, only the link kind and target are
    // compared.
    if (hasTool(QStringLiteral("pdftotext"))) {
        const auto words = wordBoxes(file, 0);
        QVERIFY(annots[0].rect.contains(wordBox(words, QStringLiteral("linked")).center()));
        QVERIFY(annots[0].rect.contains(wordBox(words, QStringLiteral("words")).center()));
    }
}

void TestPdfWriter::ownLinks()
{
    // Links placed by the caller, in canvas pixels: 96 pixels are one inch.
    PdfWriter writer;
    const QString file = path(QStringLiteral("own.pdf"));
    writer.begin(file);
    writer.newPage();
    // The link is placed on page 0 at pixel rect (96, 96, 192, 48). At 72/96 that becomes x from
    // 72 to 216 and y from 72 to 108 points from the top. On an 842-point page, y flips to
    // 734–770, as the first comparison below spells out.
    writer.addLink(PdfLink::uriLink(0, QRectF(96, 96, 192, 48), QStringLiteral("https://example.org/ä b")));
    // The target top of 96 pixels becomes 72 points, flipped to 842 - 72 = 770.
    writer.addLink(PdfLink::goToLink(0, QRectF(96, 192, 96, 96), 1, 96));
    // A link on the second page back to the top of the first: a top of 0 pixels flips to 842.
    writer.addLink(PdfLink::goToLink(1, QRectF(0, 0, 10, 10), 0, 0));
    writer.finish();

    const auto first = linkAnnotations(file, 0);
    QCOMPARE(first.size(), 2);
    // Non-ASCII characters and spaces in the URI are expected percent-encoded as UTF-8 bytes, so
    // "ä" becomes %C3%A4 and the space becomes %20.
    QCOMPARE(first[0].uri, QStringLiteral("https://example.org/%C3%A4%20b"));
    QCOMPARE(first[0].rect, QRectF(QPointF(72, 842 - 72 - 36), QPointF(216, 842 - 72)));
    QCOMPARE(first[1].goToPage, 1);
    QCOMPARE(first[1].goToTop, 842.0 - 72);
    QCOMPARE(first[1].rect, QRectF(QPointF(72, 842 - 216), QPointF(144, 842 - 144)));
    const auto second = linkAnnotations(file, 1);
    QCOMPARE(second.size(), 1);
    QCOMPARE(second[0].goToPage, 0);
    QCOMPARE(second[0].goToTop, 842.0);
}

void TestPdfWriter::viewerSettings_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("prefs");
    QTest::addColumn<QString>("expectedMode");
    QTest::addColumn<QStringList>("expectedPrefs");

    QTest::newRow("defaults") << int(pmNone) << 0 << "/UseNone" << QStringList();
    QTest::newRow("outlines, hide tool bar") << int(pmOutlines) << int(vpHideToolBar) << "/UseOutlines"
                                             << QStringList{QStringLiteral("/HideToolbar")};
    QTest::newRow("thumbnails, menu bar and window UI")
        << int(pmThumbnails) << int(vpHideMenuBar | vpHideWindowUI) << "/UseThumbs"
        << QStringList{QStringLiteral("/HideMenubar"), QStringLiteral("/HideWindowUI")};
    // 0x1f sets all five preference flags at once. Each expected list is in sorted order because
    // the test sorts the keys it reads.
    QTest::newRow("full screen, all five") << int(pmFullScreen) << 0x1f << "/FullScreen"
                                           << QStringList{QStringLiteral("/CenterWindow"), QStringLiteral("/FitWindow"),
                                                          QStringLiteral("/HideMenubar"), QStringLiteral("/HideToolbar"),
                                                          QStringLiteral("/HideWindowUI")};
}

void TestPdfWriter::viewerSettings()
{
    QFETCH(int, mode);
    QFETCH(int, prefs);
    QFETCH(QString, expectedMode);
    QFETCH(QStringList, expectedPrefs);

    PdfOptions options;
    options.pageMode = PdfPageMode(mode);
    // Mode and flags travel through the data table as plain ints and are converted back here.
    options.viewerPreferences = PdfViewerPreferences::fromInt(prefs);
    const QString file = path(QStringLiteral("viewer.pdf"));
    writePdf(file, options);

    QPDF pdf;
    pdf.processFile(file.toLocal8Bit().constData());
    QPDFObjectHandle root = pdf.getRoot();
    QCOMPARE(QString::fromStdString(root.getKey("/PageMode").getName()), expectedMode);
    QPDFObjectHandle vp = root.getKey("/ViewerPreferences");
    QStringList keys;
    // No /ViewerPreferences dictionary reads as an empty list, which is what the defaults row
    // expects. Every key that is present must be true.
    if (vp.isDictionary()) {
        for (const std::string &key : vp.getKeys()) {
            QVERIFY(vp.getKey(key).getBoolValue());
            keys.append(QString::fromStdString(key));
        }
    }
    keys.sort();
    QCOMPARE(keys, expectedPrefs);
}

void TestPdfWriter::compression_data()
{
    QTest::addColumn<bool>("compress");
    QTest::newRow("compressed") << true;
    QTest::newRow("uncompressed") << false;
}

void TestPdfWriter::compression()
{
    REQUIRE_TOOL("qpdf");
    REQUIRE_TOOL("pdftotext");
    QFETCH(bool, compress);
    PdfOptions options = SamplePdfOptions();
    options.compress = compress;
    const QString file = path(QStringLiteral("compress.pdf"));
    WriteSamplePdf(file, options);

    // Both variants must pass qpdf's structure check and still yield the last line of text.
    QCOMPARE(run(QStringLiteral("qpdf"), {QStringLiteral("--check"), file}).exitCode, 0);
    QVERIFY(run(QStringLiteral("pdftotext"), {file, QStringLiteral("-")}).out.contains(QStringLiteral("Last line of the sample.")));

    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // /FlateDecode appears only when compression is on. " Tf", the font-selection operator, is
    // visible in the raw bytes only when content streams are stored uncompressed.
    QCOMPARE(bytes.contains("/FlateDecode"), compress);
    // The page's drawing operators are readable only when nothing is compressed.
    QCOMPARE(bytes.contains(" Tf"), !compress);
    // Pictures are JPEG either way.
    QVERIFY(bytes.contains("/DCTDecode"));
}

void TestPdfWriter::picturesAsJpeg()
{
    REQUIRE_TOOL("pdfimages");
    QImage noise(200, 200, QImage::Format_RGB32);
    // The fixed seed gives the same noise on every run. Noise compresses badly, so the JPEG
    // quality setting shows clearly in the stored size.
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, random.generate() | 0xff000000u);
    QImage translucent(50, 50, QImage::Format_ARGB32);
    // Alpha 128 makes this picture half transparent, which is what produces a separate soft mask
    // image.
    translucent.fill(QColor(255, 0, 0, 128));

    const auto pictureSizes = [&](int quality) {
        PdfOptions options;
        options.jpegQuality = quality;
        // The quality is part of the file name, so each run of the lambda writes its own file.
        const QString file = path(QStringLiteral("pictures%1.pdf").arg(quality));
        writePdf(file, options, [&](PdfWriter &w) {
            w.canvas().drawImage(QPoint(50, 50), noise);
            w.canvas().drawImage(QPoint(300, 50), translucent);
        });
        // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
        const ToolRun list = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file});
        QMap<QString, QString> encodings;
        qint64 noiseBytes = 0;
        // mid(2) skips pdfimages' header and separator lines. Rows with fewer than 15 columns,
        // such as the trailing empty line, are ignored.
        for (const QString &line : list.out.split(QLatin1Char('\n')).mid(2)) {
            const QStringList c = line.simplified().split(QLatin1Char(' '));
            if (c.size() < 15)
                continue;
            // Entries are keyed by type and width, for example "image 200" or "smask 50", and hold
            // the enc column.
            encodings.insert(c[2] + QLatin1Char(' ') + c[3], c[8]);
            if (c[3] == QLatin1String("200")) {
                const QString size = c[14];
                // The size column ends in a unit letter. K multiplies by 1024 and any other unit
                // is taken as bytes, so "12.5K" becomes 12800. Width 200 picks out the noise
                // picture.
                noiseBytes = qint64(size.chopped(1).toDouble() * (size.endsWith(QLatin1Char('K')) ? 1024 : 1));
            }
        }
        return std::make_pair(encodings, noiseBytes);
    };
    const auto [low, lowBytes] = pictureSizes(10);
    const auto [high, highBytes] = pictureSizes(100);
    QCOMPARE(low.value(QStringLiteral("image 200")), QStringLiteral("jpeg"));
    QCOMPARE(low.value(QStringLiteral("image 50")), QStringLiteral("jpeg"));
    // The transparency mask stays lossless.
    QCOMPARE(low.value(QStringLiteral("smask 50")), QStringLiteral("image"));
    QCOMPARE(high.value(QStringLiteral("image 200")), QStringLiteral("jpeg"));
    // At quality 10, the noise picture must be under half its size at quality 100.
    QVERIFY2(lowBytes > 0 && lowBytes * 2 < highBytes, qPrintable(QStringLiteral("%1 vs %2").arg(lowBytes).arg(highBytes)));
}

void TestPdfWriter::protection_data()
{
    QTest::addColumn<int>("permissions");
    // A row checks only the lines it lists. Lines it leaves out, such as "modify forms" in the
    // print row, are not compared.
    QTest::addColumn<QStringList>("allowed");    // qpdf --show-encryption lines expected "allowed"
    QTest::addColumn<QStringList>("notAllowed"); // ... expected "not allowed"
    const QString print = QStringLiteral("print high resolution");
    const QString extract = QStringLiteral("extract for any purpose");
    const QString assemble = QStringLiteral("modify document assembly");
    const QString other = QStringLiteral("modify other");
    const QString annotations = QStringLiteral("modify annotations");
    const QString forms = QStringLiteral("modify forms");

    QTest::newRow("none") << 0 << QStringList() << QStringList{print, extract, assemble, other, annotations, forms};
    QTest::newRow("print") << int(ppPrint) << QStringList{print} << QStringList{extract, assemble, other, annotations};
    QTest::newRow("modify structure") << int(ppModifyStructure) << QStringList{assemble, other}
                                      << QStringList{print, extract, annotations};
    QTest::newRow("copy content") << int(ppCopyContent) << QStringList{extract} << QStringList{print, assemble, annotations};
    QTest::newRow("modify annotations") << int(ppModifyAnnotations) << QStringList{annotations, forms}
                                        << QStringList{print, extract, assemble, other};
    // 0xf combines the four permission flags above.
    QTest::newRow("all four") << 0xf << QStringList{print, extract, assemble, other, annotations, forms} << QStringList();
}

void TestPdfWriter::protection()
{
    REQUIRE_TOOL("pdfinfo");
    REQUIRE_TOOL("qpdf");
    QFETCH(int, permissions);
    QFETCH(QStringList, allowed);
    QFETCH(QStringList, notAllowed);

    PdfOptions options = SamplePdfOptions();
    options.protection.enabled = true;
    options.protection.userPassword = QStringLiteral("reader");
    options.protection.ownerPassword = QStringLiteral("owner");
    options.protection.permissions = PdfPermissions::fromInt(permissions);
    const QString file = path(QStringLiteral("protected.pdf"));
    WriteSamplePdf(file, options);

    // Without a password or with a wrong one, pdfinfo must fail. This shows a user password is
    // really needed to open the file.
    QVERIFY(run(QStringLiteral("pdfinfo"), {file}).exitCode != 0);
    QVERIFY(run(QStringLiteral("pdfinfo"), {QStringLiteral("-upw"), QStringLiteral("wrong"), file}).exitCode != 0);
    const auto info = pdfInfo(file, {QStringLiteral("-upw"), QStringLiteral("reader")});
    QCOMPARE(info.value(QStringLiteral("Title")), QStringLiteral("Tarnwell PDF sample"));
    QVERIFY2(info.value(QStringLiteral("Encrypted")).contains(QStringLiteral("AES-256")),
             qPrintable(info.value(QStringLiteral("Encrypted"))));
    // The owner password must also open the file.
    QCOMPARE(pdfInfo(file, {QStringLiteral("-opw"), QStringLiteral("owner")}).value(QStringLiteral("Pages")),
             QStringLiteral("2"));

    const ToolRun check = run(QStringLiteral("qpdf"), {QStringLiteral("--check"), QStringLiteral("--password=reader"), file});
    QVERIFY2(check.exitCode == 0, qPrintable(check.out + check.err));
    const ToolRun enc =
        run(QStringLiteral("qpdf"), {QStringLiteral("--show-encryption"), QStringLiteral("--password=reader"), file});
    QCOMPARE(enc.exitCode, 0);
    // R = 6 is the security handler revision that goes with AES-256 encryption.
    QVERIFY(enc.out.contains(QStringLiteral("R = 6")));
    QVERIFY(enc.out.contains(QStringLiteral("Supplied password is user password")));
    for (const QString &what : allowed)
        QVERIFY2(enc.out.contains(what + QStringLiteral(": allowed")), qPrintable(what + "\n" + enc.out));
    for (const QString &what : notAllowed)
        QVERIFY2(enc.out.contains(what + QStringLiteral(": not allowed")), qPrintable(what + "\n" + enc.out));

    // Outline and links survive encryption.
    const auto annots = linkAnnotations(file, 0, QStringLiteral("reader"));
    QCOMPARE(annots.size(), 2);
}

void TestPdfWriter::emptyOwnerPasswordDoesNotUnlock()
{
    REQUIRE_TOOL("qpdf");
    PdfOptions options;
    options.protection.enabled = true;
    // No passwords are set. Opening without one must grant only user-level access, so copying is
    // allowed and printing is not.
    options.protection.permissions = ppCopyContent;
    const QString file = path(QStringLiteral("nopassword.pdf"));
    writePdf(file, options);
    // Opens without a password, but only as a reader with the chosen permissions.
    const ToolRun enc = run(QStringLiteral("qpdf"), {QStringLiteral("--show-encryption"), file});
    QCOMPARE(enc.exitCode, 0);
    QVERIFY2(enc.out.contains(QStringLiteral("Supplied password is user password")), qPrintable(enc.out));
    QVERIFY(enc.out.contains(QStringLiteral("print high resolution: not allowed")));
    QVERIFY(enc.out.contains(QStringLiteral("extract for any purpose: allowed")));
}

void TestPdfWriter::pageSizes_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<qreal>("widthMm"); // portrait
    QTest::addColumn<qreal>("heightMm");
    const qreal inch = 25.4;
    // The order of this table must match the writer's page size indices, 0 to 18, which
    // pageSizeNames checks at both ends. Sizes are portrait millimetres; inch sizes are converted
    // at 25.4 mm per inch.
    const struct
    {
        const char *name;
        qreal w, h;
    } sizes[] = {
        {"Letter", 8.5 * inch, 11 * inch}, {"A4", 210, 297}, {"A3", 297, 420}, {"Legal", 8.5 * inch, 14 * inch},
        {"B5", 176, 250}, {"C5", 162, 229}, {"8x11", 8 * inch, 11 * inch}, {"B4", 250, 353}, {"A5", 148, 210},
        {"Folio", 210, 330}, {"Executive", 7.25 * inch, 10.5 * inch}, {"Envelope B4", 250, 353},
        {"Envelope B5", 176, 250}, {"Envelope C6", 114, 162}, {"Envelope DL", 110, 220},
        {"Envelope Monarch", 3.875 * inch, 7.5 * inch}, {"Envelope #9", 3.875 * inch, 8.875 * inch},
        {"Envelope #10", 4.125 * inch, 9.5 * inch}, {"Envelope #11", 4.5 * inch, 10.375 * inch},
    };
    for (int i = 0; i < int(std::size(sizes)); ++i) {
        // Each size gives a portrait row and a landscape row, 38 rows in all. The index in the row
        // name keeps duplicate sizes apart, such as B4 and Envelope B4.
        QTest::addRow("%d %s portrait", i, sizes[i].name) << i << false << sizes[i].w << sizes[i].h;
        QTest::addRow("%d %s landscape", i, sizes[i].name) << i << true << sizes[i].w << sizes[i].h;
    }
}

void TestPdfWriter::pageSizes()
{
    REQUIRE_TOOL("pdfinfo");
    QFETCH(int, index);
    QFETCH(bool, landscape);
    QFETCH(qreal, widthMm);
    QFETCH(qreal, heightMm);

    PdfOptions options;
    options.pageSize = index;
    options.orientation = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    const QString file = path(QStringLiteral("size.pdf"));
    QSize canvas;
    writePdf(file, options, [&](PdfWriter &w) {
        canvas = w.pageSize();
        // The size is read before newPage(), so it is the first page's canvas size. The second
        // page lets the check below confirm that newPage() adds a page under these options.
        w.newPage();
    });

    // Landscape swaps the two sides, then millimetres become points at 72 / 25.4. For A4 portrait:
    // 210 mm gives 595.3 and 297 mm gives 841.9.
    const qreal w = (landscape ? heightMm : widthMm) * 72 / 25.4;
    const qreal h = (landscape ? widthMm : heightMm) * 72 / 25.4;
    const auto info = pdfInfo(file);
    QCOMPARE(info.value(QStringLiteral("Pages")), QStringLiteral("2"));
    const auto m = QRegularExpression(QStringLiteral("^([\\d.]+) x ([\\d.]+) pts")).match(info.value(QStringLiteral("Page size")));
    QVERIFY2(m.hasMatch(), qPrintable(info.value(QStringLiteral("Page size"))));
    // The 1.5-point tolerance allows for pdfinfo's rounding and page sizes stored as whole points.
    QVERIFY2(qAbs(m.captured(1).toDouble() - w) <= 1.5 && qAbs(m.captured(2).toDouble() - h) <= 1.5,
             qPrintable(QStringLiteral("%1, expected %2 x %3").arg(info.value(QStringLiteral("Page size"))).arg(w).arg(h)));
    // Canvas pixels at 96 per inch.
    QVERIFY(qAbs(canvas.width() - w * 96 / 72) <= 2 && qAbs(canvas.height() - h * 96 / 72) <= 2);
}

void TestPdfWriter::pageSizeNames()
{
    QCOMPARE(PdfPageSizeName(0), QStringLiteral("Letter"));
    QCOMPARE(PdfPageSizeName(6), QStringLiteral("8x11"));
    QCOMPARE(PdfPageSizeName(18), QStringLiteral("Envelope #11"));
    // Valid indices run from 0 to 18; 19 and negative values must give an empty name.
    QCOMPARE(PdfPageSizeName(19), QString());
    QCOMPARE(PdfPageSizeName(-1), QString());
    // A damaged stored index publishes on A4.
    QCOMPARE(PdfPageSize(-1).id(), QPageSize::A4);
    QCOMPARE(PdfPageSize(99).id(), QPageSize::A4);
}

void TestPdfWriter::unwritableFolder()
{
    // The parent folders do not exist, so begin() must throw before creating anything.
    const QString file = path(QStringLiteral("missing/folder/out.pdf"));
    PdfWriter writer;
    try {
        writer.begin(file);
        QFAIL("begin() accepted a missing folder");
    } catch (const AppError &e) {
        // The error message must name the file so the user can tell which output failed.
        QVERIFY2(e.message().contains(QStringLiteral("out.pdf")), qPrintable(e.message()));
    }
    QVERIFY(!writer.isActive());
    QVERIFY(!QFile::exists(file));

    // When the root folder is writable, folder permissions are not enforced, so the locked-folder
    // check would not throw and is skipped.
    if (QFileInfo(QDir::rootPath()).isWritable())
        return; // running as root: a read-only folder is still writable
    const QString locked = path(QStringLiteral("locked"));
    QVERIFY(QDir().mkpath(locked));
    // Read and execute only, with no write permission. The same writer object is reused after its
    // failed begin().
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    QVERIFY_THROWS_EXCEPTION(AppError, writer.begin(locked + QStringLiteral("/out.pdf")));
    // Write permission is restored so the temporary folder can delete this subfolder at the end.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestPdfWriter::failedFinishKeepsOldFile()
{
    const QString file = path(QStringLiteral("kept.pdf"));
    {
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("previous contents");
    }
    PdfWriter writer;
    writer.begin(file);
    // This outline entry points at page 3, which the single-page document does not have, so
    // finish() must fail.
    writer.outlines().add(QStringLiteral("Nowhere"), 3);
    try {
        writer.finish();
        QFAIL("finish() accepted an outline entry for a missing page");
    } catch (const AppError &e) {
        // The message must name both the offending entry and the output file.
        QVERIFY2(e.message().contains(QStringLiteral("Nowhere")) && e.message().contains(QStringLiteral("kept.pdf")),
                 qPrintable(e.message()));
    }
    QVERIFY(!writer.isActive());
    QFile old(file);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("previous contents"));
    // Only the old file may remain. Whatever finish() wrote before failing must not replace it or
    // be left beside it.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.pdf")});

    PdfWriter badLink;
    badLink.begin(file);
    // The second failing path: a GoTo link to page index 1 in a document with only page 0.
    badLink.addLink(PdfLink::goToLink(0, QRectF(0, 0, 5, 5), 1, 0));
    QVERIFY_THROWS_EXCEPTION(AppError, badLink.finish());
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.pdf")});
}

void TestPdfWriter::abortKeepsOldFile()
{
    const QString file = path(QStringLiteral("kept.pdf"));
    {
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("previous contents");
    }
    {
        PdfWriter writer;
        writer.begin(file);
        writer.canvas().drawText(10, 10, QStringLiteral("never finished"));
    } // destroyed unfinished
    QFile old(file);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("previous contents"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.pdf")});
}

// QTEST_MAIN supplies main() and runs every private slot. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestPdfWriter)
#include "tst_pdfwriter.moc"
