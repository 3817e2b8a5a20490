/*
 * Builds a demonstration PDF from two HTML snippets, each laid out as a QTextDocument against the
 * writer's paint device and drawn onto its own page inside a fixed margin, with one paragraph
 * given a hand-drawn frame and background. After drawing, the layout positions of headings are
 * read back to place outline entries and to turn the "#details" anchor into a jump to the second
 * page through a link filter. Optional extra pages repeat the first document. All drawing goes
 * through the writer's canvas between begin and finish.
 */
#include "SamplePdf.h"

#include "PdfWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QUrl>

#include <memory>

namespace {

constexpr int MarginMm = 20;

// One inch is 127/5 mm, so pixels = mm·res·5/127, rounded to nearest by adding 63; for 20 mm at
// 300 dpi: (30000 + 63) / 127 = 236.
int mmToPixels(int mm, int resolution) { return (mm * resolution * 5 + 63) / 127; }

// The 240×140 size matches the img width and height in the first page's HTML, so the picture is
// drawn unscaled.
QImage samplePicture()
{
    QImage image(240, 140, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, image.height());
    sky.setColorAt(0, QColor(70, 130, 200));
    sky.setColorAt(1, QColor(220, 235, 250));
    p.fillRect(image.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(250, 200, 40));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(180, 45), 25, 25);
    p.setBrush(QColor(60, 140, 70));
    p.drawPolygon(QPolygonF({QPointF(0, 140), QPointF(70, 60), QPointF(140, 140)}));
    p.setBrush(QColor(40, 110, 50));
    p.drawPolygon(QPolygonF({QPointF(90, 140), QPointF(170, 80), QPointF(240, 140)}));
    return image;
}

// drawPage finds the framed paragraph by its leading text "Framed paragraph", not by its id, so
// rewording it drops the frame; the img src must match the resource URL registered in
// makeDocument.
const char *const FirstPageHtml = R"(
<h1>Tarnwell PDF sample</h1>
<p>This page is drawn by the PDF writer layer from a rich-text document. The next
paragraph carries a border and a background that the page drawing adds itself.</p>
<p id="framed" style="margin-left:8px; margin-right:8px">Framed paragraph: published documents keep
their paragraph borders and shading when they are turned into PDF files.</p>
<h2>A table</h2>
<table border="1" cellspacing="0" cellpadding="4" width="100%" style="border-color:#404040">
<tr style="background-color:#d0dcf0"><th>Item</th><th>Status</th><th>Hours</th></tr>
<tr><td>Task list editor</td><td>Accepted</td><td align="right">12</td></tr>
<tr><td>Document publishing</td><td>In progress</td><td align="right">30</td></tr>
</table>
<h2>A picture</h2>
<p><img src="sample://picture" width="240" height="140"></p>
<h2>Links</h2>
<p>Visit <a href="https://www.example.org/tarnwell">the example site</a> or read
<a href="#details">the details on page 2</a>.</p>
)";

// The heading text "Details" is what blockTop searches for to place both the outline entry and the
// target of the "#details" link.
const char *const SecondPageHtml = R"(
<h1><a name="details"></a>Details</h1>
<p>The second page is a separate page of the same file; the outline and the internal
link of the first page go here.</p>
<h2>Notes</h2>
<p>Last line of the sample.</p>
)";

// Setting the paint device makes the layout measure text in the device's resolution, so block
// rectangles match the pixels painted; the picture is registered as a resource so the img src
// resolves.
std::unique_ptr<QTextDocument> makeDocument(const char *html, QPaintDevice *device, qreal width)
{
    auto doc = std::make_unique<QTextDocument>();
    doc->documentLayout()->setPaintDevice(device);
    doc->setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 11));
    doc->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("sample://picture")), samplePicture());
    doc->setHtml(QString::fromUtf8(html));
    doc->setTextWidth(width);
    return doc;
}

// Top of the first block whose text starts with text, in document coordinates.
qreal blockTop(const QTextDocument &doc, const QString &text)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b.text().startsWith(text))
            return doc.documentLayout()->blockBoundingRect(b).top();
    }
    // A missing heading yields 0, so its outline entry points at the top margin once the caller
    // adds margin.
    return 0;
}

