/*
 * Completes a PDF that Qt drew, using qpdf. The file is loaded into an in-memory object graph and
 * the Finisher edits that graph in a fixed order: document information, page mode and viewer
 * preferences, link annotations, outline tree, then picture streams. Nothing reaches the target
 * until QPDFWriter sends the whole file through DevicePipeline into the Qt device, with R6
 * encryption when protection is enabled. PageGeometry converts canvas pixels to PDF points per
 * page. AppError passes through run unchanged, and any other std::exception, including qpdf's own,
 * is wrapped in an AppError.
 */
#include "PdfFinisher.h"

#include "AppError.h"

#include <QBuffer>
#include <QIODevice>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QUrl>

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <set>
#include <stdexcept>

namespace {

using Obj = QPDFObjectHandle;

// Streams qpdf's output into a Qt device (the QSaveFile of the target).
class DevicePipeline : public Pipeline
{
public:
    // The pipeline has no next stage; each chunk qpdf produces goes straight to the device.
    explicit DevicePipeline(QIODevice &device) : Pipeline("qt-device", nullptr), m_device(device) {}
    void write(unsigned char const *data, size_t len) override
    {
        // A short write throws, which aborts QPDFWriter::write; run turns the exception into an
        // AppError.
        if (m_device.write(reinterpret_cast<const char *>(data), qint64(len)) != qint64(len))
            throw std::runtime_error(m_device.errorString().toStdString());
    }
    // Nothing to flush, because write passes every byte on immediately; committing or cancelling
    // the device is left to its owner.
    void finish() override {}

private:
    QIODevice &m_device;
};

std::string utf8(const QString &text) { return text.toUtf8().toStdString(); }

// Numbers are written with three decimals, so 12.34567 points becomes 12.346.
Obj real(qreal value) { return Obj::newReal(double(value), 3); }

// Converts between canvas pixels (top-left origin) and PDF points (bottom-left
// origin) of one page.
class PageGeometry
{
public:
    // At 96 pixels per inch the scale is 0.75 points per pixel. With an A4 MediaBox of [0 0 595
    // 842], pixel (100, 200) maps to x 75 and y 842 - 150 = 692. A missing or malformed MediaBox
    // leaves both offsets at 0.
    PageGeometry(Obj page, int resolution) : m_scale(72.0 / resolution)
    {
        Obj box = page.getKey("/MediaBox");
        if (box.isArray() && box.getArrayNItems() == 4) {
            const auto r = box.getArrayAsRectangle();
            m_left = r.llx;
            m_top = r.ury;
        }
    }
    qreal x(qreal px) const { return m_left + px * m_scale; }
    qreal y(qreal py) const { return m_top - py * m_scale; }
    // pxX and pxY invert x and y, turning PDF points back into canvas pixels.
    qreal pxX(qreal pt) const { return (pt - m_left) / m_scale; }
    qreal pxY(qreal pt) const { return (m_top - pt) / m_scale; }

    Obj rect(const QRectF &r) const
    {
        // Normalising first guarantees that the canvas bottom, which has the larger pixel y,
        // becomes the lower PDF y, as a PDF rectangle lists llx, lly, urx, ury.
        const QRectF n = r.normalized();
        return Obj::newArray({real(x(n.left())), real(y(n.bottom())), real(x(n.right())), real(y(n.top()))});
    }
    QRectF pxRect(Obj rect) const
    {
        const auto r = rect.getArrayAsRectangle();
        // The PDF upper y becomes the canvas top, so the result is again top-left based.
        return QRectF(QPointF(pxX(r.llx), pxY(r.ury)), QPointF(pxX(r.urx), pxY(r.lly))).normalized();
    }

private:
    qreal m_scale;
    qreal m_left = 0;
    qreal m_top = 0;
};

class Finisher
{
public:
    // The page list is read once here; every later step indexes it, and its size is the page count
    // used in error messages.
    Finisher(QPDF &pdf, const PdfOptions &options) : m_pdf(pdf), m_options(options), m_pages(pdf.getAllPages()) {}

    void setInfo();
    void setViewer();
    void setLinks(const std::vector<PdfLink> &links, const PdfFinisher::UriLinkFilter &filter);
    void setOutlines(const PdfOutlineItem &root);
    void storePicturesAsJpeg();

private:
    Obj goToAction(int page, qreal y, const QString &what);
    Obj linkAnnotation(const PdfLink &link, const PageGeometry &geometry);
    void addOutlineChildren(Obj parent, const PdfOutlineItem &item);