QRectF blockRect(const QTextDocument &doc, const QString &text)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b.text().startsWith(text))
            return doc.documentLayout()->blockBoundingRect(b);
    }
    // A miss returns a null rect, which drawPage tests to skip the frame.
    return QRectF();
}

// Translating by origin puts document coordinates inside the margin; the frame is filled before
// drawContents so text paints over it, and save/restore keeps the translation from carrying over
// to the next page.
void drawPage(QPainter &painter, QTextDocument &doc, const QPoint &origin)
{
    painter.save();
    painter.translate(origin);
    const QRectF framed = blockRect(doc, QStringLiteral("Framed paragraph"));
    if (!framed.isNull()) {
        // The box reaches 4 px beyond the paragraph on each side, inside the paragraph's 8 px side
        // margins.
        const QRectF box = framed.adjusted(-4, -4, 4, 4);
        painter.fillRect(box, QColor(255, 245, 215));
        painter.setPen(QPen(QColor(180, 120, 20), 2));
        painter.drawRect(box);
    }
    doc.drawContents(&painter);
    painter.restore();
}

} // namespace

PdfOptions SamplePdfOptions()
{
    PdfOptions options;
    options.info.title = QStringLiteral("Tarnwell PDF sample");
    options.info.author = QStringLiteral("Sample Author");
    options.info.subject = QStringLiteral("Tarnwell PDF sample");
    options.info.creator = QStringLiteral("Tarnwell PDF sample tool");
    options.pageMode = pmOutlines;
    options.jpegQuality = 85;
    return options;
}

void WriteSamplePdf(const QString &fileName, const PdfOptions &options, int extraPages)
{
    PdfWriter writer(options);
    writer.begin(fileName);
    QPainter &canvas = writer.canvas();
    const int margin = mmToPixels(MarginMm, writer.resolution());
    const QPoint origin(margin, margin);
    // The text width leaves one margin on each side: at 300 dpi, 2 × 236 px are taken from the
    // page width.
    const qreal width = writer.pageSize().width() - 2 * margin;

    auto first = makeDocument(FirstPageHtml, canvas.device(), width);
    drawPage(canvas, *first, origin);

    // The page index returned here is reused by the link filter and the outline entries.
    const int second = writer.newPage();
    auto details = makeDocument(SecondPageHtml, canvas.device(), width);
    drawPage(canvas, *details, origin);

    // Internal anchors of the sample point at the second page; web links stay.
    const qreal detailsY = margin + blockTop(*details, QStringLiteral("Details"));
    // The filter captures the page index and y by value; any link other than "#details" is
    // returned unchanged, keeping its page and rectangle.
    writer.setUriLinkFilter([=](const PdfLink &link) {
        if (link.uri == QLatin1String("#details"))
            return PdfLink::goToLink(link.page, link.rect, second, detailsY);
        return link;
    });

    // Outline y values are margin plus the heading's top in document coordinates, matching the
    // translation drawPage applied; page 0 is the first page.
    PdfOutlineItem &top = writer.outlines().add(QStringLiteral("Tarnwell PDF sample"), 0,
                                                margin + blockTop(*first, QStringLiteral("Tarnwell PDF sample")));
    top.expanded = true;
    top.add(QStringLiteral("A table"), 0, margin + blockTop(*first, QStringLiteral("A table")));
    top.add(QStringLiteral("A picture"), 0, margin + blockTop(*first, QStringLiteral("A picture")));
    top.add(QStringLiteral("Links"), 0, margin + blockTop(*first, QStringLiteral("Links")));
    PdfOutlineItem &detailsEntry = writer.outlines().add(QStringLiteral("Details"), second, detailsY);
    detailsEntry.add(QStringLiteral("Notes"), second, margin + blockTop(*details, QStringLiteral("Notes")));

    // A negative or zero count adds nothing; each copy gets its own top-level outline entry at the
    // top margin.
    for (int i = 0; i < extraPages; ++i) {
        const int page = writer.newPage();
        drawPage(canvas, *first, origin);
        writer.outlines().add(QStringLiteral("Copy %1").arg(i + 1), page, margin);
    }

    writer.finish();
}