    QPDF &m_pdf;
    const PdfOptions &m_options;
    std::vector<Obj> m_pages;
};

// Builds a PDF date string. A zero offset ends in Z. Otherwise the offset is written as signed
// hours and minutes: an offset of -19800 seconds gives 330 minutes and the suffix -05'30'.
QString pdfDate(const QDateTime &when)
{
    const int offset = when.offsetFromUtc();
    QString text = QStringLiteral("D:") + when.toString(QStringLiteral("yyyyMMddHHmmss"));
    if (offset == 0)
        return text + QLatin1Char('Z');
    const int minutes = qAbs(offset) / 60;
    return text + (offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
           + QStringLiteral("%1'%2'").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

void Finisher::setInfo()
{
    Obj trailer = m_pdf.getTrailer();
    Obj info = trailer.getKey("/Info");
    // A trailer without an information dictionary gets a new indirect one.
    if (!info.isDictionary()) {
        info = m_pdf.makeIndirectObject(Obj::newDictionary());
        trailer.replaceKey("/Info", info);
    }
    const PdfDocumentInfo &i = m_options.info;
    // An empty option removes the key, so an empty option also drops any value the drawn file
    // already carries for that key.
    const auto setText = [&](const char *key, const QString &value) {
        if (value.isEmpty())
            info.removeKey(key);
        else
            info.replaceKey(key, Obj::newUnicodeString(utf8(value)));
    };
    setText("/Title", i.title);
    setText("/Author", i.author);
    setText("/Subject", i.subject);
    setText("/Keywords", i.keywords);
    setText("/Creator", i.creator);
    // Both dates get the same value; an invalid creation date means the moment the file is
    // finished.
    const QString date = pdfDate(i.creationDate.isValid() ? i.creationDate : QDateTime::currentDateTime());
    info.replaceKey("/CreationDate", Obj::newString(utf8(date)));
    info.replaceKey("/ModDate", Obj::newString(utf8(date)));
}

void Finisher::setViewer()
{
    Obj root = m_pdf.getRoot();
    // The array is indexed by the PdfPageMode values 0 to 3; any other value falls back to
    // /UseNone.
    static const char *const modes[] = {"/UseNone", "/UseOutlines", "/UseThumbs", "/FullScreen"};
    const int mode = m_options.pageMode >= pmNone && m_options.pageMode <= pmFullScreen ? m_options.pageMode : pmNone;
    root.replaceKey("/PageMode", Obj::newName(modes[mode]));

    const PdfViewerPreferences prefs = m_options.viewerPreferences;
    // With no flags set, the whole dictionary is removed rather than written empty.
    if (!prefs) {
        root.removeKey("/ViewerPreferences");
        return;
    }
    Obj dict = Obj::newDictionary();
    const std::pair<PdfViewerPreference, const char *> keys[] = {
        {vpHideToolBar, "/HideToolbar"}, {vpHideMenuBar, "/HideMenubar"}, {vpHideWindowUI, "/HideWindowUI"},
        {vpFitWindow, "/FitWindow"},     {vpCenterWindow, "/CenterWindow"},
    };
    // Only the flags that are set are written, each as true; cleared flags are left out.
    for (const auto &[flag, key] : keys) {
        if (prefs.testFlag(flag))
            dict.replaceKey(key, Obj::newBool(true));
    }
    root.replaceKey("/ViewerPreferences", dict);
}

Obj Finisher::goToAction(int page, qreal y, const QString &what)
{
    // The page is 0-based here but shown 1-based in the message, and what names the source of the
    // link or outline entry.
    if (page < 0 || page >= int(m_pages.size()))
        throw AppError(QStringLiteral("%1 goes to page %2, but the document has %3 pages.")
                           .arg(what)
                           .arg(page + 1)
                           .arg(m_pages.size()));
    const PageGeometry geometry(m_pages[size_t(page)], m_options.resolution);
    // An /XYZ destination with null left and zoom keeps the viewer's current horizontal position
    // and zoom; only the top is set, converted from canvas pixels of the target page.
    Obj dest = Obj::newArray({m_pages[size_t(page)], Obj::newName("/XYZ"), Obj::newNull(), real(geometry.y(y)), Obj::newNull()});
    Obj action = Obj::newDictionary();
    action.replaceKey("/S", Obj::newName("/GoTo"));
    action.replaceKey("/D", dest);
    return action;
}

Obj Finisher::linkAnnotation(const PdfLink &link, const PageGeometry &geometry)
{
    Obj annot = Obj::newDictionary();
    annot.replaceKey("/Type", Obj::newName("/Annot"));
    annot.replaceKey("/Subtype", Obj::newName("/Link"));
    annot.replaceKey("/Rect", geometry.rect(link.rect));
    // A border width of 0 makes the link area invisible.
    annot.replaceKey("/Border", Obj::newArray({Obj::newInteger(0), Obj::newInteger(0), Obj::newInteger(0)}));
    if (link.kind == PdfLink::lkGoTo) {
        annot.replaceKey("/A", goToAction(link.targetPage, link.targetY, QStringLiteral("A link on page %1").arg(link.page + 1)));
    } else {
        // URIs are 7-bit ASCII in a PDF file; other characters are percent-encoded.
        const QByteArray uri = QUrl(link.uri, QUrl::TolerantMode).toEncoded();
        Obj action = Obj::newDictionary();
        action.replaceKey("/S", Obj::newName("/URI"));
        // If QUrl encodes nothing, for example for an empty text, the raw UTF-8 of the URI is
        // stored instead.
        action.replaceKey("/URI", Obj::newString(uri.isEmpty() ? utf8(link.uri) : uri.toStdString()));
        annot.replaceKey("/A", action);
    }
    // The annotation is made indirect so it can be listed in the page's /Annots array by
    // reference.
    return m_pdf.makeIndirectObject(annot);
}

void Finisher::setLinks(const std::vector<PdfLink> &links, const PdfFinisher::UriLinkFilter &filter)
{
    // Every added link is checked before any page is edited, so a bad page number throws while all
    // /Annots arrays are still untouched.
    for (const PdfLink &link : links) {
        if (link.page < 0 || link.page >= int(m_pages.size()))
            throw AppError(QStringLiteral("A link is placed on page %1, but the document has %2 pages.")
                               .arg(link.page + 1)
                               .arg(m_pages.size()));
    }
    // Each page's /Annots array is rebuilt. Non-URI annotations are kept as they are, and so is
    // every annotation when there is no filter. A URI link drawn by Qt is handed to the filter in
    // canvas pixels: lkRemove drops it, an unchanged result keeps the original object, and any
    // other result is replaced by a new annotation. The added links for that page follow.
    for (size_t p = 0; p < m_pages.size(); ++p) {
        Obj page = m_pages[p];
        const PageGeometry geometry(page, m_options.resolution);
        Obj kept = Obj::newArray();
        Obj annots = page.getKey("/Annots");
        const int count = annots.isArray() ? annots.getArrayNItems() : 0;
        for (int i = 0; i < count; ++i) {
            Obj annot = annots.getArrayItem(i);
            Obj action = annot.isDictionary() ? annot.getKey("/A") : Obj::newNull();
            // Only a dictionary with /Subtype /Link, a /URI action with a string target and a
            // /Rect array counts as a drawn URI link; any other annotation is kept.
            const bool uriLink = annot.isDictionary() && annot.getKey("/Subtype").isName()
                                 && annot.getKey("/Subtype").getName() == "/Link" && action.isDictionary()
                                 && action.getKey("/S").isName() && action.getKey("/S").getName() == "/URI"
                                 && action.getKey("/URI").isString() && annot.getKey("/Rect").isArray();
            if (!uriLink || !filter) {
                kept.appendItem(annot);
                continue;
            }
            PdfLink drawn = PdfLink::uriLink(int(p), geometry.pxRect(annot.getKey("/Rect")),
                                             QString::fromStdString(action.getKey("/URI").getUTF8Value()));
            const PdfLink decided = filter(drawn);
            if (decided.kind == PdfLink::lkRemove)
                continue;
            // Keeping the original object when kind, URI and rectangle all match avoids rewriting
            // it from a rectangle that went through the pixel round trip.
            if (decided.kind == drawn.kind && decided.uri == drawn.uri && decided.rect == drawn.rect) {
                kept.appendItem(annot);
                continue;
            }
            PdfLink placed = decided;
            // The replacement stays on the page of the drawn link, whatever page the filter
            // returned.
            placed.page = int(p);
            kept.appendItem(linkAnnotation(placed, geometry));
        }
        for (const PdfLink &link : links) {
            if (link.page == int(p) && link.kind != PdfLink::lkRemove)
                kept.appendItem(linkAnnotation(link, geometry));
        }
        // A page whose annotations were all removed loses the /Annots key instead of keeping an
        // empty array.
        if (kept.getArrayNItems() == 0)
            page.removeKey("/Annots");
        else
            page.replaceKey("/Annots", kept);
    }
}

// Number of entries shown below item when it is open.
int visibleDescendants(const PdfOutlineItem &item)
{
    int count = 0;
    for (const PdfOutlineItem &child : item.children)
        count += 1 + (child.expanded ? visibleDescendants(child) : 0);
    return count;
}

// Builds the sibling chain depth-first. Each entry gets /Parent and a go-to action; /Prev and
// /Next link neighbours, and the parent's /First and /Last mark both ends. An entry with children
// gets /Count set to the number of entries shown under it, positive when it opens expanded and
// negative when closed; leaves get no /Count.
void Finisher::addOutlineChildren(Obj parent, const PdfOutlineItem &item)
{
    // A default handle is uninitialised, which marks the first child.
    Obj previous;
    for (const PdfOutlineItem &child : item.children) {
        Obj entry = m_pdf.makeIndirectObject(Obj::newDictionary());
        entry.replaceKey("/Title", Obj::newUnicodeString(utf8(child.title)));
        entry.replaceKey("/Parent", parent);
        entry.replaceKey("/A", goToAction(child.page, child.y, QStringLiteral("The outline entry \"%1\"").arg(child.title)));
        if (previous.isInitialized()) {
            entry.replaceKey("/Prev", previous);
            previous.replaceKey("/Next", entry);
        } else {
            parent.replaceKey("/First", entry);
        }
        // /Last is rewritten for each child, so after the loop it names the final one.
        parent.replaceKey("/Last", entry);
        if (!child.children.empty()) {
            addOutlineChildren(entry, child);
            const int visible = visibleDescendants(child);
            entry.replaceKey("/Count", Obj::newInteger(child.expanded ? visible : -visible));
        }
        previous = entry;
    }
}

void Finisher::setOutlines(const PdfOutlineItem &root)
{
    Obj catalog = m_pdf.getRoot();
    // Any outline already in the drawn file is always removed; an empty tree leaves the file
    // without an outline.
    catalog.removeKey("/Outlines");
    if (root.children.empty())
        return;
    Obj outlines = m_pdf.makeIndirectObject(Obj::newDictionary());
    outlines.replaceKey("/Type", Obj::newName("/Outlines"));
    addOutlineChildren(outlines, root);
    // The top-level count is every top-level entry plus the descendants of the expanded ones.
    outlines.replaceKey("/Count", Obj::newInteger(visibleDescendants(root)));
    catalog.replaceKey("/Outlines", outlines);
}

// The canvas stores pictures losslessly; each 8-bit RGB or grey picture is stored
// again as JPEG at the chosen quality. Soft masks (transparency) stay lossless.
void Finisher::storePicturesAsJpeg()
{
    // Without a JPEG writer plugin in Qt, every picture is left lossless.
    if (!QImageWriter::supportedImageFormats().contains("jpeg"))
        return;
    // The quality is clamped, so 0 becomes 1 and 150 becomes 100.
    const int quality = qBound(1, m_options.jpegQuality, 100);
    std::vector<Obj> images;
    std::set<QPDFObjGen> masks;
    // The first pass collects every image stream and every stream used as a soft mask. Masks are
    // only known once all objects have been seen, so the images are converted in a second pass.
    for (Obj object : m_pdf.getAllObjects()) {
        if (!object.isStream())
            continue;
        Obj dict = object.getDict();
        if (!dict.getKey("/Subtype").isName() || dict.getKey("/Subtype").getName() != "/Image")
            continue;
        images.push_back(object);
        Obj mask = dict.getKey("/SMask");
        if (mask.isIndirect())
            masks.insert(mask.getObjGen());
    }
    for (Obj image : images) {
        // A soft mask is skipped; the image that uses it is still converted.
        if (masks.count(image.getObjGen()))
            continue;
        Obj dict = image.getDict();
        Obj space = dict.getKey("/ColorSpace");
        const std::string spaceName = space.isName() ? space.getName() : std::string();
        const int components = spaceName == "/DeviceRGB" ? 3 : spaceName == "/DeviceGray" ? 1 : 0;
        // Only 8 bits per component in DeviceRGB (3 components) or DeviceGray (1) without /Decode
        // or /ImageMask maps directly onto a QImage format.
        if (components == 0 || !dict.getKey("/BitsPerComponent").isInteger()
            || dict.getKey("/BitsPerComponent").getIntValue() != 8 || dict.hasKey("/Decode")
            || dict.hasKey("/ImageMask") || !dict.getKey("/Width").isInteger() || !dict.getKey("/Height").isInteger())
            continue;
        const int width = int(dict.getKey("/Width").getIntValue());
        const int height = int(dict.getKey("/Height").getIntValue());
        if (width <= 0 || height <= 0)
            continue;
        Obj filter = dict.getKey("/Filter");
        if (!filter.isNull() && !(filter.isName() && filter.getName() == "/FlateDecode"))
            continue; // already JPEG or another form we leave alone
        // The generalized decode level undoes the Flate compression and yields raw samples.
        const std::shared_ptr<Buffer> data = image.getStreamData(qpdf_dl_generalized);
        // Rows are packed without padding: a 100-pixel RGB picture has 300 bytes per row and needs
        // at least 300 × height bytes; shorter data is skipped.
        const qsizetype lineBytes = qsizetype(width) * components;
        if (qsizetype(data->getSize()) < lineBytes * height)
            continue;
        // The QImage reads the decoded buffer in place; data keeps that buffer alive until the
        // JPEG is written.
        const QImage pixels(data->getBuffer(), width, height, lineBytes,
                            components == 3 ? QImage::Format_RGB888 : QImage::Format_Grayscale8);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(quality);
        if (!writer.write(pixels))
            continue;
        // The new data is marked /DCTDecode and any old decode parameters are cleared to null.
        image.replaceStreamData(jpeg.toStdString(), Obj::newName("/DCTDecode"), Obj::newNull());
    }
}

QString randomPassword()
{
    // Four 64-bit random numbers in base 36, each 1 to 13 characters long, are joined into one
    // string.
    QString text;
    for (int i = 0; i < 4; ++i)
        text += QString::number(QRandomGenerator::system()->generate64(), 36);
    return text;
}

} // namespace

// Only references are stored; options, links, filter and outline must outlive run.
PdfFinisher::PdfFinisher(const PdfOptions &options, const std::vector<PdfLink> &links, const UriLinkFilter &uriFilter,
                         const PdfOutlineItem &outlines)
    : m_options(options), m_links(links), m_uriFilter(uriFilter), m_outlines(outlines)
{
}

void PdfFinisher::run(const QString &drawnFile, QIODevice &out)
{
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        // Warnings are suppressed so that a file qpdf can repair loads without messages; errors
        // still throw.
        pdf.processFile(drawnFile.toLocal8Bit().constData());

        Finisher finisher(pdf, m_options);
        finisher.setInfo();
        finisher.setViewer();
        finisher.setLinks(m_links, m_uriFilter);
        finisher.setOutlines(m_outlines);
        finisher.storePicturesAsJpeg();

        // The steps above only changed the in-memory object graph; this writer produces the whole
        // file in one pass.
        DevicePipeline pipeline(out);
        QPDFWriter writer(pdf);
        writer.setOutputPipeline(&pipeline);
        writer.setCompressStreams(m_options.compress);
        // Streams with general filters are decoded and compressed again according to the compress
        // option; DCT data from the JPEG step is not decoded at this level.
        writer.setDecodeLevel(qpdf_dl_generalized);
        const PdfProtection &protection = m_options.protection;
        if (protection.enabled) {
            const QString owner = protection.ownerPassword.isEmpty() ? randomPassword() : protection.ownerPassword;
            const PdfPermissions allowed = protection.permissions;
            // Permission mapping: copying allows extraction, structure changes allow assembly and
            // other modification, annotations allow both annotating and form filling, printing is
            // full or none, and the metadata is encrypted too.
            writer.setR6EncryptionParameters(protection.userPassword.toUtf8().constData(), owner.toUtf8().constData(),
                                             true, // accessibility tools may always read the text
                                             allowed.testFlag(ppCopyContent), allowed.testFlag(ppModifyStructure),
                                             allowed.testFlag(ppModifyAnnotations), allowed.testFlag(ppModifyAnnotations),
                                             allowed.testFlag(ppModifyStructure),
                                             allowed.testFlag(ppPrint) ? qpdf_r3p_full : qpdf_r3p_none, true);
        }
        writer.write();
    } catch (const AppError &) {
        // An AppError is already worded for the user and passes through unchanged.
        throw;
    } catch (const std::exception &e) {
        throw AppError(QStringLiteral("The PDF file could not be completed: %1").arg(QString::fromLocal8Bit(e.what())));
    }
}
